/*
 * Turns the callbacks of a one-by-one touch listener into virtual handler calls that derived
 * gestures override. Each callback checks for an owner first, so a detached component ignores
 * touches and claims no new one. Whether a touch is claimed goes through touchBeganLis() and, by
 * default, isCotain().
 */
#include "game/framework/components/TouchComponent.h"

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "game/framework/CocosHelper.h"

DYN_IMPLEMENT_CLASS(TouchComponent)

whisk::EventListener* TouchComponent::createLis() {
  auto* listener = whisk::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(swallowTouches_);
  // Each handler keeps the component alive: a screen's call-back may remove it from its node.
  listener->onTouchBegan = [this](whisk::Touch* touch, whisk::Event* event) {
    whisk::RefPtr<TouchComponent> self(this);
    return getOwner() && touchBeganLis(touch, event);
  };
  listener->onTouchMoved = [this](whisk::Touch* touch, whisk::Event* event) {
    whisk::RefPtr<TouchComponent> self(this);
    if (getOwner()) touchMoveLis(touch, event);
  };
  listener->onTouchEnded = [this](whisk::Touch* touch, whisk::Event* event) {
    whisk::RefPtr<TouchComponent> self(this);
    if (getOwner()) touchEndLis(touch, event);
  };
  listener->onTouchCancelled = [this](whisk::Touch* touch, whisk::Event* event) {
    whisk::RefPtr<TouchComponent> self(this);
    if (getOwner()) touchCanceLis(touch, event);
  };
  return listener;
}

void TouchComponent::setSwallowTouches(bool swallow) {
  // Kept in the field for a listener made later by createLis(), and passed on below to one that
  // already exists.
  swallowTouches_ = swallow;
  if (auto* listener = dynamic_cast<whisk::EventListenerTouchOneByOne*>(getListener())) {
    listener->setSwallowTouches(swallow);
  }
}

// A derived gesture can narrow what it claims by overriding isCotain() alone.
bool TouchComponent::touchBeganLis(whisk::Touch* touch, whisk::Event*) { return isCotain(touch); }

bool TouchComponent::isCotain(whisk::Touch*) { return true; }

bool TouchComponent::isPointInNode(whisk::Node* node, const whisk::Vec2& worldPoint) {
  // A null node contains nothing.
  return node && CocosHelper::isPointInNode(node, worldPoint);
}
