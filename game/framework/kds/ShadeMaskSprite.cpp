/*
 * Builds the clipped picture through the base's shared set-up, then reveals it by sliding the
 * stencil upward while the picture stays still; pausing and the end call come from the base.
 */
#include "game/framework/kds/ShadeMaskSprite.h"

ShadeMaskSprite* ShadeMaskSprite::create(const std::string& src, const std::string& mask) {
  return whisk::createAutoreleasedBy<ShadeMaskSprite>(
      [&](ShadeMaskSprite* node) { return node->init() && node->initSprite(src, mask); });
}

bool ShadeMaskSprite::initSprite(const std::string& src, const std::string& mask) {
  if (!ShadeSprite::initSprite(whisk::Sprite::create(src), whisk::Sprite::create(mask))) return false;
  src_->setAnchorPoint({0, 0});
  src_->setPosition(0, 0);
  // The mask's top edge lies on the picture's bottom edge: nothing shows yet.
  mask_->setAnchorPoint({0, 1});
  mask_->setPosition(0, 0);
  distance_ = src_->getContentSize().height;
  startY_ = mask_->getPositionY();
  return true;
}

void ShadeMaskSprite::resumAction() {
  if (moving_ || ended_ || !mask_) return;
  float y = mask_->getPositionY();
  // With start 0, height 200 and a pause at y = 80, this moves the remaining 120 in 4 seconds at
  // speed 30.
  runReveal(mask_.get(), {0, startY_ + distance_ - y}, remainingSeconds(y));
}
