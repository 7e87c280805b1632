/*
 * Drives the game's sound player and judges it by what reaches the audio engine beneath it. The
 * fixture sets an observer on the engine that turns each event into a line in asked, and the tests
 * compare those lines with the player's own state. Time passes only through runFrames, where 30
 * frames make half a second, so a delayed effect can be checked on the exact frame it is due.
 */
#include "game/app/SoundPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "tests/engine/support/EngineTest.h"
#include "tests/game/support/DummySoundOutput.h"

namespace {

const char* kindName(whisk::AudioEvent::Kind kind) {
  using Kind = whisk::AudioEvent::Kind;
  switch (kind) {
    case Kind::musicPlay: return "music-play";
    case Kind::musicPause: return "music-pause";
    case Kind::musicResume: return "music-resume";
    case Kind::musicStop: return "music-stop";
    case Kind::effectPlay: return "effect-play";
    case Kind::effectStop: return "effect-stop";
  }
  return "?";
}

// What the audio engine was asked to do, as "kind path" lines.
class SoundPlayerTest : public whisk::test::EngineTest {
 protected:
  void SetUp() override {
    SoundPlayer::getInstance();  // lives for the whole process, made before the leak count starts
    EngineTest::SetUp();
    game_test::playThroughDummySoundOutput();
    whisk::AudioEngine::getInstance().setObserver([this](const whisk::AudioEvent& e) {
      asked.push_back(std::string(kindName(e.kind)) + " " + e.path);
    });
  }
  void TearDown() override {
    // The observer captures this fixture, while the engine is reached through a shared instance,
    // so it has to be taken off before the fixture goes.
    whisk::AudioEngine::getInstance().setObserver(nullptr);
    EngineTest::TearDown();
  }
  std::vector<std::string> asked;
};

TEST_F(SoundPlayerTest, TheSameTrackIsNotRestartedAndANewOneReplacesIt) {
  SoundPlayer* player = SoundPlayer::getInstance();
  player->playBackGroundMusic("sound/bg/BG_START.mp3");
  player->playBackGroundMusic("sound/bg/BG_START.mp3");
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "music-play sound/bg/BG_START.mp3"), 1);
  player->playBackGroundMusic("sound/bg/BG_MAKE.mp3");
  EXPECT_EQ(player->getCurrentMusic(), "sound/bg/BG_MAKE.mp3");
  EXPECT_EQ(asked.back(), "music-play sound/bg/BG_MAKE.mp3");
  EXPECT_FLOAT_EQ(whisk::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.8f);
}

TEST_F(SoundPlayerTest, DelayedEffectsPlayInTurnAndNoneIsLost) {
  SoundPlayer* player = SoundPlayer::getInstance();
  player->playEffect("sound/first.mp3", 0.5f);
  runFrames(10);
  player->playEffect("sound/second.mp3", 0.5f);
  // The first effect is due at frame 30 and the second, asked for at frame 10, at frame 40. Here
  // 10 + 19 = 29 frames have passed, one short of the first.
  runFrames(19);
  EXPECT_TRUE(asked.empty()) << "nothing before half a second";
  runFrames(1);
  EXPECT_EQ(asked, (std::vector<std::string>{"effect-play sound/first.mp3"}));
  // The second effect still has ten frames to wait, so the first must not have taken it along or
  // overwritten it.
  EXPECT_EQ(player->pendingEffectCount(), 1u);
  runFrames(30);
  EXPECT_EQ(asked.back(), "effect-play sound/second.mp3");
  EXPECT_EQ(player->pendingEffectCount(), 0u);
}

}  // namespace
