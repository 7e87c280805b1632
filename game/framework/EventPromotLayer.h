// EventPromotLayer: the idle watcher. An invisible layer that hears every touch without taking it and
// calls its callback after each idle period (5 s by default) with no touch began, ended or cancelled.
// Only the most recently registered watcher fires, so a screen over another silences the one below.
#pragma once

#include <functional>
#include <vector>

#include "game/framework/EventLayer.h"

class EventPromotLayer : public EventLayer {
 public:
  static constexpr float kDefaultIdleTime = 5.0f;

  // The callbacks of the watchers, in registration order; only the last one fires.
  static std::vector<const std::function<void()>*>& registeredCallbacks();

  static EventPromotLayer* create();
  bool init() override;
  ~EventPromotLayer() override;

  // Ignored unless positive.
  void setTime(float seconds);
  float getTime() const { return idleTime_; }
  void setCallbakc(std::function<void()> callback);

  void touchBegine(whisk::Touch* /*touch*/) override { restartTimer(); }
  void touchEnd(whisk::Touch* /*touch*/) override { restartTimer(); }
  void touchCancle(whisk::Touch* /*touch*/) override { restartTimer(); }

  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;

 private:
  void restartTimer();
  void idle(float dt);
  void unregister();

  float idleTime_ = kDefaultIdleTime;
  std::function<void()> callback_;
};
