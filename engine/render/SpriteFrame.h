// SpriteFrame: a rectangle of a texture that a sprite shows, with the size the picture had before it
// was packed. Frames come from the sprite-frame cache (atlases) or are made from whole textures.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture2D.h"

namespace whisk {

class SpriteFrame : public Ref {
 public:
  // `rect` is in texture pixels, origin at the picture's top-left corner.
  static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false,
                             const Vec2& offset = {}, const Size& originalSize = {});
  // The whole texture.
  static SpriteFrame* createWithTexture(Texture2D* texture);
  bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

  Texture2D* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  // Where the trimmed rectangle sits relative to the original picture's centre, in pixels.
  const Vec2& getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }

 private:
  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace whisk
