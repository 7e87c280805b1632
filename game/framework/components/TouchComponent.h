// TouchComponent: the base of the touch gestures. It makes a one-finger listener (registered on the
// anchor node with scene-graph priority, swallowing by default) whose began/moved/ended/cancelled go to
// the virtual touch*Lis handlers; a touch is claimed when touchBeganLis returns true.
#pragma once

#include "engine/math/Vec2.h"
#include "game/framework/components/LQComponent.h"

namespace whisk {
class Event;
class Touch;
}  // namespace whisk

class TouchComponent : public LQComponent {
  DYN_DECLARE_CLASS(TouchComponent)

 public:
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallowTouches_; }

  virtual bool touchBeganLis(whisk::Touch* touch, whisk::Event* event);
  virtual void touchMoveLis(whisk::Touch* /*touch*/, whisk::Event* /*event*/) {}
  virtual void touchEndLis(whisk::Touch* /*touch*/, whisk::Event* /*event*/) {}
  virtual void touchCanceLis(whisk::Touch* /*touch*/, whisk::Event* /*event*/) {}
  // Whether the touch is one this component wants; every touch in the base.
  virtual bool isCotain(whisk::Touch* touch);
  // The world point, in the node's own space, lies in (0, 0, width, height).
  static bool isPointInNode(whisk::Node* node, const whisk::Vec2& worldPoint);

 protected:
  whisk::EventListener* createLis() override;

 private:
  bool swallowTouches_ = true;
};
