/*
 * Builds the wait and the float tween, whose update turns progress into a value and passes it to
 * the call-back.
 */
#include "engine/actions/TimedActions.h"

#include "engine/base/Log.h"

namespace whisk {

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

ActionFloat* ActionFloat::create(float duration, float from, float to, Callback callback) {
  // Refused here because update calls it without a test, and calling an empty std::function
  // throws.
  if (!callback) {
    log("ActionFloat::create: the call-back is empty");
    return nullptr;
  }
  return createAutoreleased<ActionFloat>(duration, from, to, std::move(callback));
}

bool ActionFloat::init(float duration, float from, float to, Callback callback) {
  from_ = from;
  to_ = to;
  callback_ = std::move(callback);
  return initWithDuration(duration);
}

// From 10 to 20, t = 0.5 passes 15; t = 1 passes to_ itself, free of rounding.
void ActionFloat::update(float t) { callback_(t == 1.0f ? to_ : from_ + (to_ - from_) * t); }

ActionFloat* ActionFloat::clone() const { return create(duration_, from_, to_, callback_); }
ActionFloat* ActionFloat::reverse() const { return create(duration_, to_, from_, callback_); }

}  // namespace whisk
