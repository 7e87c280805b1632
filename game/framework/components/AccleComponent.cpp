#include "game/framework/components/AccleComponent.h"

#include <cmath>

#include "engine/events/EventListener.h"

DYN_IMPLEMENT_CLASS(AccleComponent)

whisk::EventListener* AccleComponent::createLis() {
  return whisk::EventListenerAcceleration::create([this](whisk::Acceleration* acceleration, whisk::Event*) {
    whisk::RefPtr<AccleComponent> self(this);  // a call-back may remove the component from its node
    onAcceleration(*acceleration);
  });
}

void AccleComponent::onAcceleration(const whisk::Acceleration& acceleration) {
  // Every axis must have moved by at least its interval (an interval of 0 accepts any change, none
  // included, so a still axis does not hold back the others).
  if (std::fabs(acceleration.x - last_.x) < changeInterval_.x) return;
  if (std::fabs(acceleration.y - last_.y) < changeInterval_.y) return;
  if (std::fabs(acceleration.z - last_.z) < changeInterval_.z) return;
  last_ = acceleration;
  dispatcherAccelEvent(acceleration);
}
