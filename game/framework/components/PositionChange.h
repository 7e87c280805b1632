// PositionChange: an interval action that runs another one of the same duration and, after each of its
// steps, reports the target's position before and after that step (the home screen flips a walking
// sprite by its direction this way).
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"

class PositionChange : public whisk::ActionInterval {
 public:
  using CallBack = std::function<void(whisk::Node* node, const whisk::Vec2& before, const whisk::Vec2& after)>;

  static PositionChange* create(whisk::ActionInterval* inner);
  bool init(whisk::ActionInterval* inner);
  void setCallBack(CallBack callBack) { callBack_ = std::move(callBack); }
  whisk::ActionInterval* getInnerAction() const { return inner_.get(); }

  PositionChange* clone() const override;
  PositionChange* reverse() const override;
  void startWithTarget(whisk::Node* target) override;
  void stop() override;
  void update(float progress) override;

 private:
  whisk::RefPtr<whisk::ActionInterval> inner_;
  CallBack callBack_;
};
