// The audio engine's bookkeeping, played against a recording backend: ids, the decode cache, volumes,
// music state, missing files and what the observer hears.
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/audio/SilentBackend.h"
#include "tests/engine/audio/FakeAudioBackend.h"
#include "tests/engine/audio/LogCapture.h"

namespace whisk {
namespace {

using testing::FakeAudioBackend;
using testing::LogCapture;
using State = AudioEngine::EffectState;

// These strings double as lookup keys: the fixture lists them in `fake->files`, and tests read
// `effectLoads` and `musicLoads` under the same names. A name that is not in `files` counts as a
// missing sound, so a new one must be listed before a test plays it.
const std::string kDing = "sound/ding.mp3";
const std::string kHum = "sound/oven_hum.ogg";
const std::string kStartTune = "sound/bg/BG_START.mp3";
const std::string kMakeTune = "sound/bg/BG_MAKE.mp3";

// Gives each test a new engine on its own recording backend. Tests act through the engine's public
// calls, then check what reached `fake`. Sounds end only when a test says so, through
// `finishVoice` or `finishMusic`, so nothing depends on real time.
class AudioEngineTest : public ::testing::Test {
 protected:
  AudioEngineTest() {
    auto backend = std::make_unique<FakeAudioBackend>();
    // The raw pointer has to be taken before the move below, which leaves `backend` empty.
    fake = backend.get();
    fake->files = {kDing, kHum, kStartTune, kMakeTune};
    engine = std::make_unique<AudioEngine>(std::move(backend));
  }

  // Valid only while the engine keeps this backend: `setBackend` deletes it, and the pointer then
  // dangles.
  FakeAudioBackend* fake;  // owned by engine
  std::unique_ptr<AudioEngine> engine;
};

// The set drops duplicates, so six entries from six plays prove the ids differ. Zero must not be
// among them. The load counts stay at one per file however many voices share the decoded data.
TEST_F(AudioEngineTest, EveryPlayGetsItsOwnIdAndTheFileIsDecodedOnce) {
  std::set<unsigned> ids;
  for (int i = 0; i < 5; ++i) ids.insert(engine->playEffect(kDing));
  ids.insert(engine->playEffect(kHum, true));
  EXPECT_EQ(ids.size(), 6u);
  EXPECT_FALSE(ids.count(0));
  EXPECT_EQ(fake->voices.size(), 6u);
  EXPECT_EQ(fake->effectLoads[kDing], 1);
  EXPECT_EQ(fake->effectLoads[kHum], 1);
}

// Voices in the fake are addressed by the id the engine handed out, so `finishVoice(first)` ends
// exactly that play. The old id must answer `none` even while the same file sounds again under a
// new one.
TEST_F(AudioEngineTest, AnIdIsNotReusedAfterItsEffectEnds) {
  unsigned first = engine->playEffect(kDing);
  fake->finishVoice(first);
  unsigned second = engine->playEffect(kDing);
  EXPECT_NE(first, second);
  EXPECT_EQ(engine->getEffectState(first), State::none);
  EXPECT_EQ(engine->getEffectState(second), State::playing);
}

// The preload is the one decode here, and the play after it adds none. Unloading while the loop
// still sounds must end the voice as well as free the data, or the voice would be left without its
// samples.
TEST_F(AudioEngineTest, PreloadDecodesAheadAndUnloadStopsAndFrees) {
  EXPECT_TRUE(engine->preloadEffect(kDing));
  unsigned id = engine->playEffect(kDing, true);
  EXPECT_EQ(fake->effectLoads[kDing], 1);

  engine->unloadEffect(kDing);
  EXPECT_EQ(engine->getEffectState(id), State::none);
  EXPECT_TRUE(fake->voices.empty());
  EXPECT_TRUE(fake->effects.empty());

  engine->playEffect(kDing);
  EXPECT_EQ(fake->effectLoads[kDing], 2);  // unloaded, so decoded again
}

TEST_F(AudioEngineTest, AOneShotIsForgottenWhenItEndsWhileALoopKeepsPlaying) {
  unsigned ding = engine->playEffect(kDing);
  unsigned hum = engine->playEffect(kHum, true);
  EXPECT_FALSE(fake->voices.at(ding).loop);
  EXPECT_TRUE(fake->voices.at(hum).loop);

  fake->finishVoice(ding);
  EXPECT_EQ(engine->getEffectState(ding), State::none);
  EXPECT_EQ(engine->getEffectState(hum), State::playing);
}

// Both loops play the same file, so only the id can tell them apart; an engine that acted by path
// would pause or stop both.
TEST_F(AudioEngineTest, PauseResumeAndStopTouchOnlyTheirOwnId) {
  unsigned mixer = engine->playEffect(kHum, true);
  unsigned oven = engine->playEffect(kHum, true);

  engine->pauseEffect(mixer);
  EXPECT_TRUE(fake->voices.at(mixer).paused);
  EXPECT_FALSE(fake->voices.at(oven).paused);
  EXPECT_EQ(engine->getEffectState(mixer), State::paused);

  engine->resumeEffect(mixer);
  EXPECT_FALSE(fake->voices.at(mixer).paused);

  engine->stopEffect(oven);
  EXPECT_EQ(fake->voices.count(oven), 0u);
  EXPECT_EQ(engine->getEffectState(oven), State::none);
  EXPECT_EQ(engine->getEffectState(mixer), State::playing);
  engine->stopEffect(oven);  // stopping again is harmless
  EXPECT_EQ(fake->voices.size(), 1u);
}

// Two kinds of pause are kept apart: one asked for by id and one that covers everything.
// `resumeAll` undoes only the second kind.
TEST_F(AudioEngineTest, PauseAllHoldsMusicAndEffectsAndResumeAllLetsThemGo) {
  engine->playBackgroundMusic(kStartTune);
  unsigned hum = engine->playEffect(kHum, true);
  unsigned ding = engine->playEffect(kDing);

  engine->pauseAll();
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  EXPECT_TRUE(fake->musicPaused);
  EXPECT_TRUE(fake->voices.at(hum).paused && fake->voices.at(ding).paused);

  engine->resumeAll();
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());
  EXPECT_FALSE(fake->voices.at(hum).paused || fake->voices.at(ding).paused);

