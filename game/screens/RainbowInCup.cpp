#include "game/screens/RainbowInCup.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene2d/Sprite.h"

using namespace whisk;

namespace {
constexpr float kStartOpacity = 155;
// A new colour starts a little smaller than the batter under it, so the one below shows as a rim.
constexpr float kShrinkX = 0.06f;
constexpr float kShrinkY = 0.1f;
}  // namespace

RainbowInCup* RainbowInCup::create(const Size& size) { return createAutoreleased<RainbowInCup>(size); }

bool RainbowInCup::init(const Size& size) {
  if (!Node::init()) return false;
  size_ = size;
  setContentSize(size);
  position_ = {size.width * 0.5f, kBottom};
  return true;
}

void RainbowInCup::useTarget(const std::string& path) {
  if (sprite_ && path == picture_ && !finished_) return;
  if (finished_) return;
  picture_ = path;
  // The batter poured so far stays in the cup, frozen where it is.
  sprite_ = Sprite::create(path);
  if (!sprite_) return;  // the texture cache has logged the missing picture
  sprite_->setOpacity(static_cast<uint8_t>(kStartOpacity));
  sprite_->setPosition(position_);
  sprite_->setScale(std::clamp(scaleX_ - kShrinkX, 0.7f, 1.0f), std::clamp(scaleY_ - kShrinkY, 0.5f, 1.0f));
  addChild(sprite_.get());
}

void RainbowInCup::start() {
  if (finished_) return;
  if (!running_) {
    running_ = true;
    takeStep();
  }
  // Scheduling a running step again keeps its timer: only the first start after a stop steps at once.
  if (!finished_ && !isScheduled(kStepKey)) schedule([this](float) { takeStep(); }, kStepSeconds, kStepKey);
}

void RainbowInCup::stop() {
  running_ = false;
  unschedule(kStepKey);
}

void RainbowInCup::takeStep() {
  if (!sprite_ || !running_ || step_ >= kSteps) return;
  level_ = levels_[step_];
  const float grown = growth_[step_];
  scaleY_ = std::min(1.0f, 0.5f + 0.5f * grown);
  scaleX_ = std::min(1.0f, 0.7f + 0.3f * grown);
  position_.y = (size_.height * 0.5f - kBottom) * (scaleY_ - 0.5f) * 2 + kBottom;
  sprite_->runAction(ScaleTo::create(kGrowSeconds, scaleX_, scaleY_));
  sprite_->runAction(MoveTo::create(kGrowSeconds, position_));
  sprite_->runAction(FadeTo::create(kFadeSeconds, 255));
  if (levelFunction) levelFunction(level_);
  if (++step_ == kSteps) {
    finished_ = true;
    running_ = false;
    unschedule(kStepKey);
    if (endFunction) endFunction();
  }
}
