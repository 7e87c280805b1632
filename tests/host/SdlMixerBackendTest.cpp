// The audio engine on the real SDL_mixer backend with SDL's dummy output, which mixes in real time with
// no sound card. Waits poll until a condition holds, bounded by a generous limit, and never assert speed.
// The checks read SDL_mixer's own state (channel volume, music position) to see what reached the mixer.
#include "engine/host/sdl/SdlMixerBackend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "tests/engine/audio/LogCapture.h"

namespace whisk {
namespace {

using State = AudioEngine::EffectState;
using namespace std::chrono_literals;
using testing::LogCapture;

// WHISK_TEST_DATA_DIR comes from the build. The trailing slash matters, because the path resolver
// below joins this to the bare file name with nothing between them.
const std::string kDataDir = std::string(WHISK_TEST_DATA_DIR) + "/audio/";
const std::string kTone = "tone.wav";  // 0.1 s each
const std::string kOggTone = "tone.ogg";
const std::string kMp3Tone = "tone.mp3";

// Polls `condition` until it holds or `limit` of real time has passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
  // The steady clock is used so that a change of the system's time can neither cut the wait short
  // nor stretch it.
  auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is asked before the clock, so one that already holds returns without a sleep. It
  // runs again each round, so it may also do work, such as calling update().
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// The channels the mixer is sounding right now, paused ones included.
std::vector<int> busyChannels() {
  std::vector<int> busy;
  // Mix_AllocateChannels(-1) only reports the current number of channels. Asking it here rather
  // than assuming a fixed count lets channels the backend has added be seen too.
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
    if (Mix_Playing(channel)) busy.push_back(channel);
  }
  return busy;
}

// Each test gets its own engine and backend, owned through the unique_ptr and destroyed with the
// fixture, so no sound carries over into the next test.
class SdlMixerBackendTest : public ::testing::Test {
 protected:
  SdlMixerBackendTest() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // before the device opens
    engine = std::make_unique<AudioEngine>(std::make_unique<SdlMixerBackend>());
    // Tests can name files without a folder. The resolver belongs to this engine alone, so a
    // second engine made by a test needs the full path.
    engine->setPathResolver([](const std::string& name) { return kDataDir + name; });
  }

  std::unique_ptr<AudioEngine> engine;
};

// Adds a file name as parameter to the same fixture, so each format is tried on a fresh engine.
class SdlMixerFormatTest : public SdlMixerBackendTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SdlMixerFormatTest, DecodesAsAnEffectAndStreamsAsMusic) {
  LogCapture log;
  EXPECT_TRUE(engine->preloadEffect(GetParam()));
  // Looped, because a 0.1 s tone played once could be over before its state is read.
  unsigned id = engine->playEffect(GetParam(), true);
  EXPECT_EQ(engine->getEffectState(id), State::playing);
  engine->playBackgroundMusic(GetParam());
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());
  // The message is built only when the check fails, and then there is a first line to show, so
  // front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

INSTANTIATE_TEST_SUITE_P(Formats, SdlMixerFormatTest, ::testing::Values(kTone, kOggTone, kMp3Tone));