  // What the game paused itself before the app went away stays paused when it comes back.
  engine->pauseEffect(ding);
  // At this point the ding is held by its own id and the hum is sounding. The pair of calls must
  // therefore bring back the hum and leave the ding as it was.
  engine->pauseAll();
  engine->resumeAll();
  EXPECT_FALSE(fake->voices.at(hum).paused);
  EXPECT_TRUE(fake->voices.at(ding).paused);
  EXPECT_EQ(engine->getEffectState(ding), State::paused);
  engine->resumeEffect(ding);

  // Unlike `pauseAll`, the calls for all effects must not touch the music, which is checked after
  // the pause and again after the stop.
  engine->pauseAllEffects();
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());
  engine->resumeAllEffects();
  engine->stopAllEffects();
  EXPECT_TRUE(fake->voices.empty());
  EXPECT_EQ(engine->getEffectState(hum), State::none);
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());
}

// A failed play still returns a fresh, nonzero id, so game code can keep it and pause or stop it
// later without a special case. Those calls must not reach the voice that really sounds: the count
// stays at one and `before` keeps playing.
TEST_F(AudioEngineTest, AMissingFileLogsOneLineAndItsIdAnswersToNothing) {
  LogCapture log;
  unsigned before = engine->playEffect(kDing);
  unsigned id = engine->playEffect("sound/nothing_here.mp3", true);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, before);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("sound/nothing_here.mp3"), std::string::npos);

  engine->pauseEffect(id);
  engine->resumeEffect(id);
  engine->stopEffect(id);
  EXPECT_EQ(engine->getEffectState(id), State::none);
  EXPECT_EQ(fake->voices.size(), 1u);
  EXPECT_EQ(engine->getEffectState(before), State::playing);
  EXPECT_FALSE(engine->preloadEffect("sound/nothing_here.mp3"));
  EXPECT_EQ(log.lines.size(), 1u);  // refused again, not said again
}

