// AccleComponent: the base of the tilt gestures. It listens to the device's accelerometer (registered on
// the anchor node) and passes a reading on to dispatcherAccelEvent only when it differs from the last
// one passed on by at least `changeInterval` on every axis, which filters the sensor's jitter.
#pragma once

#include "engine/events/Event.h"
#include "game/framework/components/LQComponent.h"

// A change on the three accelerometer axes, in g.
struct AccleInterval {
  double x = 0, y = 0, z = 0;
};

class AccleComponent : public LQComponent {
  DYN_DECLARE_CLASS(AccleComponent)

 public:
  void setMagnification(float magnification) { magnification_ = magnification; }
  float getMagnification() const { return magnification_; }
  void setChangeInterval(const AccleInterval& interval) { changeInterval_ = interval; }
  const AccleInterval& getChangeInterval() const { return changeInterval_; }
  const whisk::Acceleration& getLastAcceleration() const { return last_; }

  // A reading that passed the filter; kinds turn it into movement.
  virtual void dispatcherAccelEvent(const whisk::Acceleration& /*acceleration*/) {}

 protected:
  whisk::EventListener* createLis() override;
  float magnification_ = 1.0f;

 private:
  void onAcceleration(const whisk::Acceleration& acceleration);

  AccleInterval changeInterval_{0.025, 0, 0};
  whisk::Acceleration last_;
};
