/*
 * Keeps what a sprite shows (texture, rectangle, rotation, offset, original size) and turns it
 * into a ready-made quad. The texture, rectangle and frame setters end in showRect, which stores
 * that state and calls updateGeometry to cache localRect_ and texCoords_; changes of texture,
 * colour or opacity go through updateVertexColor. Drawing then just transforms the cached
 * rectangle, tests it against the visible area and writes vertices. New code that changes one of
 * the shown values must refresh the matching cache, because drawing does not.
 */
#include "engine/scene2d/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace whisk {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) { return createAutoreleased<Sprite>(file); }

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  if (!texture) {
    logOnce("Sprite::createWithTexture: the texture is null");
    return nullptr;
  }
  return createAutoreleased<Sprite>(texture, Rect({0, 0}, texture->contentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  if (!texture) {
    logOnce("Sprite::createWithTexture: the texture is null");
    return nullptr;
  }
  return createAutoreleased<Sprite>(texture, rect);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    logOnce("Sprite::createWithSpriteFrame: the frame is null");
    return nullptr;
  }
  return createAutoreleased<Sprite>(frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
  if (!frame) {
    log("Sprite: no sprite frame named '%s'", name.c_str());
    return nullptr;
  }
  return createAutoreleased<Sprite>(frame);
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  // The colour is otherwise packed when the texture, displayed colour or opacity changes, so a
  // fresh sprite needs this first value.
  updateVertexColor();
  return true;
}

bool Sprite::init(const std::string& file) {
  Texture2D* texture = TextureCache::getInstance().addImage(file);
  if (!texture) return false;  // the cache has logged why
  return init(texture, Rect({0, 0}, texture->contentSize()));
}

bool Sprite::init(Texture2D* texture, const Rect& rect) {
  if (!init()) return false;
  // The texture goes first because setTexture resets the rectangle to the whole picture; the next
  // call then narrows it.
  setTexture(texture);
  setTextureRect(rect);
  return true;
}

bool Sprite::init(SpriteFrame* frame) {
  if (!init()) return false;
  setSpriteFrame(frame);
  return true;
}

// --- what it shows ---------------------------------------------------------------------------------

void Sprite::setTexture(Texture2D* texture) {
  texture_ = texture;
  // A blend function set by the caller survives later texture changes. Otherwise it follows the
  // texture's alpha, and no texture counts as premultiplied.
  if (!blendSet_) {
    blend_ = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::straightAlpha() : BlendFunc::premultiplied();
  }
  updateVertexColor();  // a straight texture takes a straight colour
  Rect whole = texture ? Rect({0, 0}, texture->contentSize()) : Rect();
  // Also clears the rotation and offset of an earlier frame and replaces a content size set by
  // hand.
  showRect(whole, false, {}, whole.size);
}

void Sprite::setTexture(const std::string& file) {
  // A missing file leaves the sprite blank; the cache has logged the one line.
  setTexture(TextureCache::getInstance().addImage(file));
}

void Sprite::setTextureRect(const Rect& rect) { showRect(rect, false, {}, rect.size); }

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    logOnce("Sprite::setSpriteFrame: the frame is null");
    return;
  }
  RefPtr<SpriteFrame> keep(frame);  // setTexture below may drop the last other reference
  setTexture(frame->getTexture());
  // Replaces the whole-texture rectangle that setTexture has just shown.
  showRect(frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize());
  frame_ = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
  if (!frame) {
    log("Sprite: no sprite frame named '%s'", name.c_str());
    return;
  }
  setSpriteFrame(frame);
}

// Although const, this may replace the cached frame_. A frame that still matches is handed back as
// it is; after a change, such as a new texture rectangle, one is built from the current state and
// kept in frame_, which holds it until the next replacement.
SpriteFrame* Sprite::getSpriteFrame() const {
  if (frame_ && isFrameDisplayed(frame_.get())) return frame_.get();
  if (!texture_) return nullptr;
  frame_ = SpriteFrame::create(texture_.get(), rect_, rotated_, offset_, originalSize_);
  return frame_.get();
}

// Compares contents, not identity: another frame object with the same texture, rectangle, rotation
// and offset also counts as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
         frame->isRotated() == rotated_ && frame->getOffset() == offset_;
}

void Sprite::setFlippedX(bool flipped) {
  if (flippedX_ == flipped) return;
  flippedX_ = flipped;
  updateGeometry();
}

void Sprite::setFlippedY(bool flipped) {
  if (flippedY_ == flipped) return;
  flippedY_ = flipped;
  updateGeometry();
}

void Sprite::showRect(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  originalSize_ = originalSize;
  // Calls the base version because this class's override would run updateGeometry too. It must
  // come before updateGeometry, which reads the content size.
  Node::setContentSize(originalSize);
  updateGeometry();
}

// --- drawing ---------------------------------------------------------------------------------------

void Sprite::setBlendFunc(const BlendFunc& blend) {
  blend_ = blend;
  blendSet_ = true;
}