// `deviceWorks` is cleared before the first request, so that request meets the failure. Three
// requests then give one open attempt and one log line: the failure is remembered, not tried again
// for every sound.
TEST_F(AudioEngineTest, WithoutADeviceTheGamePlaysOnSilentlyAfterOneLine) {
  fake->deviceWorks = false;
  LogCapture log;
  unsigned first = engine->playEffect(kDing);
  unsigned second = engine->playEffect(kDing);
  engine->playBackgroundMusic(kStartTune);
  EXPECT_NE(first, second);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(fake->opens, 1);
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

// A volume passed to a setter and the value the engine must hold afterwards, limited to the range
// 0 to 1.
struct VolumeCase {
  float requested;
  float kept;
};

class AudioEngineVolumeTest : public AudioEngineTest, public ::testing::WithParamInterface<VolumeCase> {};

// The track is already playing when the volume changes, so the new value has to be passed on to
// the backend at once and not wait for the next play. The getter returns the limited value, not
// the requested one.
TEST_P(AudioEngineVolumeTest, MusicVolumeIsClampedAndAppliedAtOnce) {
  engine->playBackgroundMusic(kStartTune);
  engine->setBackgroundMusicVolume(GetParam().requested);
  EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), GetParam().kept);
  EXPECT_FLOAT_EQ(fake->musicVolume, GetParam().kept);
}

// The hum starts with the default gain, so its voice volume equals the effects volume itself: a
// request of 0.3 gives 0.3, and 1.7 gives 1.
TEST_P(AudioEngineVolumeTest, EffectsVolumeIsClampedAndAppliedToSoundingEffects) {
  unsigned hum = engine->playEffect(kHum, true);
  engine->setEffectsVolume(GetParam().requested);
  EXPECT_FLOAT_EQ(engine->getEffectsVolume(), GetParam().kept);
  EXPECT_FLOAT_EQ(fake->voices.at(hum).settings.volume, GetParam().kept);
}

// Covers a value beyond each limit, both limits and one value in between. With two tests over five
// cases, ten tests run.
INSTANTIATE_TEST_SUITE_P(Volumes, AudioEngineVolumeTest,
                         ::testing::Values(VolumeCase{-0.5f, 0.0f}, VolumeCase{0.0f, 0.0f},
                                           VolumeCase{0.3f, 0.3f}, VolumeCase{1.0f, 1.0f},
                                           VolumeCase{1.7f, 1.0f}));

// After the loop flag, the arguments are pitch, pan and gain. A voice's volume is effects volume
// times gain, limited to 1: the soft play gets 0.8 × 0.5 = 0.4, while the loud one would get 0.8 ×
// 2 = 1.6 and is held at 1.
TEST_F(AudioEngineTest, GainScalesTheEffectsVolumeAndPanAndPitchReachTheBackend) {
  engine->setEffectsVolume(0.8f);
  unsigned soft = engine->playEffect(kDing, false, 1.5f, -0.25f, 0.5f);
  unsigned loud = engine->playEffect(kDing, false, 1.0f, 0.0f, 2.0f);
  const VoiceSettings& settings = fake->voices.at(soft).settings;
  EXPECT_FLOAT_EQ(settings.volume, 0.4f);
  EXPECT_FLOAT_EQ(settings.pan, -0.25f);
  EXPECT_FLOAT_EQ(settings.pitch, 1.5f);
  EXPECT_FLOAT_EQ(fake->voices.at(loud).settings.volume, 1.0f);  // never louder than full

  // The volume is worked out again from the play's own gain, 0.5 × 0.5 = 0.25, so that gain must
  // be kept for as long as the voice sounds.
  engine->setEffectsVolume(0.5f);
  EXPECT_FLOAT_EQ(fake->voices.at(soft).settings.volume, 0.25f);
}

