// Shared by the step-base tests: the screen fixture with a scratch folder on the search path for the
// fixture scenes and pictures, and a finger that drags frame by frame.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "game/framework/BaseStepLayer.h"
#include "tests/engine/resources/TestSupport.h"
#include "tests/game/support/ScreenTest.h"

namespace frosting::test {

class StepBaseTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    whisk::FileUtils::getInstance().setSearchPaths({"scenefiles/", scratch.path()});
    BaseStepLayer::clickBtns().clear();
  }
  void TearDown() override {
    BaseStepLayer::clickBtns().clear();
    ScreenTest::TearDown();
  }

  // A plain picture of the given size in the scratch folder.
  void picture(const std::string& path, int width, int height, uint8_t shade = 200) {
    std::filesystem::create_directories(std::filesystem::path(scratch / path).parent_path());
    whisk::Image(width, height, std::vector<uint8_t>(size_t(width) * height * 4, shade)).saveToPNG(scratch / path, true);
  }

  // Runs the screen as the first scene (no transition, so it has arrived at once).
  void runScreen(whisk::Node* screen) {
    whisk::Scene* scene = whisk::Scene::create();
    scene->addChild(screen);
    whisk::Director::getInstance()->runWithScene(scene);
    runFrames(1);
  }

  // --- the finger, a frame per step ---------------------------------------------------------------
  void press(whisk::Vec2 at) {
    whisk::Director::getInstance()->getTouchInput().began(1, at);
    runFrames(1);
  }
  void moveTo(whisk::Vec2 at) {
    whisk::Director::getInstance()->getTouchInput().moved(1, at);
    runFrames(1);
  }
  void release(whisk::Vec2 at) {
    whisk::Director::getInstance()->getTouchInput().ended(1, at);
    runFrames(1);
  }
  // Moves the pressed finger from `from` to `to` in `steps` equal moves.
  void slide(whisk::Vec2 from, whisk::Vec2 to, int steps = 6) {
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (float(i) / steps));
  }
  void drag(whisk::Vec2 from, whisk::Vec2 to, int steps = 6) {
    press(from);
    slide(from, to, steps);
    release(to);
  }

  whisk::testing::ScratchDirectory scratch;
};

}  // namespace frosting::test
