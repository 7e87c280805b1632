// EventLayer: a full-screen colour layer that hears every touch of the screen through its own
// single-touch listener, without taking it from the nodes below unless asked to swallow, and hands
// began, ended and cancelled to virtual hooks for subclasses (the idle watcher).
#pragma once

#include "engine/events/Touch.h"
#include "engine/scene2d/LayerColor.h"

namespace whisk {
class EventListenerTouchOneByOne;
}

class EventLayer : public whisk::LayerColor {
 public:
  bool init(const whisk::Color4B& color, bool swallow);

  virtual void touchBegine(whisk::Touch* /*touch*/) {}
  virtual void touchEnd(whisk::Touch* /*touch*/) {}
  virtual void touchCancle(whisk::Touch* /*touch*/) {}

 protected:
  whisk::EventListenerTouchOneByOne* listener_ = nullptr;
};