// The volume is set before there is a track and must still apply when one starts. Playing the same
// tune after a stop takes the new loop flag but loads nothing; another tune replaces the loaded
// one, so at most one track is held here.
TEST_F(AudioEngineTest, ReplayingTheLoadedTrackReusesItAndSwitchingFreesTheOld) {
  engine->setBackgroundMusicVolume(0.8f);
  engine->playBackgroundMusic(kStartTune);
  EXPECT_TRUE(fake->musicLoop);
  EXPECT_FLOAT_EQ(fake->musicVolume, 0.8f);
  engine->stopBackgroundMusic();
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  EXPECT_EQ(fake->music.size(), 1u);  // stop keeps the track loaded
  engine->playBackgroundMusic(kStartTune, false);
  EXPECT_FALSE(fake->musicLoop);
  EXPECT_EQ(fake->musicLoads[kStartTune], 1);

  engine->playBackgroundMusic(kMakeTune);
  EXPECT_EQ(fake->musicLoads[kMakeTune], 1);
  ASSERT_EQ(fake->music.size(), 1u);
  EXPECT_EQ(fake->music.begin()->second, kMakeTune);
  EXPECT_EQ(fake->playingMusic, fake->music.begin()->first);
}

TEST_F(AudioEngineTest, MusicPauseHoldsUntilResumedAndAOneShotTrackEndsByItself) {
  engine->playBackgroundMusic(kStartTune, false);
  engine->pauseBackgroundMusic();
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  engine->playEffect(kDing);  // other sound does not wake the music
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  engine->resumeBackgroundMusic();
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());

  // Stands for the track reaching its end. No engine call is made in between, so the engine has to
  // notice by itself that the music is over.
  fake->finishMusic();
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

// The capture starts after the first tune, so it counts only the failed request. Asking for a
// missing track is not a no-op: the old one falls silent and is freed too.
TEST_F(AudioEngineTest, AMissingTrackLogsOneLineAndStopsTheOldOne) {
  engine->playBackgroundMusic(kStartTune);
  LogCapture log;
  engine->playBackgroundMusic("sound/bg/NOT_THERE.mp3");
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  EXPECT_TRUE(fake->music.empty());
}

TEST_F(AudioEngineTest, TheObserverHearsEveryRequestWithTheNameTheGameUsed) {
  std::vector<AudioEvent> events;
  engine->setObserver([&](const AudioEvent& event) { events.push_back(event); });
  // The backend is asked for resolved paths, so `files` must list those, while the events have to
  // carry the short name the game passed in.
  engine->setPathResolver([](const std::string& name) { return "/assets/" + name; });
  fake->files = {"/assets/" + kDing, "/assets/" + kStartTune};

  engine->playBackgroundMusic(kStartTune);
  unsigned ding = engine->playEffect(kDing, true);
  unsigned missing = engine->playEffect("sound/missing.mp3");
  engine->pauseAll();
  engine->pauseBackgroundMusic();  // already paused: nothing to report
  engine->resumeAll();
  engine->stopEffect(ding);
  engine->stopEffect(missing);
  engine->stopAllEffects();
  engine->stopBackgroundMusic();

  using Kind = AudioEvent::Kind;
  struct Expected {
    Kind kind;
    std::string path;
    bool loop;
    unsigned id;
  };
  // Requests are reported even when they do nothing, such as playing and stopping the missing
  // file. `stopAllEffects` gives a single event with id 0, and `pauseAll` and `resumeAll` report
  // only the music, although the ding is held and released as well.
  const std::vector<Expected> expected = {
      {Kind::musicPlay, kStartTune, true, 0}, {Kind::effectPlay, kDing, true, ding},
      {Kind::effectPlay, "sound/missing.mp3", false, missing}, {Kind::musicPause, "", false, 0},
      {Kind::musicResume, "", false, 0}, {Kind::effectStop, "", false, ding},
      {Kind::effectStop, "", false, missing}, {Kind::effectStop, "", false, 0},
      {Kind::musicStop, "", false, 0},
  };
  // An assert, not an expect: with fewer events than expected, the loop below would read past the
  // end of the vector.
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // Adds the index to any failure message, which otherwise would not say which event differed.
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].kind, expected[i].kind);
    EXPECT_EQ(events[i].path, expected[i].path);
    EXPECT_EQ(events[i].loop, expected[i].loop);
    EXPECT_EQ(events[i].id, expected[i].id);
  }
}

