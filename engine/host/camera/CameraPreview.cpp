/*
 * Keeps the latest camera picture in a texture and a sprite and draws it through a callback given
 * to the current scene renderer; it also paints a cartoon picture in memory. Frames are stored
 * whether or not the preview is shown, and until the first one arrives the callback draws nothing.
 * The cartoon is computed pixel by pixel, blending shapes from back to front, and uses none of the
 * preview's state.
 */
#include "engine/host/camera/CameraPreview.h"

#include <algorithm>
#include <cmath>

#include "engine/math/AffineTransform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene2d/Sprite.h"

namespace whisk {

// The backdrop callback holds a bare `this`, so it has to be removed before the object goes away.
CameraPreview::~CameraPreview() { hide(); }

void CameraPreview::show() {
  shown_ = true;
  if (SceneRenderer* scene = SceneRenderer::current()) scene->setBackdrop([this](Renderer& r) { draw(r); });
}

void CameraPreview::hide() {
  // Without this test, hiding a preview that was never shown, as the destructor may do, would
  // clear a backdrop set by someone else.
  if (!shown_) return;
  shown_ = false;
  if (SceneRenderer* scene = SceneRenderer::current()) scene->setBackdrop(nullptr);
}

void CameraPreview::setFrame(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return;
  // Frames of an unchanged size reuse the texture; a new size needs a new texture and a sprite
  // made from it.
  if (texture_ && texture_->pixelsWide() == width && texture_->pixelsHigh() == height) {
    texture_->updateRegion(0, 0, width, height, rgba);  // opaque: straight and premultiplied agree
    return;
  }
  Texture2D* texture = Texture2D::create(rgba, width, height, PixelAlpha::premultiply);
  // On failure the previous picture stays in use.
  if (!texture) return;
  texture_.reset(texture);
  sprite_.reset(Sprite::createWithTexture(texture));
}

void CameraPreview::draw(Renderer& renderer) {
  if (!sprite_) return;
  Rect area = renderer.visibleRect();
  Size size = sprite_->getContentSize();
  if (size.width <= 0 || size.height <= 0) return;
  // Fill the whole area, cropping the picture's longer side.
  float scale = std::max(area.size.width / size.width, area.size.height / size.height);
  // The larger ratio fills both directions: a 640x480 picture in a 400x800 area gets max(0.625,
  // 1.667), so it is drawn about 1067x800 and loses its sides. A negative x scale mirrors it.
  sprite_->setScale(mirrored_ ? -scale : scale, scale);
  sprite_->setPosition({area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});
  sprite_->visit(&renderer, AffineTransform::identity());
}

namespace {

struct Rgb {
  float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// 0 outside, 1 inside, a one-pixel soft edge: value is a signed distance in pixels (negative inside).
float cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Exact for circles, approximate for other ellipses: with radii 20 and 10, a point 40 to the right
// gives 10, not the true 20.
float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

}  // namespace

std::vector<uint8_t> syntheticCameraFrame(int width, int height, float hue) {
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  const Rgb top = mix({0.56f, 0.83f, 1.0f}, {1.0f, 0.85f, 0.4f}, hue);  // the palette's sky or lemon
  const Rgb bottom{1.0f, 0.96f, 0.88f};
  const Rgb skin{1.0f, 0.85f, 0.72f}, skinShade{0.93f, 0.72f, 0.58f}, hair{0.55f, 0.33f, 0.22f};
  const Rgb outline{0.35f, 0.23f, 0.18f}, cheek{1.0f, 0.56f, 0.69f}, shirt{0.62f, 0.89f, 0.79f};
  const float s = std::min(width, height) / 480.0f;  // drawn for a 480-pixel square, scaled
  const float cx = width / 2.0f, cy = height * 0.46f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      Rgb c = mix(top, bottom, float(y) / float(height));
      // shoulders
      c = mix(c, outline, cover(ellipseDistance(px, py, cx, cy + 250 * s, 190 * s, 110 * s)));
      c = mix(c, shirt, cover(ellipseDistance(px, py, cx, cy + 250 * s, 184 * s, 104 * s)));
      // hair behind the face
      c = mix(c, outline, cover(ellipseDistance(px, py, cx, cy - 20 * s, 146 * s, 150 * s)));
      c = mix(c, hair, cover(ellipseDistance(px, py, cx, cy - 20 * s, 140 * s, 144 * s)));
      // the face with its clipped-offset shade
      float face = ellipseDistance(px, py, cx, cy + 10 * s, 120 * s, 135 * s);
      c = mix(c, outline, cover(face - 5 * s));
      c = mix(c, skinShade, cover(face));
      // The product keeps skin inside the face, and the second ellipse sits up and to the left, so
      // the shade stays visible along the lower right edge.
      c = mix(c, skin, cover(face) * cover(ellipseDistance(px, py, cx - 8 * s, cy + 2 * s, 118 * s, 133 * s)));
      // fringe
      c = mix(c, hair, cover(face) * cover(ellipseDistance(px, py, cx + 20 * s, cy - 120 * s, 130 * s, 60 * s)));
      // eyes, cheeks and a smile
      for (float side : {-1.0f, 1.0f}) {
        c = mix(c, outline, cover(ellipseDistance(px, py, cx + side * 45 * s, cy, 13 * s, 17 * s)));
        // The highlight is offset to the left in both eyes, not mirrored by side.
        c = mix(c, Rgb{1, 1, 1}, cover(ellipseDistance(px, py, cx + side * 45 * s - 4 * s, cy - 6 * s, 4 * s, 4 * s)));
        c = mix(c, cheek, 0.7f * cover(ellipseDistance(px, py, cx + side * 72 * s, cy + 45 * s, 20 * s, 12 * s)));
      }
      float smile = ellipseDistance(px, py, cx, cy + 55 * s, 40 * s, 28 * s);
      // The absolute distance turns the ellipse into a line around its rim, and the py test keeps
      // only the lower arc.
      if (py > cy + 58 * s) c = mix(c, outline, cover(std::abs(smile) - 3.5f * s));
      uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
      p[0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
      p[1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
      p[2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
      p[3] = 255;
    }
  }
  return pixels;
}

}  // namespace whisk
