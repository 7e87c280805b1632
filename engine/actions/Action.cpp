/*
 * Turns frame time into progress for update(): interval actions add up each dt and divide by their
 * duration, instant ones report 1 on every step. Starting again resets that state, so a finished
 * action can be rerun.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace whisk {
namespace {
// Frame times are sums of floats; an action due this frame must not need one more frame to finish.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Action* Action::reverse() const {
  log("Action::reverse: this action has no reverse");
  return nullptr;
}

void Action::startWithTarget(Node* target) {
  originalTarget_ = target_ = target;
}

// originalTarget_ stays set, because ActionManager::removeAction looks the action up by it.
void Action::stop() { target_ = nullptr; }

FiniteTimeAction* FiniteTimeAction::reverse() const {
  log("FiniteTimeAction::reverse: this action has no reverse");
  return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(0.0f, duration);
  elapsed_ = 0;
  return true;
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeTolerance >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(float dt) {
  elapsed_ += dt;
  // Testing isDone() first keeps a zero duration from dividing by zero and makes the last progress
  // exactly 1; 0.5 s into 2 s gives 0.25.
  float progress = isDone() ? 1.0f : static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
  update(progress);
}

ActionInterval* ActionInterval::reverse() const {
  log("ActionInterval::reverse: this action has no reverse");
  return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float /*dt*/) {
  // Set before update(), so code called from there already sees isDone() true.
  done_ = true;
  update(1.0f);
}

ActionInstant* ActionInstant::reverse() const {
  log("ActionInstant::reverse: this action has no reverse");
  return nullptr;
}

}  // namespace whisk
