// The sandbox: a test fixture and a place to try the hosts by hand, not the game. Its home screen holds
// named squares that answer every kind of input and write one "sandbox: …" log line for each, which the
// host tests read back from the event log:
//   red      tap: a log line, a tap sound, and a count written to taps.txt in the writable folder
//   blue     drag: follows the finger, reports where it was dropped
//   green    tilt: reports each accelerometer reading and leans with it
//   camera   tap: asks for the camera permission (code 1, mask 8388612), then for a camera picture
//   album    tap: asks for an album picture without a permission
//   next     tap: fades to the second screen, whose "home" square fades back
//   touches  two fingers anywhere report their spread (multi-touch is switched on for the home screen)
//   back key: a log line; every second of running frame loop: "sandbox: second N"
#pragma once

#include "engine/host/Application.h"

namespace sandbox {

class SandboxApp final : public whisk::Application {
 public:
  // The game's shape, so the host tests see the same layout rule at the same sizes.
  whisk::FrameSize defaultFrameSize() const override { return {640, 960}; }
  std::string windowTitle() const override { return "whisk sandbox"; }
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace sandbox
