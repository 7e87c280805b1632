/*
 * Reveals a picture by moving it behind a stencil at constant speed. Set-up records the start and
 * the distance, from which each resume works out what is left. A pause only stops the tagged
 * action, so the moving picture's own position is the record of progress. The moving and ended
 * flags keep a reveal from being started twice or its end from being reported twice.
 */
#include "game/framework/kds/ShadeSprite.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/effects/ClippingNode.h"
#include "engine/scene/WeakNode.h"

namespace KDS {

using whisk::Vec2;

ShadeSprite* ShadeSprite::create(const std::string& src, const std::string& mask, const Vec2& maskPosition,
                                 const Vec2& srcPosition, shde_action_type type) {
  return whisk::createAutoreleasedBy<ShadeSprite>([&](ShadeSprite* node) {
    return node->init() && node->initSprite(src, mask, maskPosition, srcPosition, type);
  });
}

bool ShadeSprite::initSprite(whisk::Sprite* src, whisk::Sprite* mask) {
  if (!src || !mask) {
    whisk::log("ShadeSprite: the picture or its mask is missing");
    return false;
  }
  src_ = src;
  mask_ = mask;
  setContentSize(src->getContentSize());
  setAnchorPoint({0.5f, 0.5f});
  clipping_ = whisk::ClippingNode::create(mask);
  clipping_->setAlphaThreshold(kAlphaThreshold);
  addChild(clipping_);
  clipping_->addChild(src);
  return true;
}

bool ShadeSprite::initSprite(const std::string& src, const std::string& mask, const Vec2& maskPosition,
                             const Vec2& srcPosition, shde_action_type type) {
  if (!initSprite(whisk::Sprite::create(src), whisk::Sprite::create(mask))) return false;
  mask_->setAnchorPoint({0, 0});
  mask_->setPosition(maskPosition);
  actionType_ = type;
  // Upward, the picture hangs below srcPosition and rises by its height; downward, it stands on
  // srcPosition and sinks.
  src_->setAnchorPoint(type == kShadeUp ? Vec2(0, 1) : Vec2(0, 0));
  src_->setPosition(srcPosition);
  distance_ = src_->getContentSize().height;
  startY_ = srcPosition.y;
  return true;
}

float ShadeSprite::remainingSeconds(float y) const {
  // Avoids dividing by zero; the rest of the way is then covered in no time.
  if (speed_ <= 0) return 0;
  // With 50 of 200 already covered, 150 remain: 5 seconds at speed 30.
  return std::fabs(std::fabs(startY_ - y) - std::fabs(distance_)) / speed_;
}

void ShadeSprite::runReveal(whisk::Node* target, const Vec2& delta, float seconds) {
  target->stopActionByTag(kActionTag);
  moving_ = true;
  auto* reveal = whisk::Sequence::create(whisk::MoveBy::create(seconds, delta),
                                         whisk::CallFunc::create(whisk::whileOnStage(target, [this] { endAction(); })));
  reveal->setTag(kActionTag);
  target->runAction(reveal);
}

void ShadeSprite::resumAction() {
  if (moving_ || ended_ || !src_) return;
  float y = src_->getPositionY();
  float d = actionType_ == kShadeUp ? distance_ : -distance_;
  runReveal(src_.get(), {0, startY_ - y + d}, remainingSeconds(y));
}

void ShadeSprite::pasuAction() {
  if (src_) src_->stopActionByTag(kActionTag);
  if (mask_) mask_->stopActionByTag(kActionTag);
  moving_ = false;
}

void ShadeSprite::resetScrSprite() {
  // Stopped first, or a running move would carry the picture away from the restored start.
  pasuAction();
  if (src_) src_->setPositionY(startY_);
  moving_ = ended_ = false;
}

void ShadeSprite::setNewSrc(whisk::Sprite* src) {
  if (!src || !clipping_) return;
  whisk::RefPtr<whisk::Sprite> keep(src);
  // The new picture takes over the old one's anchor and position, so a paused reveal keeps its
  // progress.
  Vec2 anchor = src_ ? src_->getAnchorPoint() : Vec2(0, 0);
  Vec2 position = src_ ? src_->getPosition() : Vec2(0, 0);
  if (src_) src_->removeFromParent();
  src_ = src;
  src->setAnchorPoint(anchor);
  src->setPosition(position);
  clipping_->addChild(src);
}

void ShadeSprite::endAction() {
  moving_ = false;
  if (ended_) return;
  // Set before the call, so a resume made from inside endFunction is ignored unless the reveal is
  // reset first.
  ended_ = true;
  if (endFunction) {
    // Called through a copy, because the callback may replace or clear endFunction while it runs.
    auto end = endFunction;
    end(this);
  }
}

}  // namespace KDS
