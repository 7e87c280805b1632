// KeyTilt: the arrow keys as a tilted device, for a host whose machine has no motion sensor (the desktop
// window, a browser on a computer). Each press tilts it a quarter g further that way, up to 1 g; Home
// levels it. The reading keeps the length of gravity at 1 g, the rest pointing into the screen.
// Depends on: engine/events (Acceleration). Does not: read keys itself (each host maps its own).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/events/Event.h"

namespace whisk {

class KeyTilt {
 public:
  static constexpr double kStep = 0.25;  // g per arrow press
  enum class Key { left, right, up, down, level };

  // Returns whether a reading should be sent: the tilt changed, or the device was levelled.
  bool press(Key key) {
    double beforeX = x_, beforeY = y_;
    switch (key) {
      case Key::left: x_ -= kStep; break;
      case Key::right: x_ += kStep; break;
      case Key::up: y_ += kStep; break;
      case Key::down: y_ -= kStep; break;
      case Key::level: x_ = y_ = 0; break;
    }
    x_ = std::clamp(x_, -1.0, 1.0);
    y_ = std::clamp(y_, -1.0, 1.0);
    return key == Key::level || beforeX != x_ || beforeY != y_;
  }

  Acceleration reading(double timestamp) const {
    double z = -std::sqrt(std::max(0.0, 1.0 - x_ * x_ - y_ * y_));
    return {x_, y_, z, timestamp};
  }

 private:
  double x_ = 0, y_ = 0;
};

}  // namespace whisk
