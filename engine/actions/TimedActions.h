// Timed actions that change no property of the node themselves: a wait, and a float tween that hands
// each frame's value to a call-back (screens use it for custom animations).
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace whisk {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration) { return initWithDuration(duration); }
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
};

// Calls `callback(value)` every frame with a value going from `from` to `to`; the last call gets `to`.
// The call-back may stop or start any action, this one included.
class ActionFloat : public ActionInterval {
 public:
  using Callback = std::function<void(float value)>;

  static ActionFloat* create(float duration, float from, float to, Callback callback);
  bool init(float duration, float from, float to, Callback callback);
  void update(float progress) override;
  ActionFloat* clone() const override;
  ActionFloat* reverse() const override;

 private:
  float from_ = 0, to_ = 0;
  Callback callback_;
};

}  // namespace whisk