// With a frame clock set, a second one-shot of the same file in the same frame returns the first
// play's id and starts no voice. Four requests here leave three voices: one ding and two hums.
TEST_F(AudioEngineTest, AOneShotStartedTwiceInOneFrameSoundsOnce) {
  std::uint64_t frame = 7;
  // The clock reads the local variable by reference, so the test moves to the next frame just by
  // raising `frame`.
  engine->setFrameClock([&frame] { return frame; });
  std::vector<AudioEvent> events;
  engine->setObserver([&](const AudioEvent& event) { events.push_back(event); });
  engine->setPathResolver([](const std::string& name) { return "/assets/" + name; });
  fake->files = {"/assets/" + kDing, "/assets/" + kHum};

  unsigned first = engine->playEffect(kDing);
  unsigned twin = engine->playEffect(kDing);
  unsigned loopA = engine->playEffect(kHum, true);
  unsigned loopB = engine->playEffect(kHum, true);  // loops are stopped by id: each keeps its own
  EXPECT_EQ(twin, first);
  EXPECT_NE(loopA, loopB);
  EXPECT_EQ(fake->voices.size(), 3u);
  // The observer still hears both requests, the second with the id it was given.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].path, kDing);
  EXPECT_EQ(events[1].id, first);

  ++frame;  // the next frame plays it again, over the first
  unsigned next = engine->playEffect(kDing);
  EXPECT_NE(next, first);
  EXPECT_EQ(fake->voices.size(), 4u);

  // A play that already ended is no twin, even within the frame.
  fake->finishVoice(next);
  unsigned after = engine->playEffect(kDing);
  EXPECT_NE(after, next);
  EXPECT_EQ(engine->getEffectState(after), State::playing);

  // Without a clock, every play sounds.
  engine->setFrameClock(nullptr);
  // Both plays fall in the same frame by the test's own counter, and still get different ids once
  // the clock is removed.
  EXPECT_NE(engine->playEffect(kDing), engine->playEffect(kDing));
}

// An effect's reduction is decided when it starts: the ding before the line keeps 0.8, and the
// same ding during it gets 0.8 × `kUnderVoiceGain`. That factor then belongs to the play, so a
// change of effects volume scales it along with the gain.
TEST_F(AudioEngineTest, EffectsStartingWhileALineIsSpokenPlayUnderIt) {
  const std::string line = "sound/Voice Over/oven.mp3";
  fake->files.insert(line);
  engine->setVoiceMatcher([](const std::string& path) { return path.find("Voice Over/") != std::string::npos; });
  unsigned before = engine->playEffect(kDing, false, 1.0f, 0.0f, 0.8f);
  unsigned spoken = engine->playEffect(line);
  unsigned under = engine->playEffect(kDing, false, 1.0f, 0.0f, 0.8f);
  unsigned secondLine = engine->playEffect(line);  // a line is never lowered
  EXPECT_FLOAT_EQ(fake->voices.at(before).settings.volume, 0.8f);  // already sounding: unchanged
  EXPECT_FLOAT_EQ(fake->voices.at(spoken).settings.volume, 1.0f);
  EXPECT_FLOAT_EQ(fake->voices.at(under).settings.volume, 0.8f * AudioEngine::kUnderVoiceGain);
  EXPECT_FLOAT_EQ(fake->voices.at(secondLine).settings.volume, 1.0f);
  // The lowered play stays lowered when the effects volume changes.
  engine->setEffectsVolume(0.5f);
  EXPECT_FLOAT_EQ(fake->voices.at(under).settings.volume, 0.5f * 0.8f * AudioEngine::kUnderVoiceGain);
  // Back to full, so that the checks below can expect exactly 1 for an effect that is not lowered.
  engine->setEffectsVolume(1.0f);

  // A paused line lowers nothing; once both lines have ended, effects play at their own volume again.
  engine->pauseEffect(spoken);
  engine->pauseEffect(secondLine);
  EXPECT_FLOAT_EQ(fake->voices.at(engine->playEffect(kHum, true)).settings.volume, 1.0f);
  engine->resumeEffect(spoken);
  engine->resumeEffect(secondLine);
  fake->finishVoice(spoken);
  fake->finishVoice(secondLine);
  EXPECT_FLOAT_EQ(fake->voices.at(engine->playEffect(kDing)).settings.volume, 1.0f);
}

