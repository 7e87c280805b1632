// DeviceMotion: a motion sensor's reading as the engine's tilt. Phones, SDL's sensors and browsers all report
// the push the device feels in m/s², +y when the device stands upright; the engine's Acceleration is
// gravity in g, so the signs turn and the units divide. One place for every host that has a sensor.
// Depends on: engine/events (Acceleration).
#pragma once

#include "engine/events/Event.h"

namespace whisk {

inline constexpr double kStandardGravity = 9.80665;  // m/s²

inline Acceleration gravityFromDevicePush(double x, double y, double z, double seconds) {
  return Acceleration{-x / kStandardGravity, -y / kStandardGravity, -z / kStandardGravity, seconds};
}

}  // namespace whisk
