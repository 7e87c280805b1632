/*
 * Builds sprite frames from a texture and a rectangle; createWithTexture() hands the texture's
 * full pixel size on to create().
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"

namespace whisk {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
  return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
  // Checked here as well as in init(), since the size is read from the texture first.
  if (!texture) {
    logOnce("SpriteFrame: the texture is null");
    return nullptr;
  }
  Rect whole{0, 0, static_cast<float>(texture->pixelsWide()), static_cast<float>(texture->pixelsHigh())};
  return create(texture, whole, false, {}, whole.size);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
  if (!texture) {
    logOnce("SpriteFrame: the texture is null");
    return false;
  }
  texture_ = texture;
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  // A size with either side zero or less counts as not given: 0 by 0 with a 30 by 18 rectangle
  // gives 30 by 18.
  originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
  return true;
}

}  // namespace whisk