// The resolver drops everything up to the first slash, so "a/ding.mp3" and "b/ding.mp3" both
// become "ding.mp3". A cache keyed by the requested name would decode that file twice.
TEST_F(AudioEngineTest, TheCacheIsKeyedByTheResolvedFile) {
  engine->setPathResolver([](const std::string& name) { return name.substr(name.find('/') + 1); });
  fake->files = {"ding.mp3"};
  engine->playEffect("a/ding.mp3");
  engine->playEffect("b/ding.mp3");
  EXPECT_EQ(fake->effectLoads["ding.mp3"], 1);
}

// The music volume carries over to the new backend, but the sounds do not: the tune is not
// restarted and the old loop is gone. Ids go on counting up, so an id from before the change
// cannot match a later sound.
TEST_F(AudioEngineTest, ANewBackendTakesOverWithFreshDataAndIdsKeepCounting) {
  engine->setBackgroundMusicVolume(0.6f);
  engine->playBackgroundMusic(kStartTune);
  unsigned old = engine->playEffect(kHum, true);

  auto next = std::make_unique<FakeAudioBackend>();
  FakeAudioBackend* second = next.get();
  // Has to come before `setBackend`, which deletes the backend `fake` points to. From then on only
  // `second` may be used.
  second->files = fake->files;
  engine->setBackend(std::move(next));  // closes and deletes the first backend

  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  EXPECT_EQ(engine->getEffectState(old), State::none);
  unsigned fresh = engine->playEffect(kHum, true);
  EXPECT_GT(fresh, old);
  EXPECT_EQ(second->opens, 1);
  EXPECT_EQ(second->effectLoads[kHum], 1);
  EXPECT_FLOAT_EQ(second->musicVolume, 0.6f);
}

// `end` closes the backend but does not delete it, so `fake` can still be read afterwards. Decoded
// data does not survive, which is why the hum is loaded a second time.
TEST_F(AudioEngineTest, EndFreesEverythingAndTheNextSoundReopens) {
  engine->playBackgroundMusic(kStartTune);
  engine->playEffect(kHum, true);
  engine->end();
  EXPECT_EQ(fake->closes, 1);
  EXPECT_TRUE(fake->effects.empty() && fake->music.empty() && fake->voices.empty());

  engine->playEffect(kHum);
  EXPECT_EQ(fake->opens, 2);
  EXPECT_EQ(fake->effectLoads[kHum], 2);
}

// The engine links no sound library: until a host installs a backend it is silent, says so once, and the
// game's calls still get ids, as on a machine without a sound card.
// The decoded-effect budget: three effects of 1 MB each under a 2 MB budget.
class AudioEngineCacheBudgetTest : public AudioEngineTest {
 protected:
  static constexpr std::size_t kMegabyte = std::size_t(1) << 20;
  const std::string kPop = "sound/pop.mp3";
  const std::string kWhoosh = "sound/whoosh.mp3";
  // The base constructor has already run, so `fake` and `engine` exist here, and so do the two
  // strings declared above. Each effect counts as 1 MB, which leaves room for two of the three.
  AudioEngineCacheBudgetTest() {
    fake->files.insert({kPop, kWhoosh});
    fake->decodedBytes = {{kDing, kMegabyte}, {kPop, kMegabyte}, {kWhoosh, kMegabyte}};
    engine->setEffectCacheBudget(2 * kMegabyte);
  }
  // Asks the backend what it still holds, not the engine's own count, so it shows whether data was
  // really freed.
  bool decoded(const std::string& path) const {
    return std::any_of(fake->effects.begin(), fake->effects.end(), [&](const auto& e) { return e.second == path; });
  }
};

// Each play is ended at once, so all the data is free to go. The ding was decoded first but played
// again after the pop, so when the whoosh brings the total to 3 MB it is the pop that must leave.
TEST_F(AudioEngineCacheBudgetTest, PastTheBudgetTheEffectHeardLongestAgoIsFreedAndDecodedAgainWhenPlayed) {
  fake->finishVoice(engine->playEffect(kDing));
  fake->finishVoice(engine->playEffect(kPop));
  fake->finishVoice(engine->playEffect(kDing));  // the ding is now the more recent of the two
  fake->finishVoice(engine->playEffect(kWhoosh));
  EXPECT_FALSE(decoded(kPop));
  EXPECT_TRUE(decoded(kDing) && decoded(kWhoosh));
  EXPECT_EQ(engine->getEffectCacheBytes(), 2 * kMegabyte);

  unsigned pop = engine->playEffect(kPop);
  EXPECT_EQ(engine->getEffectState(pop), State::playing);
  EXPECT_EQ(fake->effectLoads[kPop], 2);
  EXPECT_EQ(fake->effectLoads[kDing], 1);
}

