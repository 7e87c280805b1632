/*
 * Adds a tap shortcut to the tilt gesture: init() builds the tap sub-component, whose touch-end
 * event leads to onTap(), which jumps to the end state and disables the component.
 */
#include "game/framework/components/TouchAccleRoteComponent.h"

#include "engine/scene/Node.h"
#include "game/framework/components/TouchNodeComponent.h"

DYN_IMPLEMENT_CLASS(TouchAccleRoteComponent)

using namespace ComponentEvents;

bool TouchAccleRoteComponent::init() {
  if (!AccleRoteComponent::init()) return false;
  TouchNodeComponent* tap = TouchNodeComponent::create();
  tap->setSwallowTouches(false);
  tap->addListners(ComponentTouchEnd, [this](LQComponent*, OperateListner*) { onTap(); });
  addComponent(tap);
  return true;
}

TouchNodeComponent* TouchAccleRoteComponent::getTapComponent() const {
  // Sub-components are looked up by name, here the class name.
  return static_cast<TouchNodeComponent*>(getComponent(TouchNodeComponent::_classInfo.className));
}

void TouchAccleRoteComponent::onTap() {
  whisk::Node* owner = getOwner();
  if (!owner || !isEnabled()) return;
  whisk::RefPtr<TouchAccleRoteComponent> self(this);  // END's listeners may remove us
  // Switched off before the end is announced, so the tap is already inactive when listeners run.
  getTapComponent()->setEnabled(false);
  // The rotation is set first, so listeners of the end event find the owner in its final pose.
  owner->setRotation(getEndRote());
  reachEnd();
  setEnabled(false);
}
