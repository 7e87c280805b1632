/*
 * Intercepts both ways the drag raises an event, so that the owner's look is switched by the
 * event's name before the base class delivers it. ComponentTouchMove and ComponentTouchCancle
 * change the pictures; other names pass straight through.
 */
#include "game/framework/components/MoveHideShade.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

DYN_IMPLEMENT_CLASS(MoveHideShade)

using namespace ComponentEvents;

void MoveHideShade::dispatcherEvent(const std::string& name) {
  swapPictures(name);
  TouchMoveComponent::dispatcherEvent(name);
}

void MoveHideShade::dispatcherEventWithData(const std::string& name, const DynAny& data) {
  swapPictures(name);
  TouchMoveComponent::dispatcherEventWithData(name, data);
}

void MoveHideShade::swapPictures(const std::string& name) {
  whisk::Node* owner = getOwner();
  if (!owner || !isEnabled()) return;
  whisk::Node* noshade = owner->getChildByName("noshade");
  whisk::Node* moving = owner->getChildByName("moving");
  // Without either child there is nothing to show instead, so the owner stays visible during the
  // drag.
  if (!noshade && !moving) return;
  if (name == ComponentTouchMove) {
    // Otherwise the owner's zero opacity would hide its children too.
    owner->setCascadeOpacityEnabled(false);
    owner->setOpacity(0);
    if (moving) moving->setOpacity(255);
  } else if (name == ComponentTouchCancle) {
    if (noshade) {
      owner->setCascadeOpacityEnabled(false);
      owner->runAction(whisk::FadeTo::create(kFadeBackDuration, 255));
    }
    if (moving) {
      moving->setOpacity(0);
      owner->setOpacity(255);
    }
  }
}