TEST_F(SdlMixerBackendTest, MissingAndUndecodableFilesLogOneLineEach) {
  for (const std::string name : {"nothing_here.wav", "broken.ogg"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    unsigned id = engine->playEffect(name);
    // A play that fails still gets a nonzero id. Its state is none from the start, and stopping it
    // below must add no line of its own.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(engine->getEffectState(id), State::none);
    engine->stopEffect(id);
    EXPECT_EQ(log.lines.size(), 1u);
    engine->playBackgroundMusic(name);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // Effect and music report separately, even for the same file: one line after the effect, a
    // second after the music.
    EXPECT_EQ(log.lines.size(), 2u);
  }
  EXPECT_TRUE(busyChannels().empty());
}

TEST_F(SdlMixerBackendTest, AOneShotEndsByItselfWhileALoopKeepsPlaying) {
  unsigned hum = engine->playEffect(kTone, true);
  unsigned ding = engine->playEffect(kTone);
  EXPECT_NE(hum, ding);
  // This wait never calls update(), so asking for the state must be enough to notice that the tone
  // has ended.
  ASSERT_TRUE(waitUntil([&] { return engine->getEffectState(ding) == State::none; }));
  EXPECT_EQ(engine->getEffectState(hum), State::playing);
  EXPECT_EQ(busyChannels().size(), 1u);

  engine->stopEffect(hum);
  EXPECT_EQ(engine->getEffectState(hum), State::none);
  EXPECT_TRUE(busyChannels().empty());
}

TEST_F(SdlMixerBackendTest, AnEffectsDecodedSizeIsKnownAndABudgetOfNothingFreesItOnceItHasEnded) {
  // Set before the play, so the sound is over budget as soon as it is decoded. It must still stay
  // in the cache while it is heard.
  engine->setEffectCacheBudget(0);
  unsigned tone = engine->playEffect(kMp3Tone);
  // 0.1 s in the mixer's format (44.1 kHz, two channels of 4-byte floats), give or take the decoder's padding.
  constexpr double kTenthOfASecond = 0.1 * 44100 * 2 * 4;
  // The exact size would be 0.1 * 44100 * 2 * 4 = 35280 bytes, so the two limits accept anything
  // between 28224 and 52920.
  EXPECT_GT(double(engine->getEffectCacheBytes()), 0.8 * kTenthOfASecond);
  EXPECT_LT(double(engine->getEffectCacheBytes()), 1.5 * kTenthOfASecond);
  // update() runs in each round, so the engine has had its turn after the end before the cache
  // size is read.
  ASSERT_TRUE(waitUntil([&] {
    engine->update();
    return engine->getEffectState(tone) == State::none;
  }));
  EXPECT_EQ(engine->getEffectCacheBytes(), 0u) << "freed once it had been heard";
  unsigned again = engine->playEffect(kMp3Tone);
  EXPECT_EQ(engine->getEffectState(again), State::playing) << "decoded again for the next play";
}

TEST_F(SdlMixerBackendTest, ChannelsAreAddedWhenEveryOneIsBusy) {
  std::set<unsigned> ids;
  // Forty is well past the eight channels SDL_mixer starts with. The plays loop so that none frees
  // its channel during the count, and the set would shrink if two plays shared an id.
  for (int i = 0; i < 40; ++i) ids.insert(engine->playEffect(kTone, true));
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_EQ(busyChannels().size(), 40u);
  for (unsigned id : ids) EXPECT_EQ(engine->getEffectState(id), State::playing);
  engine->stopAllEffects();
  EXPECT_TRUE(busyChannels().empty());
}

TEST_F(SdlMixerBackendTest, AReusedChannelBelongsToTheNewPlayOnly) {
  unsigned first = engine->playEffect(kTone);
  ASSERT_TRUE(waitUntil([&] { return engine->getEffectState(first) == State::none; }));
  // The next play takes the freed channel; the earlier end must not be credited to it.
  unsigned second = engine->playEffect(kTone, true);
  // Gives the engine a chance to handle an end still pending from the first play, which must not
  // end the second.
  engine->update();
  EXPECT_EQ(engine->getEffectState(second), State::playing);
  // The first id is out of date by now. Stopping it must do nothing, even though its old channel
  // is sounding again.
  engine->stopEffect(first);
  EXPECT_EQ(engine->getEffectState(second), State::playing);
  EXPECT_EQ(busyChannels().size(), 1u);
}

TEST_F(SdlMixerBackendTest, StopByIdLeavesTheOthersPlaying) {
  unsigned mixer = engine->playEffect(kTone, true);
  unsigned oven = engine->playEffect(kOggTone, true);
  engine->stopEffect(mixer);
  EXPECT_EQ(engine->getEffectState(mixer), State::none);
  EXPECT_EQ(engine->getEffectState(oven), State::playing);
  // An ASSERT, because the next line reads element 0. That line is needed as well: busyChannels()
  // counts paused channels, so the size alone would not show that the other sound goes on.
  ASSERT_EQ(busyChannels().size(), 1u);
  EXPECT_EQ(Mix_Paused(busyChannels()[0]), 0);
}

TEST_F(SdlMixerBackendTest, APausedEffectHoldsUntilResumedThenEnds) {
  unsigned ding = engine->playEffect(kTone);
  engine->pauseEffect(ding);
  std::this_thread::sleep_for(300ms);  // three times the tone: it would have ended if it were playing
  EXPECT_EQ(engine->getEffectState(ding), State::paused);
  engine->resumeEffect(ding);
  EXPECT_EQ(engine->getEffectState(ding), State::playing);
  EXPECT_TRUE(waitUntil([&] { return engine->getEffectState(ding) == State::none; }));
}

TEST_F(SdlMixerBackendTest, MusicPauseHoldsItsPlaceAndAOneShotTrackEnds) {
  engine->playBackgroundMusic(kOggTone, false);
  // Waits until the position has moved, so that the pause has a place other than the start to
  // hold.
  ASSERT_TRUE(waitUntil([] { return Mix_GetMusicPosition(nullptr) > 0.0; }));
  engine->pauseBackgroundMusic();
  double heldAt = Mix_GetMusicPosition(nullptr);
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  // Compared for equality over a pause three times as long as the track: a held position must not
  // creep at all.
  EXPECT_DOUBLE_EQ(Mix_GetMusicPosition(nullptr), heldAt);

  engine->resumeBackgroundMusic();
  // Paused music also reports not playing, so this must be true first. Otherwise the wait below
  // would pass at once without the track having ended.
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());
  EXPECT_TRUE(waitUntil([&] { return !engine->isBackgroundMusicPlaying(); }));
}

