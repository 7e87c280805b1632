// Texture2D: an RGBA8888 GL texture with linear filtering and clamp-to-edge wrapping.
// Pictures are uploaded with their top row first, so texture coordinate v = 0 is the picture's top; a
// render target's texture is the exception (see isUpsideDown). Requires a current GL context.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace whisk {

enum class PixelAlpha : uint8_t {
  premultiplied,  // the pixels are already premultiplied (the usual case)
  premultiply,    // straight alpha in, premultiplied on upload
  straight,       // kept straight, e.g. data textures; draw with BlendFunc::straightAlpha()
};

class Texture2D : public Ref {
 public:
  // From width × height RGBA8888 pixels, top row first. Null (and one log line) without a GL context, for
  // an empty or oversized picture, or when GL refuses it. `pixels` may be null for a cleared texture.
  static Texture2D* create(const uint8_t* pixels, int width, int height,
                           PixelAlpha alpha = PixelAlpha::premultiplied);
  ~Texture2D() override;

  // Replaces a rectangle of texels (top row of the rectangle first), already in the texture's alpha mode.
  void updateRegion(int x, int y, int width, int height, const uint8_t* pixels);

  int pixelsWide() const { return width_; }
  int pixelsHigh() const { return height_; }
  // Size in world units; the texture cache divides by the content scale of the picture's folder.
  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size) { contentSize_ = size; }
  uint32_t glName() const { return name_; }
  bool hasPremultipliedAlpha() const { return premultiplied_; }
  // True for render-target textures: their first row is the picture's bottom, so a sprite swaps v.
  bool isUpsideDown() const { return upsideDown_; }
  void setUpsideDown(bool upsideDown) { upsideDown_ = upsideDown; }
  // The cache key (file path) this texture was loaded from; empty for generated textures.
  const std::string& path() const { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }

 private:
  Texture2D() = default;

  uint32_t name_ = 0;
  int width_ = 0;
  int height_ = 0;
  Size contentSize_;
  bool premultiplied_ = true;
  bool upsideDown_ = false;
  std::string path_;
};

}  // namespace whisk