// The budget gives way to sounds in use: with a loop, a paused play and a new effect, 3 MB are
// held against a limit of 2. A paused play counts as in use, so it can resume without a second
// decode.
TEST_F(AudioEngineCacheBudgetTest, WhatSoundsOrIsPausedIsNeverFreedAndGoesOnceItHasEnded) {
  unsigned loop = engine->playEffect(kDing, true);
  unsigned paused = engine->playEffect(kPop);
  engine->pauseEffect(paused);
  unsigned whoosh = engine->playEffect(kWhoosh);  // 3 MB held, all of it in use
  for (unsigned id : {loop, paused, whoosh}) EXPECT_NE(engine->getEffectState(id), State::none);
  EXPECT_EQ(engine->getEffectCacheBytes(), 3 * kMegabyte);

  fake->finishVoice(whoosh);
  // Ending a voice makes its data free to go, and this call brings the cache back to size: without
  // the whoosh, 3 MB become 2.
  engine->update();  // the whoosh has ended: the cache is within its budget again
  EXPECT_FALSE(decoded(kWhoosh));
  EXPECT_TRUE(decoded(kDing) && decoded(kPop));
  engine->resumeEffect(paused);
  EXPECT_EQ(engine->getEffectState(paused), State::playing);
  EXPECT_EQ(fake->effectLoads[kPop], 1);
}

TEST_F(AudioEngineCacheBudgetTest, ABudgetOfNothingKeepsOnlyWhatSoundsAndUnloadKeepsTheCountRight) {
  engine->setEffectCacheBudget(0);
  unsigned ding = engine->playEffect(kDing);
  EXPECT_TRUE(decoded(kDing));  // sounding
  fake->finishVoice(ding);
  engine->update();
  EXPECT_TRUE(fake->effects.empty());
  EXPECT_EQ(engine->getEffectCacheBytes(), 0u);

  // Raised before the preloads, because nothing sounds now and a budget of zero would leave them
  // no room. Two effects of 1 MB less the unloaded ding must count as 1 MB.
  engine->setEffectCacheBudget(8 * kMegabyte);
  engine->preloadEffect(kDing);
  engine->preloadEffect(kPop);
  engine->unloadEffect(kDing);
  EXPECT_EQ(engine->getEffectCacheBytes(), kMegabyte);
  engine->end();
  EXPECT_EQ(engine->getEffectCacheBytes(), 0u);
}

// Uses its own engine instead of the fixture, because it has to start on the `SilentBackend`. Two
// effects and a tune are requested, yet one line is logged, and the effects still get separate
// nonzero ids.
TEST(AudioEngineWithoutAHostTest, IsSilentAfterOneLineAndAHostBackendTakesOver) {
  AudioEngine engine(std::make_unique<SilentBackend>());
  LogCapture log;
  unsigned first = engine.playEffect("ding.wav");
  unsigned second = engine.playEffect("ding.wav");
  engine.playBackgroundMusic("tune.ogg");
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_FALSE(engine.isBackgroundMusicPlaying());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no sound backend installed"), std::string::npos) << log.lines[0];

  auto installed = std::make_unique<FakeAudioBackend>();
  FakeAudioBackend* fake = installed.get();
  fake->files = {"tune.ogg"};
  // The earlier silence must not stick to the engine: the new backend is opened and plays the tune
  // that was refused before. `fake` stays valid after the move because the engine now owns the
  // object.
  engine.setBackend(std::move(installed));
  engine.playBackgroundMusic("tune.ogg");
  EXPECT_TRUE(engine.isBackgroundMusicPlaying()) << "the host's backend plays what the silent one could not";
  EXPECT_EQ(fake->opens, 1);
}

}  // namespace
}  // namespace whisk