TEST_F(SdlMixerBackendTest, ATrackStartedWhileTheMusicIsPausedPlays) {
  for (const auto& next : {kOggTone, kMp3Tone}) {  // the same track again, then another
    SCOPED_TRACE(next);
    engine->playBackgroundMusic(kOggTone);
    engine->pauseBackgroundMusic();
    engine->playBackgroundMusic(next);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    // Asks the mixer as well, since the engine's own answer would not show that sound is moving.
    EXPECT_TRUE(waitUntil([] { return Mix_GetMusicPosition(nullptr) > 0.0; }));
  }
}

TEST_F(SdlMixerBackendTest, ALoopingTrackKeepsPlayingPastItsLength) {
  engine->playBackgroundMusic(kMp3Tone, true);
  // Three times the length of the track, so one played only once would be over by now.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());
}

TEST_F(SdlMixerBackendTest, VolumesReachTheMixerScaledForMusic) {
  engine->playBackgroundMusic(kOggTone);
  engine->setBackgroundMusicVolume(0.8f);
  // An argument of -1 reads the volume without changing it. The expected value is 0.8 of the
  // scaled maximum, rounded to the mixer's whole steps.
  EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.8f * SdlMixerBackend::kMusicScale * MIX_MAX_VOLUME));
  engine->setBackgroundMusicVolume(4.0f);
  // 4.0 is held to 1.0 before scaling, so the music tops out at kMusicScale of the mixer's
  // maximum.
  EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(SdlMixerBackend::kMusicScale * MIX_MAX_VOLUME));

  engine->setEffectsVolume(0.5f);
  engine->playEffect(kTone, true, 1.0f, 0.0f, 0.5f);
  ASSERT_EQ(busyChannels().size(), 1u);
  int channel = busyChannels()[0];
  // The volume for all effects and the play's own gain multiply: 0.5 * 0.5 = 0.25, which is 32 of
  // 128.
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
  // Changes a channel that is already sounding. The value has to be raised to 0 first, since
  // Mix_Volume takes a negative number as a question and would leave the channel at 32.
  engine->setEffectsVolume(-1.0f);
  EXPECT_EQ(Mix_Volume(channel, -1), 0);
}

TEST_F(SdlMixerBackendTest, TheDeviceCanBeClosedAndOpenedAgain) {
  engine->playEffect(kTone, true);
  engine->end();
  // Mix_QuerySpec returns how many times the device has been opened, so 0 means closed. The play
  // that follows must open it again by itself, with the resolver set earlier still in place.
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);  // closed
  unsigned id = engine->playEffect(kTone, true);
  EXPECT_EQ(engine->getEffectState(id), State::playing);
}

TEST_F(SdlMixerBackendTest, OnlyOneBackendHoldsTheMixer) {
  // This play opens the mixer for the fixture's engine, which stays alive to the end of the test,
  // so the second backend finds it taken.
  engine->playEffect(kTone);
  LogCapture log;
  AudioEngine second(std::make_unique<SdlMixerBackend>());
  unsigned id = second.playEffect(kDataDir + kTone);
  EXPECT_EQ(second.getEffectState(id), State::none);
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace whisk
