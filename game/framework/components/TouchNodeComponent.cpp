/*
 * Turns one touch into component events. A touch that begins outside the owner raises nothing and
 * is refused; after that every move and the release test the location afresh, so a finger that
 * slides off and comes back raises moves again.
 */
#include "game/framework/components/TouchNodeComponent.h"

#include "engine/events/Touch.h"

DYN_IMPLEMENT_CLASS(TouchNodeComponent)

using namespace ComponentEvents;

bool TouchNodeComponent::touchBeganLis(whisk::Touch* touch, whisk::Event*) {
  if (!isPointInNode(getOwner(), touch->getLocation())) return false;
  dispatcherEvent(ComponentTouchBegan);
  return true;
}

void TouchNodeComponent::touchMoveLis(whisk::Touch* touch, whisk::Event*) {
  if (isPointInNode(getOwner(), touch->getLocation())) dispatcherEventWithData(ComponentTouchMove, touch->getLocation());
}

void TouchNodeComponent::touchEndLis(whisk::Touch* touch, whisk::Event*) {
  if (isPointInNode(getOwner(), touch->getLocation())) {
    dispatcherEventWithData(ComponentTouchEnd, touch->getLocation());
  } else {
    dispatcherEvent(ComponentTouchCancle);
  }
}

// A cancelled touch needs no location test.
void TouchNodeComponent::touchCanceLis(whisk::Touch*, whisk::Event*) { dispatcherEvent(ComponentTouchCancle); }
