// TouchAccleRoteComponent: a tilt pour that a tap can finish. It carries a TouchNodeComponent that does
// not swallow touches; a tap released on the owner turns it to endRote, raises "ACCLE_ROTE_END" and
// switches the tilt off, so a player without a usable accelerometer can always pour.
#pragma once

#include "game/framework/components/AccleRoteComponent.h"

class TouchNodeComponent;

class TouchAccleRoteComponent : public AccleRoteComponent {
  DYN_DECLARE_CLASS(TouchAccleRoteComponent)

 public:
  bool init() override;
  TouchNodeComponent* getTapComponent() const;

 private:
  void onTap();
};
