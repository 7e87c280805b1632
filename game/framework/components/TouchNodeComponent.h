// TouchNodeComponent: taps and rubs on the owner. A touch that starts on the owner raises
// "ComponentTouchBegan", its moves over the owner "ComponentTouchMove" (world location), and its release
// "ComponentTouchEnd" (world location) over the owner or "ComponentTouchCancle" elsewhere.
#pragma once

#include "game/framework/components/TouchComponent.h"

class TouchNodeComponent : public TouchComponent {
  DYN_DECLARE_CLASS(TouchNodeComponent)

 public:
  bool touchBeganLis(whisk::Touch* touch, whisk::Event* event) override;
  void touchMoveLis(whisk::Touch* touch, whisk::Event* event) override;
  void touchEndLis(whisk::Touch* touch, whisk::Event* event) override;
  void touchCanceLis(whisk::Touch* touch, whisk::Event* event) override;
};
