// Sound on the phone, on the real JVM: the game's audio engine plays through AndroidAudioBackend, which the
// library installs when it loads, into the stand-in AudioBridge (tests/jni/java/com/common/android/audio).
// Java reports a voice's end and the activity's pause and resume from threads of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "tests/jni/JniTestSupport.h"

namespace {

using Calls = std::vector<std::string>;
using whisk::AudioEngine;
using State = whisk::AudioEngine::EffectState;

// The class name in the slash form that JNI lookups take, not the dotted form of Java source.
constexpr const char* kBridge = "com/common/android/audio/AudioBridge";

// Shared by the audio tests. The engine here is the process-wide one that the library has wired to
// Java, not one made for the test, so each test has to end it.
class AudioTest : public jni_test::JniTest {
 protected:
  void TearDown() override {
    audio.end();  // while the JVM is there to hear it
    JniTest::TearDown();
  }
  // Reports a voice's end as Java would. Voice ids are unsigned in the engine while a Java int is
  // signed, hence the cast.
  void finish(unsigned voice) { callStatic(kBridge, "finish", "(I)V", static_cast<jint>(voice)); }
  // The name of the change is the Java method itself, "activityPaused" or "activityResumed".
  void activity(const char* change) { callStatic(kBridge, change, "()V"); }
  int linesContaining(const std::string& text) const {
    int count = 0;
    // Adds 1 for each line that holds the text, so a line that holds it twice still counts once.
    for (const std::string& line : logLines) count += line.find(text) != std::string::npos;
    return count;
  }
  // Builds the text the bridge records for a call on one voice, such as "AudioBridge.stopVoice 7".
  // Calls with more arguments append them to it.
  static std::string voice(const char* call, unsigned id) {
    return std::string("AudioBridge.") + call + " " + std::to_string(id);
  }

  AudioEngine& audio = AudioEngine::getInstance();
};

class JniBridgeAudio : public AudioTest {};

TEST_F(JniBridgeAudio, EffectsAndMusicReachTheJavaBridgeWithTheirSettings) {
  // Set before the play, so the voice must start at this volume: 0.5 times its own gain of 1.0
  // gives the 0.5 in the playVoice line below.
  audio.setEffectsVolume(0.5f);
  unsigned id = audio.playEffect("sound/general/ingredients_fly_in.mp3", false, 1.5f, -0.25f, 1.0f);
  EXPECT_EQ(audio.getEffectCacheBytes(), 176400u) << "the Java decoder's size counts in the cache budget";
  audio.pauseEffect(id);
  EXPECT_EQ(audio.getEffectState(id), State::paused);
  audio.resumeEffect(id);
  // Changed while the voice sounds, so it must reach Java as a setVoiceVolume call rather than
  // wait for the next play.
  audio.setEffectsVolume(0.25f);
  audio.stopEffect(id);
  audio.playBackgroundMusic("sound/bg/BG_MAKE.mp3");
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  audio.setBackgroundMusicVolume(0.75f);
  audio.stopBackgroundMusic();
  audio.playBackgroundMusic("sound/bg/BG_START.mp3", false);

  // playVoice lists the voice id, the handle of the loaded sound, looping, volume, pan and pitch.
  // Effects and music draw handles from one count: the effect is 1, the first track 2 and the
  // second 3. The first track is freed before the second is loaded.
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.setMusicVolume 1.0",
                                "AudioBridge.loadEffect sound/general/ingredients_fly_in.mp3",
                                "AudioBridge.playVoice " + std::to_string(id) + " 1 false 0.5 -0.25 1.5",
                                voice("pauseVoice", id),
                                voice("resumeVoice", id),
                                voice("setVoiceVolume", id) + " 0.25",
                                voice("stopVoice", id),
                                "AudioBridge.loadMusic sound/bg/BG_MAKE.mp3",
                                "AudioBridge.playMusic 2 true",
                                "AudioBridge.pauseMusic",
                                "AudioBridge.resumeMusic",
                                "AudioBridge.setMusicVolume 0.75",
                                "AudioBridge.stopMusic",
                                "AudioBridge.freeMusic 2",
                                "AudioBridge.loadMusic sound/bg/BG_START.mp3",
                                "AudioBridge.playMusic 3 false"}));
  EXPECT_TRUE(logLines.empty());
}

