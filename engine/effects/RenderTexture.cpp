/*
 * Draws nodes into an off-screen target straight away, then hands the result out as pixels, a PNG
 * or a sprite. The state shared by the drawing calls is drawing_: begin() sets it and pushes the
 * target, drawNode() submits through it, and end() pops the target and resets it. A null drawing_
 * turns drawNode() and end() into no-ops, so a failed begin() needs no special handling by the
 * caller. Both read paths go through reading(), which pushes and pops the target around the work
 * it is given.
 */
#include "engine/effects/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TargetPng.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene2d/Sprite.h"

namespace whisk {

RenderTexture* RenderTexture::create(int width, int height) { return createAutoreleased<RenderTexture>(width, height); }

bool RenderTexture::init(int width, int height) {
  if (!Node::init()) return false;
  if (width <= 0 || height <= 0) {
    log("RenderTexture: %dx%d is not a picture size", width, height);
    return false;
  }
  target_ = RenderTarget::create(Size(float(width), float(height)));
  if (!target_) return false;  // RenderTarget has logged why
  // The sprite is built on the target's own texture, so later drawing shows through it without a
  // new sprite.
  sprite_ = Sprite::createWithTexture(target_->texture());
  return sprite_ != nullptr;
}

// --- drawing into it --------------------------------------------------------------------------------

void RenderTexture::begin() {
  WHISK_ASSERT(!drawing_, "RenderTexture::begin called twice without end");
  SceneRenderer* sceneRenderer = SceneRenderer::current();
  if (!sceneRenderer) {
    log("RenderTexture::begin: no scene renderer is current, so nothing can be drawn");
    return;
  }
  drawing_ = &sceneRenderer->renderer();
  drawing_->pushRenderTarget(target_.get());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  // The clear has to follow the push in begin(), or it would wipe the target that was active
  // before.
  if (drawing_) drawing_->clear({r, g, b, a});
}

void RenderTexture::drawNode(Node* node) { drawNode(node, AffineTransform::identity()); }

void RenderTexture::drawNode(Node* node, const AffineTransform& view) {
  WHISK_ASSERT(node != nullptr, "RenderTexture::drawNode needs a node");
  if (drawing_ && node) node->visit(drawing_, view);
}

void RenderTexture::end() {
  // After a failed begin() nothing was pushed, so popping here would remove somebody else's
  // target.
  if (!drawing_) return;
  drawing_->popRenderTarget();  // sends the pending batch to GL first
  drawing_ = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
  // This opens a begin of its own, so calling it between begin() and end() trips the assertion in
  // begin().
  beginWithClear(r, g, b, a);
  end();
}

// --- results ----------------------------------------------------------------------------------------

Image RenderTexture::newImage() {
  Image image;
  readImage(image);
  return image;
}

bool RenderTexture::reading(const char* what, const std::function<bool(Renderer&)>& read) {
  SceneRenderer* sceneRenderer = SceneRenderer::current();
  // Between begin and end the renderer that begin() stored wins, even if another scene renderer
  // has become current since.
  Renderer* renderer = drawing_ ? drawing_ : sceneRenderer ? &sceneRenderer->renderer() : nullptr;
  if (!renderer) {
    log("RenderTexture::%s: no scene renderer is current, so the picture cannot be read", what);
    return false;
  }
  // Pushed again even between begin and end: another target may have been pushed on top meanwhile.
  renderer->pushRenderTarget(target_.get());
  const bool done = read(*renderer);
  renderer->popRenderTarget();
  return done;
}

bool RenderTexture::readImage(Image& image) {
  PixelImage pixels;
  // The caller's buffer is lent to the read-back so its storage can be reused; if the read fails,
  // it goes away with `pixels`.
  pixels.pixels = image.releasePixels();
  if (!reading("newImage", [&](Renderer& renderer) {
        renderer.readPixels(pixels);
        return true;
      })) {
    return false;
  }
  image = Image(pixels.width, pixels.height, std::move(pixels.pixels), Image::Alpha::premultiplied);
  return true;
}

bool RenderTexture::saveToFile(const std::string& name, bool withAlpha, const SaveCallback& callback) {
  // The length test comes first because size() - 4 is unsigned and would wrap for a shorter name.
  // The match is case-sensitive: "a.png" passes, "a.PNG" is refused.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) {
    log("RenderTexture::saveToFile: '%s' does not end in .png, the only format written", name.c_str());
    return false;
  }
  // Read back and encoded a strip at a time: no copy of the whole picture.
  if (!reading("saveToFile", [&](Renderer& renderer) { return saveTargetAsPNG(renderer, name, withAlpha); })) {
    return false;  // logged here, by the encoder or by FileUtils
  }
  if (callback) {
    // "/tmp/a.png" is reported unchanged, while "a.png" is reported with the writable path in
    // front.
    bool absolute = !name.empty() && name.front() == '/';
    callback(this, absolute ? name : FileUtils::getInstance().getWritablePath() + name);
  }
  return true;
}

void RenderTexture::draw(Renderer* renderer, const AffineTransform& worldTransform) {
  // init() does not add the sprite as a child, so it is visited by hand with this node's
  // transform.
  sprite_->visit(renderer, worldTransform);
}

}  // namespace whisk
