/*
 * Maps sideways acceleration to a rotation, clamps it between start and end, and raises an event
 * for the resulting state. The first accepted reading fixes the start unless one was set;
 * lastState_ remembers that the end was reached, so small movements there do not count as coming
 * back.
 */
#include "game/framework/components/AccleRoteComponent.h"

#include <cmath>

#include "engine/scene/Node.h"

DYN_IMPLEMENT_CLASS(AccleRoteComponent)

using namespace ComponentEvents;

AccleRoteComponent::AccleRoteComponent() { magnification_ = 90; }

void AccleRoteComponent::dispatcherAccelEvent(const whisk::Acceleration& acceleration) {
  whisk::Node* owner = getOwner();
  if (!isEnabled() || !owner) return;
  if (originalRote_ == kUnsetRote) originalRote_ = owner->getRotation();
  towardPositive_ = originalRote_ <= endRote_;
  // With a start of 0 and the defaults, x = -0.5 gives -45 degrees, and x = -0.7 gives -63, which
  // is held at -55.
  dispatcherRote(originalRote_ + magnification_ * static_cast<float>(acceleration.x));
}

void AccleRoteComponent::dispatcherRote(float rotation) {
  whisk::Node* owner = getOwner();
  if (!owner) return;
  const float previous = owner->getRotation();
  owner->setRotation(rotation);
  const bool beyondStart = towardPositive_ ? rotation < originalRote_ : rotation > originalRote_;
  const bool atEnd = towardPositive_ ? rotation >= endRote_ : rotation <= endRote_;
  if (beyondStart) {
    owner->setRotation(originalRote_);
    return;
  }
  if (atEnd) {
    owner->setRotation(endRote_);
    // Compares addresses, which works because each event name is a single inline constant.
    if (lastState_ == &ACCLE_ROTE_END) {
      dispatcherEvent(ACCLE_ROTE_NULL);
    } else {
      reachEnd();
    }
    return;
  }
  if (lastState_ == &ACCLE_ROTE_END) {
    // With the end at -55 and a threshold of 5, -52 is undone and -49 counts as back.
    if (std::fabs(rotation - endRote_) >= backThreshold_) {
      lastState_ = &ACCLE_ROTE_BACK;
      dispatcherEvent(ACCLE_ROTE_BACK);
    } else {
      owner->setRotation(previous);  // not back far enough: it stays at the end
    }
    return;
  }
  dispatcherEvent(ACCLE_ROTE_NULL);
}

void AccleRoteComponent::reachEnd() {
  lastState_ = &ACCLE_ROTE_END;
  dispatcherEvent(ACCLE_ROTE_END);
}
