/*
 * Lets an item follow the finger in its parent's space and sends it back to its origin when a
 * touch is cancelled or a drop fails the limit test. A touch raises the item, moves shift it, and
 * a failed drop takes the cancel path, which starts a glide driven by update(). From the start of
 * that glide until backEnd() no new touch is accepted.
 */
#include "game/framework/kds/MoveSprite.h"

#include "engine/base/Log.h"
#include "engine/events/Touch.h"

namespace KDS {

using whisk::Event;
using whisk::Touch;
using whisk::Vec2;

MoveSprite* MoveSprite::create(const std::string& path) { return whisk::createAutoreleased<MoveSprite>(path); }

MoveSprite* MoveSprite::createWithTex(whisk::Texture2D* texture) {
  if (!texture) {
    whisk::logOnce("MoveSprite::createWithTex: the texture is null");
    return nullptr;
  }
  return whisk::createAutoreleased<MoveSprite>(texture, whisk::Rect({0, 0}, texture->contentSize()));
}

MoveSprite* MoveSprite::createWithSpriteFrame(whisk::SpriteFrame* frame) {
  if (!frame) {
    whisk::logOnce("MoveSprite::createWithSpriteFrame: the frame is null");
    return nullptr;
  }
  return whisk::createAutoreleased<MoveSprite>(frame);
}

// --- touches -------------------------------------------------------------------------------------------

bool MoveSprite::onTouchBegan(Touch* touch, Event* event) {
  // A gliding item cannot be caught: it would fight the glide.
  if (!backFinished_) return false;
  if (!EventSprite::onTouchBegan(touch, event)) return false;
  // Starts at the item's position, not at the finger. With the item at (100, 100) and the finger
  // at (130, 110), the first step adds (30, 10); from then on position and lastPoint_ agree.
  lastPoint_ = getPosition();
  if (bringToTop_) {
    // Saved once only: a drop that does not glide back leaves the item raised, and saving again
    // would record 500 as its normal z-order.
    if (firstTouch_) {
      savedZOrder_ = getLocalZOrder();
      firstTouch_ = false;
    }
    setLocalZOrder(kTopZOrder);
  }
  return true;
}

void MoveSprite::onTouchMoved(Touch* touch, Event* event) {
  if (lockMove_) return;
  Vec2 location = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  // The first step brings the anchor under the finger; later steps follow it.
  setPosition(getPosition() + (location - lastPoint_));
  // The step is tried first because the limit test measures the item where it stands. A refused
  // step leaves lastPoint_ alone, so the next one starts from the last accepted place. Without a
  // limit every step of this type is refused.
  if (moveType_ == kMoveCheckAlways && !isInLimitRect()) {
    setPosition(lastPoint_);
    return;
  }
  lastPoint_ = location;
  EventSprite::onTouchMoved(touch, event);
}

void MoveSprite::onTouchEnded(Touch* touch, Event* event) {
  if (moveType_ == kMoveCheckOnEnd && !isInLimitRect()) {
    // The owner hears a cancel instead of an end, and without a limit this happens on every
    // release of this type.
    onTouchCancle(touch, event);
    return;
  }
  EventSprite::onTouchEnded(touch, event);
}

void MoveSprite::onTouchCancle(Touch* touch, Event* event) {
  whisk::RefPtr<MoveSprite> keepAlive(this);
  // Starts before the owner is told, so its cancel function already finds isBackFinished() false.
  // A cancelled touch glides back whatever the move type.
  moveBack();
  EventSprite::onTouchCancle(touch, event);
}

// --- limit ---------------------------------------------------------------------------------------------

Vec2 MoveSprite::getCheckPointInPoints() const {
  const whisk::Size& size = getContentSize();
  return {checkAnchor_.x * size.width, checkAnchor_.y * size.height};
}

bool MoveSprite::isInLimitRect() {
  if (!limit_) return false;
  return limit_->containsPoint(convertToWorldSpace(getCheckPointInPoints()));
}

void MoveSprite::setPositionWithTarget(const Vec2& point) {
  // The position places the anchor, so the distance from check point to anchor is added, scaled.
  // For a 100 x 100 item at scale 2 with anchor (0.5, 0.5) and check anchor (0.5, 0), the offset
  // (0, 50) becomes (0, 100). Rotation is not taken into account.
  Vec2 offset = getAnchorPointInPoints() - getCheckPointInPoints();
  setPosition(point + Vec2(offset.x * getScaleX(), offset.y * getScaleY()));
}

// --- glide back ----------------------------------------------------------------------------------------

void MoveSprite::moveBack() {
  glideStart_ = getPosition();
  glideElapsed_ = 0;
  backFinished_ = false;
  scheduleUpdate();
}

void MoveSprite::update(float dt) {
  if (backFinished_) return;
  glideElapsed_ += dt;
  // Evenly from where it was let go to the origin as it lies now (a strip may move under the glide).
  if (glideElapsed_ + 1e-4f < kBackSeconds) {
    // With a start x of 300 and an origin x of 100, 0.05 s is a quarter of the way and gives 250.
    // The small tolerance in the test above keeps rounding in the summed frame times from adding
    // an extra frame.
    setPosition(glideStart_ + (currentOrigin() - glideStart_) * (glideElapsed_ / kBackSeconds));
    return;
  }
  unscheduleUpdate();
  setPosition(currentOrigin());
  whisk::RefPtr<MoveSprite> keepAlive(this);
  if (backEndFunction) {
    BackFunction back = backEndFunction;
    back(this);
  }
  // Comes after the owner's function, which therefore runs while the item is still raised and
  // refuses touches.
  backEnd();
}

void MoveSprite::backEnd() {
  if (bringToTop_) setLocalZOrder(savedZOrder_);
  backFinished_ = true;
}

}  // namespace KDS
