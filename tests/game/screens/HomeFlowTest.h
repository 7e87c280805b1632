// A fixture for the loading and home screens: the screen fixture plus a recording platform host, the
// game's screen table, a wall clock the test sets, and the process-wide start-over wiring reset after
// every test.
#pragma once

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/SceneFlow.h"
#include "game/app/ScreenTable.h"
#include "game/framework/AdLoadingLayerBase.h"
#include "game/framework/BaseStepLayer.h"
#include "game/framework/MyDialog.h"
#include "tests/game/platform/FakeHostServices.h"
#include "tests/game/support/ScreenTest.h"

namespace frosting::test {

class HomeFlowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerScreens();
    // Sounds are found as the host finds them, so the music really plays and can pause and resume.
    whisk::AudioEngine::getInstance().setPathResolver([](const std::string& path) {
      std::string full = whisk::FileUtils::getInstance().fullPathForFilename(path);
      return full.empty() ? path : full;
    });
    AdLoadingLayerBase::s_clock = [this] { return wallSeconds; };
    whisk::AudioEngine::getInstance().setObserver([this](const whisk::AudioEvent& e) {
      if (e.kind == whisk::AudioEvent::Kind::effectPlay) effects.push_back(e.path);
      if (e.kind == whisk::AudioEvent::Kind::musicPlay) music.push_back(e.path);
      if (e.kind == whisk::AudioEvent::Kind::musicResume) ++musicResumes;
    });
  }
  void TearDown() override {
    whisk::Director::getInstance()->reset();
    // The sound player skips a track it believes is playing, and stopping does not make it forget the
    // track: naming no track does, so the next test's screen starts its music afresh.
    SoundPlayer::getInstance()->playBackGroundMusic("");
    whisk::AudioEngine::getInstance().setPathResolver(nullptr);
    AdLoadingLayerBase::s_clock = nullptr;
    AdLoadingLayerBase::s_adShowAction = nullptr;
    AdLoadingLayerBase::loadingDoneCallback = nullptr;
    BaseStepLayer::clickBtns().clear();
    BaseStepLayer::keyBack = nullptr;
    ScreenTest::TearDown();
  }

  // The scene the player is on (or being carried to) and its screen layer.
  whisk::Scene* target() { return whisk::Director::getInstance()->getTargetScene(); }
  template <typename T>
  T* screen() {
    whisk::Scene* scene = target();
    return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
  }
  // The dialog open on the running scene, if any.
  MyDialog* openDialog() {
    whisk::Scene* scene = whisk::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (whisk::Node* child : scene->getChildren()) {
      if (auto* dialog = dynamic_cast<MyDialog*>(child)) return dialog;
    }
    return nullptr;
  }
  size_t calls(const std::string& call) const { return std::count(host.calls.begin(), host.calls.end(), call); }

  bridges_test::FakeHostServices host;
  long long wallSeconds = 1000;
  int musicResumes = 0;
};

}  // namespace frosting::test
