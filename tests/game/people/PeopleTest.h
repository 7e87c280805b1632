// A fixture for the people tests: the screen fixture with a writable folder of its own (the face photos
// go there), the chosen chef and photo person back at their start values, and helpers that make photos.
#pragma once

#include <string>

#include "engine/effects/RenderTexture.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/people/PeopleData.h"
#include "tests/engine/resources/TestSupport.h"
#include "tests/game/support/ScreenTest.h"

namespace frosting::test {

class PeopleTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(whisk::FileUtils::getInstance().setWritablePath(scratch / "writable"));
    PeopleData::setCurrentPeople(4);
    PeopleData::setCamerPeople(0);
  }
  void TearDown() override {
    ScreenTest::TearDown();
    PeopleData::setCurrentPeople(4);
    PeopleData::setCamerPeople(0);
  }

  // A scene on the stage, entered, so nodes added to it receive touches.
  whisk::Scene* runScene() {
    whisk::Scene* scene = whisk::Scene::create();
    whisk::Director::getInstance()->runWithScene(scene);
    runFrames(1);
    return scene;
  }

  // Stores a plain square of the given size and colour as the person's photo, as the camera screens do.
  bool savePhoto(int index, int size, float red) {
    whisk::RenderTexture* texture = whisk::RenderTexture::create(size, size);
    if (!texture) return false;
    texture->clear(red, 0.2f, 0.3f, 1.0f);
    return PeopleData::savePeople(texture, index);
  }

  whisk::testing::ScratchDirectory scratch;
};

}  // namespace frosting::test
