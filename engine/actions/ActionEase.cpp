/*
 * Drives an inner interval action by progress alone: the wrapper keeps the time, and the inner
 * action's own step() is not called.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace whisk {

bool ActionEase::initWithAction(ActionInterval* inner) {
  inner_ = inner;
  return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  // Tested before the base call clears target_, so a second stop() does not reach the inner
  // action.
  if (target_) inner_->stop();
  ActionInterval::stop();
}

bool checkEaseInner(const ActionInterval* inner) {
  if (inner) return true;
  log("easing: the inner action is null");
  return false;
}

bool checkEaseParameter(float parameter) {
  if (parameter > 0) return true;
  log("easing: the rate or period must be positive (got %g)", parameter);
  return false;
}

}  // namespace whisk