TEST_F(JniBridgeAudio, TheLibraryWiresTheEngineAsEveryHostDoesWithTheDirectorsFramesAsItsClock) {
  unsigned first = audio.playEffect("sound/general/ingredients_fly_in.mp3");
  unsigned twin = audio.playEffect("sound/general/ingredients_fly_in.mp3");
  // Ends the frame in which a second request for the same file is folded into the first. The next
  // request therefore gets a voice and an id of its own.
  runFrames(1);
  unsigned next = audio.playEffect("sound/general/ingredients_fly_in.mp3");
  EXPECT_EQ(twin, first) << "one file, one frame, one play";
  EXPECT_NE(next, first);
  Calls calls = takeCalls();
  // rfind with position 0 matches only at the start of the text. Three requests were made, but
  // only two may have become plays.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.rfind("AudioBridge.playVoice", 0) == 0; }),
            2);
}

TEST_F(JniBridgeAudio, AVoiceJavaReportsEndedFromItsOwnThreadIsEndedAfterTheNextFrame) {
  unsigned line = audio.playEffect("sound/Voice Over/start page.mp3");
  unsigned hum = audio.playEffect("sound/bake/oven_hum.mp3", true);
  unsigned stopped = audio.playEffect("sound/general/button_general.mp3");
  runFrames(1);
  EXPECT_EQ(audio.getEffectState(line), State::playing) << "nothing has ended yet";
  // Stopped by the game before Java reports its end, which makes the report below a late one.
  audio.stopEffect(stopped);
  finish(line);
  finish(stopped);  // late: the game stopped it first
  finish(line);     // twice
  // Reports from Java's thread take effect with the frame, so the states are read only after it.
  runFrames(1);
  EXPECT_EQ(audio.getEffectState(line), State::none);
  EXPECT_EQ(audio.getEffectState(hum), State::playing);
  takeCalls();
  // Used as a probe: the engine asks Java to pause only what it believes is sounding, so a voice
  // wrongly kept alive would show up as an extra call.
  audio.pauseAllEffects();
  EXPECT_EQ(takeCalls(), (Calls{voice("pauseVoice", hum)})) << "only the loop still sounds";
}

TEST_F(JniBridgeAudio, ARefusedSoundIsLoggedOnceAndTheGamePlaysOn) {
  // Three rounds with a frame between them, so that folding requests within one frame cannot be
  // what keeps the log to a single line.
  for (int i = 0; i < 3; ++i) {
    audio.playEffect("sound/missing/bite.mp3");
    audio.playBackgroundMusic("sound/bg/missing.mp3");
    runFrames(1);
  }
  // A different kind of failure: here the Java method throws instead of refusing. The exception
  // must be cleared and the next sound must still play.
  audio.playEffect("sound/throws/pop.mp3");
  unsigned click = audio.playEffect("sound/general/button_general.mp3");
  EXPECT_EQ(linesContaining("audio: cannot load effect 'sound/missing/bite.mp3'"), 1);
  EXPECT_EQ(linesContaining("no such asset: sound/missing/bite.mp3"), 1) << "the Java side's reason";
  EXPECT_EQ(linesContaining("audio: cannot load music 'sound/bg/missing.mp3'"), 1);
  EXPECT_EQ(linesContaining("from jni: JNI: AudioBridge.loadEffect threw; ignored"), 1);
  EXPECT_EQ(linesContaining("audio: cannot load effect 'sound/throws/pop.mp3' (sound/throws/pop.mp3): the Java "
                            "audio bridge threw"),
            1)
      << "not the reason of the refusal before";
  // The four are the missing effect with its reason on the same line, the missing track, the note
  // that Java threw, and the effect lost to that throw.
  EXPECT_EQ(logLines.size(), 4u);
  Calls calls = takeCalls();
  // Stops here on an empty list, since back() below needs at least one call.
  ASSERT_FALSE(calls.empty());
  // The sound gets handle 1, so the refused and throwing loads before it used up no handles.
  EXPECT_EQ(calls.back(), "AudioBridge.playVoice " + std::to_string(click) + " 1 false 1.0 0.0 1.0");
  EXPECT_EQ(audio.getEffectState(click), State::playing);
}

