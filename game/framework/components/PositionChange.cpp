/*
 * Wraps an interval action and forwards start, stop and progress to it, so the inner action does
 * the moving and this one watches the target's position around each step.
 */
#include "game/framework/components/PositionChange.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

PositionChange* PositionChange::create(whisk::ActionInterval* inner) {
  if (!inner) {
    whisk::log("PositionChange: the inner action is null");
    return nullptr;
  }
  return whisk::createAutoreleased<PositionChange>(inner);
}

bool PositionChange::init(whisk::ActionInterval* inner) {
  inner_ = inner;
  // Both actions share one duration, so progress can be passed on unscaled.
  return initWithDuration(inner->getDuration());
}

PositionChange* PositionChange::clone() const {
  // The inner action is cloned too, since a running action keeps state for its own target.
  PositionChange* copy = create(inner_->clone());
  if (copy) copy->setCallBack(callBack_);
  return copy;
}

PositionChange* PositionChange::reverse() const {
  whisk::ActionInterval* reversed = inner_->reverse();
  PositionChange* copy = reversed ? create(reversed) : nullptr;
  if (copy) copy->setCallBack(callBack_);
  return copy;
}

void PositionChange::startWithTarget(whisk::Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void PositionChange::stop() {
  if (getTarget()) inner_->stop();
  ActionInterval::stop();
}

void PositionChange::update(float progress) {
  whisk::Node* target = getTarget();
  // Must be read before the inner action moves the node.
  whisk::Vec2 before = target->getPosition();
  inner_->update(progress);
  // The call-back may stop this action or remove the node; it is the last thing done here.
  if (callBack_) callBack_(target, before, target->getPosition());
}
