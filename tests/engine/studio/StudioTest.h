// Shared by the scene-file, timeline, widget and armature tests: the drawing fixture (GL context, scratch
// asset folder) plus a running scene to put trees in, file helpers, and fingers on the touch input.
#pragma once

#include <string>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/studio/ArmatureData.h"
#include "engine/studio/SceneReader.h"
#include "engine/ui/Text.h"
#include "tests/engine/scene2d/SceneDrawingTest.h"

namespace whisk::test {

class StudioTest : public SceneDrawingTest {
 protected:
  void SetUp() override {
    SceneDrawingTest::SetUp();
    studio::SceneReader::getInstance().purgeCache();
    studio::ArmatureDataManager::getInstance().clear();
    ui::Text::setDefaultFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
  }

  void TearDown() override {
    studio::SceneReader::getInstance().purgeCache();
    studio::ArmatureDataManager::getInstance().clear();
    scene = nullptr;
    SceneDrawingTest::TearDown();
  }

  void putText(const std::string& name, const std::string& text) {
    whisk::testing::putFile(scratch / name, text);
    FileUtils::getInstance().purgeCachedEntries();
  }
  // A plain picture file of the given size in the scratch folder.
  std::string putPicture(const std::string& name, int width = 8, int height = 8) {
    return savePicture(solid(width, height, kWhite), name);
  }

  void press(Vec2 at) { Director::getInstance()->getTouchInput().began(1, at); }
  void move(Vec2 to) { Director::getInstance()->getTouchInput().moved(1, to); }
  void release(Vec2 at) { Director::getInstance()->getTouchInput().ended(1, at); }

  Scene* scene = nullptr;
};

}  // namespace whisk::test