TEST_F(JniBridgeAudio, TheActivityPausePausesWhatSoundsAtOnceAndItsResumeBringsItBack) {
  audio.playBackgroundMusic("sound/bg/BG_MAKE.mp3");
  unsigned hum = audio.playEffect("sound/bake/oven_hum.mp3", true);
  unsigned held = audio.playEffect("sound/mix/mixer_loop.mp3", true);
  audio.pauseEffect(held);  // paused by the game: stays paused through the app's return
  takeCalls();

  activity("activityPaused");
  // Only the music and the hum are paused. The held loop was silent already and must not be paused
  // a second time.
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.pauseMusic", voice("pauseVoice", hum)})) << "without waiting for a frame";

  // Frames may still run before the surface stops: nothing asked now is heard until the app is back.
  unsigned cheer = audio.playEffect("sound/general/ingredients_fly_in.mp3");
  unsigned drip = audio.playEffect("sound/cream/drip_loop.mp3", true);
  // Both sounds are loaded in the background, but no playVoice may appear for either of them.
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.loadEffect sound/general/ingredients_fly_in.mp3",
                                "AudioBridge.loadEffect sound/cream/drip_loop.mp3"}));
  EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "held for the app's return, not stopped";
  runFrames(1);
  EXPECT_EQ(audio.getEffectState(cheer), State::none) << "a one-shot asked in the background is dropped";
  EXPECT_EQ(audio.getEffectState(drip), State::playing);

  activity("activityResumed");
  // What was sounding is resumed, while the drip, which never started, gets its first playVoice.
  // Its handle is 5 because the track, the hum, the held loop and the cheer were loaded before it.
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.resumeMusic", voice("resumeVoice", hum),
                                "AudioBridge.playVoice " + std::to_string(drip) + " 5 true 1.0 0.0 1.0"}));
  EXPECT_EQ(audio.getEffectState(held), State::paused);
  audio.resumeEffect(held);
  EXPECT_EQ(takeCalls(), (Calls{voice("resumeVoice", held)}));
  activity("activityResumed");  // told twice
  // Resuming again must not restart or resume anything, since the app is no longer paused.
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(JniBridgeAudio, MusicAskedInTheBackgroundStartsWhenTheAppComesBack) {
  activity("activityPaused");
  audio.playBackgroundMusic("sound/bg/BG_START.mp3");
  audio.pauseBackgroundMusic();  // the game's own pause on the way to the background
  // The track is loaded but not started. Two separate holds now keep it silent, the app's and the
  // game's, and both must be lifted before it may sound.
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.setMusicVolume 1.0", "AudioBridge.loadMusic sound/bg/BG_START.mp3"}));
  activity("activityResumed");
  EXPECT_TRUE(takeCalls().empty()) << "the game paused it";
  audio.resumeBackgroundMusic();
  // The track has never begun on the Java side, so lifting the last hold must send playMusic and
  // not resumeMusic. It loops because looping is the default.
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.playMusic 1 true"}));
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(JniBridgeAudio, PausesResumesEndsAndNewBridgesFromAnotherThreadWhileTheGamePlaysLeaveItConsistent) {
  // From here to stopStorm, Java sends its events from another thread while the loop below plays,
  // stops and runs frames.
  callStatic(kBridge, "startStorm", "(I)V", 100000);
  std::vector<unsigned> loops;
  for (int i = 0; i < 300; ++i) {
    audio.stopEffect(audio.playEffect("sound/general/button_general.mp3"));
    // Every tenth round starts a loop, 30 in all, and every twentieth stops the one just started.
    // That leaves the 15 at odd positions. A round divisible by 20 is also divisible by 10, so
    // back() has a loop to return.
    if (i % 10 == 0) loops.push_back(audio.playEffect("sound/bake/oven_hum.mp3", true));
    if (i % 20 == 0) audio.stopEffect(loops.back());
    runFrames(1);
  }
  callStatic(kBridge, "stopStorm", "()V");
  audio.update();  // the last new bridge, if not seen yet, starts the loops again now
  // Drops the calls made during the storm, whose number and order depend on the timing of the
  // threads.
  takeCalls();
  // The app has come back: every loop not stopped sounds, and nothing else does.
  audio.pauseAllEffects();
  Calls expected;
  // Starts at 1 and steps by 2 to pick the loops that were not stopped: 1, 3, 5 and so on up to
  // 29.
  for (size_t i = 1; i < loops.size(); i += 2) expected.push_back(voice("pauseVoice", loops[i]));
  Calls calls = takeCalls();
  std::sort(calls.begin(), calls.end());  // the engine pauses in no particular order
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(calls, expected);
}

TEST_F(JniBridgeAudio, ANewBridgeAfterTheActivityIsMadeAgainPlaysOnFromTheSameSounds) {
  audio.playBackgroundMusic("sound/bg/BG_MAKE.mp3");
  unsigned hum = audio.playEffect("sound/bake/oven_hum.mp3", true);
  unsigned click = audio.playEffect("sound/general/button_general.mp3");
  runFrames(1);
  activity("activityPaused");
  // A new bridge takes the place of the old one while the app is paused. It knows none of the
  // sounds loaded or the voices started before.
  callStatic(kBridge, "relaunch", "()V");
  takeCalls();

  activity("activityResumed");
  // Everything is loaded and played afresh rather than resumed, and the handles count from 1
  // again. The hum keeps the id the game holds, so the game need not know about the change.
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.loadMusic sound/bg/BG_MAKE.mp3", "AudioBridge.playMusic 1 true",
                                "AudioBridge.loadEffect sound/bake/oven_hum.mp3",
                                "AudioBridge.playVoice " + std::to_string(hum) + " 2 true 1.0 0.0 1.0"}))
      << "the music and the loop start again on the new bridge, the click is over";
  EXPECT_EQ(audio.getEffectState(click), State::none);
  EXPECT_EQ(audio.getEffectState(hum), State::playing);
  unsigned again = audio.playEffect("sound/general/button_general.mp3");
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.loadEffect sound/general/button_general.mp3",
                                "AudioBridge.playVoice " + std::to_string(again) + " 3 false 1.0 0.0 1.0"}))
      << "a sound the engine keeps is loaded again on the new bridge";
  EXPECT_EQ(linesContaining("JNI: a new AudioBridge registered"), 1);
}