// Leaves rect_ and originalSize_ alone, so the picture stretches. The size holds until the next
// texture, rectangle or frame is shown.
void Sprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  updateGeometry();
}

void Sprite::updateGeometry() {
  // Where the (possibly trimmed) rectangle sits in the original picture's box, y up, then stretched
  // from that box to the content size.
  Size shown = rect_.size;
  // With an original size of 100x80, a 60x40 rectangle and offset (10, -5), x is 20 + 10 = 30 and
  // y is 20 - 5 = 15. Flipping horizontally gives x = 20 - 10 = 10, so the trimmed margins swap
  // sides with the picture.
  float x = (originalSize_.width - shown.width) * 0.5f + (flippedX_ ? -offset_.x : offset_.x);
  float y = (originalSize_.height - shown.height) * 0.5f + (flippedY_ ? -offset_.y : offset_.y);
  const Size& content = getContentSize();
  // A zero original size gives scale 0 instead of a division by zero; the rectangle is then empty
  // and drawQuad skips it.
  float sx = originalSize_.width > 0 ? content.width / originalSize_.width : 0;
  float sy = originalSize_.height > 0 ? content.height / originalSize_.height : 0;
  localRect_ = Rect(x * sx, y * sy, shown.width * sx, shown.height * sy);

  // localRect_ is already up to date here, so a sprite without a texture still has its shape.
  if (!texture_) return;
  // Frame rectangles are in the picture's pixels, which the texture's content size records (it differs
  // from the texel count when the cache had to scale a picture down).
  Size picture = texture_->contentSize();
  // rect_ keeps the upright size, so a rotated frame covers an area with the sides exchanged. A
  // 60x40 frame stored at (100, 20) spans x 100 to 140 and y 20 to 80 in the picture.
  float areaW = rotated_ ? rect_.size.height : rect_.size.width;
  float areaH = rotated_ ? rect_.size.width : rect_.size.height;
  float u0 = rect_.getMinX() / picture.width, u1 = (rect_.getMinX() + areaW) / picture.width;
  float v0 = rect_.getMinY() / picture.height, v1 = (rect_.getMinY() + areaH) / picture.height;
  QuadTexCoords uv;
  if (!rotated_) {
    // The bottom corners take v1 because v grows downwards from the picture's top edge.
    uv = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
  } else {
    // A rotated frame is stored turned a quarter clockwise: the picture's left edge is the area's top.
    uv = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
  }
  // Flips exchange corners after the rotation is undone, so they act on the picture as seen and
  // not on its stored area.
  if (flippedX_) {
    std::swap(uv.bottomLeft, uv.bottomRight);
    std::swap(uv.topLeft, uv.topRight);
  }
  if (flippedY_) {
    std::swap(uv.bottomLeft, uv.topLeft);
    std::swap(uv.bottomRight, uv.topRight);
  }
  if (texture_->isUpsideDown()) {
    for (TexCoord* corner : {&uv.bottomLeft, &uv.bottomRight, &uv.topLeft, &uv.topRight}) corner->v = 1 - corner->v;
  }
  texCoords_ = uv;
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The base class goes first, since updateVertexColor reads the displayed value it works out.
  Node::updateDisplayedOpacity(parentOpacity);
  updateVertexColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
  Node::updateDisplayedColor(parentColor);
  updateVertexColor();
}

void Sprite::updateVertexColor() {
  bool premultiply = !texture_ || texture_->hasPremultipliedAlpha();
  vertexColor_ = vertexColor(getDisplayedColor(), getDisplayedOpacity(), premultiply);
}

Quad Sprite::worldQuad(const AffineTransform& worldTransform) const {
  return transformedQuad(worldTransform, localRect_, vertexColor_, texCoords_);
}

void Sprite::drawQuad(Renderer* renderer, const AffineTransform& worldTransform) {
  if (localRect_.size.width <= 0 || localRect_.size.height <= 0) return;
  // The corners are computed once and serve both the visibility test and the vertices. The test
  // comes before appendQuad, so a culled sprite adds nothing to the batch.
  QuadCorners corners = transformedCorners(worldTransform, localRect_);
  if (!cornersTouch(corners, renderer->visibleRect())) return;
  // Straight into the renderer's batch: no quad of its own to copy.
  writeQuadVertices(renderer->appendQuad({texture_.get(), programState_.get(), blend_}), corners, vertexColor_,
                    texCoords_);
}

void Sprite::visit(Renderer* renderer, const AffineTransform& parentTransform) {
  // Most sprites have no children: their visit is their draw, with no further call (draw is final).
  if (getChildrenCount() > 0) return Node::visit(renderer, parentTransform);
  if (isVisible()) drawQuad(renderer, getNodeToParentTransform().concat(parentTransform));
}

// Shares drawQuad with the shortcut in visit, so a change to culling or vertices there reaches
// both paths.
void Sprite::draw(Renderer* renderer, const AffineTransform& worldTransform) { drawQuad(renderer, worldTransform); }

}  // namespace whisk
