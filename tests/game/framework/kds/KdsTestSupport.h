// Shared by the strip, reveal and movable-piece tests: the effects fixture (engine, GL test context,
// renderer, scratch asset root) plus a running scene and finger helpers that go through the director's
// touch input, a frame of the virtual clock after every step.
#pragma once

#include <string>

#include "engine/director/Director.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Scene.h"
#include "tests/engine/effects/EffectsTestSupport.h"

namespace kds_test {

using whisk::Vec2;
using whisk::testing::colorNear;
using whisk::testing::pixelAt;

class KdsTest : public whisk::effects_test::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    scene = runScene();
  }

  // Frames of 1/60 s on the virtual clock, rounded to whole frames.
  void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }

  whisk::TouchInput& fingers() { return whisk::Director::getInstance()->getTouchInput(); }

  void press(Vec2 at, int id = 1) {
    fingers().began(id, at);
    runFrames(1);
  }
  void moveTo(Vec2 at, int id = 1) {
    fingers().moved(id, at);
    runFrames(1);
  }
  void release(Vec2 at, int id = 1) {
    fingers().ended(id, at);
    runFrames(1);
  }
  // Moves the finger from `from` to `to` in `steps` equal steps (the finger is already down).
  void slide(Vec2 from, Vec2 to, int steps, int id = 1) {
    for (int i = 1; i <= steps; ++i) moveTo(Vec2::lerp(from, to, float(i) / float(steps)), id);
  }
  void drag(Vec2 from, Vec2 to, int steps = 10) {
    press(from);
    slide(from, to, steps);
    release(to);
  }

  whisk::Scene* scene = nullptr;
};

}  // namespace kds_test