TEST_F(JniBridgeAudio, ABridgeObjectWithoutTheMethodsLeavesTheGameSilent) {
  callStatic(kBridge, "registerBroken", "()V");
  EXPECT_EQ(linesContaining("from jni: JNI get Java method playVoice Failed!"), 1);
  EXPECT_EQ(linesContaining("from jni: JNI get Java method loadMusic Failed!"), 1);
  // Clears the lines logged at registration, so that the comparison below covers only what the
  // plays themselves log.
  logLines.clear();
  audio.playEffect("sound/general/button_general.mp3");
  audio.playBackgroundMusic("sound/bg/BG_START.mp3");
  runFrames(1);
  audio.playEffect("sound/general/button_general.mp3");
  // Three requests over two frames, effects and music alike, share this one line: the missing
  // output is reported once and not per sound.
  EXPECT_EQ(logLines, (std::vector<std::string>{
                          "audio: no sound output, playing silently: JNI: the registered AudioBridge lacks methods "
                          "(named when it registered)"}));
  EXPECT_TRUE(takeCalls().empty());
}

// The partial set of stand-ins has no AudioBridge at all.
class JniMissingAudio : public AudioTest {};

TEST_F(JniMissingAudio, WithoutTheAudioBridgeTheGamePlaysSilentlyWithOneLine) {
  EXPECT_EQ(bootLinesContaining("AudioBridge"), 0) << "nothing is asked of it until the first sound";
  // Even with no output a play hands back an id, and stopping it later must neither log nor call
  // Java.
  unsigned click = audio.playEffect("sound/general/button_general.mp3");
  audio.playBackgroundMusic("sound/bg/BG_START.mp3");
  runFrames(2);
  audio.playEffect("sound/general/button_general.mp3", true);
  audio.stopEffect(click);
  EXPECT_EQ(logLines, (std::vector<std::string>{
                          "audio: no sound output, playing silently: JNI: com.common.android.audio.AudioBridge has "
                          "not registered"}));
  // With no output the music reports not playing, although it was asked for and never stopped.
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_TRUE(takeCalls().empty());
}

}  // namespace
