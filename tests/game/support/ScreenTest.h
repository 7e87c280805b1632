// A fixture for screen tests: the engine on the headless GL test context, the real built asset tree,
// a 640 × 960 frame laid out as the game does, sounds recorded instead of heard, and helpers that touch
// the screen the way a finger does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Node.h"
#include "game/app/CMVisibleRect.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/KeyBackEvent.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/engine/support/EngineTest.h"
#include "tests/game/support/DummySoundOutput.h"

namespace frosting::test {

class ScreenTest : public whisk::test::EngineTest {
 protected:
  void SetUp() override {
    game_test::playThroughDummySoundOutput();
    // Process-wide services live for the whole run; make them before the leak count starts.
    SoundPlayer::getInstance();
    KeyBackEvent::getInstance();
    EngineTest::SetUp();
    ASSERT_TRUE(whisk::testing::makeTestContextCurrent());
    renderer = whisk::SceneRenderer::create();
    ASSERT_TRUE(renderer);
    whisk::SceneRenderer::setCurrent(renderer.get());
    whisk::FileUtils& files = whisk::FileUtils::getInstance();
    files.setAssetRoot(WHISK_ASSET_DIR);
    files.setSearchPaths({"scenefiles/"});
    setFrame(640, 960);
    whisk::AudioEngine::getInstance().setObserver([this](const whisk::AudioEvent& e) {
      if (e.kind == whisk::AudioEvent::Kind::effectPlay) effects.push_back(e.path);
      if (e.kind == whisk::AudioEvent::Kind::musicPlay) music.push_back(e.path);
    });
  }

  // One finger from one world point to another: down, `steps` moves a frame apart, up.
  void dragFinger(whisk::Vec2 from, whisk::Vec2 to, int steps = 12) {
    auto& touches = whisk::Director::getInstance()->getTouchInput();
    touches.began(1, from);
    runFrames(1);
    for (int i = 1; i <= steps; ++i) {
      touches.moved(1, from + (to - from) * (static_cast<float>(i) / steps));
      runFrames(1);
    }
    touches.ended(1, to);
    runFrames(1);
  }

  void TearDown() override {
    whisk::Director::getInstance()->reset();
    whisk::AudioEngine::getInstance().setObserver(nullptr);
    whisk::SpriteFrameCache::getInstance().removeSpriteFrames();
    whisk::TextureCache::getInstance().removeAllTextures();
    whisk::AutoreleasePool::current().drain();
    renderer.reset();
    EngineTest::TearDown();
  }

  void setFrame(float width, float height) {
    whisk::Director::getInstance()->setFrameSize({width, height});
    CMVisibleRect::setupVisibleRect(640, 960);
  }

  // Finger down and up on a point of the visible area, a frame each.
  void tapAt(whisk::Vec2 point) {
    auto& touches = whisk::Director::getInstance()->getTouchInput();
    touches.began(1, point);
    runFrames(1);
    touches.ended(1, point);
    runFrames(1);
  }
  void tap(whisk::Node* node) {
    ASSERT_NE(node, nullptr);
    tapAt(node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2}));
  }
  void pressBack() {
    whisk::EventKeyboard up(whisk::EventKeyboard::KeyCode::back, false);
    whisk::Director::getInstance()->getEventDispatcher()->dispatchEvent(&up);
    runFrames(1);
  }
  void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }
  size_t played(const std::string& path) const { return std::count(effects.begin(), effects.end(), path); }

  std::unique_ptr<whisk::SceneRenderer> renderer;
  std::vector<std::string> effects;
  std::vector<std::string> music;
};

}  // namespace frosting::test
