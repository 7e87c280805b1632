// AndroidAudioBackend: the audio engine's backend on the phone. The Java side decodes and plays (its
// AudioBridge object, e.g. MediaPlayer for the music and SoundPool for the effects); this side keeps the
// engine's handles and voices and calls that object's methods through JNI. The object registers itself with
// the static native AudioBridge.nativeInit(Object): a global reference is kept and its method identifiers
// are looked up once, a missing one logged with tag "from jni". Until a complete object has registered the
// device does not open, so the engine logs one line and the game plays silently.
// Java reports a voice that ended by itself with AudioBridge.nativeVoiceFinished(int), from any thread: the
// voice is queued under a lock of its own and handed to the engine in collectFinishedVoices, on the UI
// thread. A stopped voice is never reported, even when Java's report of it comes late.
// The activity's pause and resume (AudioBridge.nativeOnPause / nativeOnResume, any thread) suspend and
// resume everything sounding at once, without waiting for a frame (the frame loop stops with the surface):
// what the game itself paused stays paused, one-shot effects asked while suspended are dropped (reported
// finished) rather than heard out of place later, and music and loops asked then start on the resume.
// The engine's handles are this side's own, each remembering its asset path: when a new AudioBridge registers
// (the activity made again while the process lived on) the sounds are loaded again on it as they are next
// played, and the music and loops that were sounding start again on it; one-shots that were sounding end.
// Depends on: AudioBackend, JniEnvironment, JniLog. Does not: decode, mix, or read any file itself; the
// paths it hands over are data (the Java side opens them inside the app's assets).
#pragma once

#include <jni.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

class AndroidAudioBackend final : public whisk::AudioBackend {
 public:
  AndroidAudioBackend();
  ~AndroidAudioBackend() override;
  AndroidAudioBackend(const AndroidAudioBackend&) = delete;
  AndroidAudioBackend& operator=(const AndroidAudioBackend&) = delete;

  // --- from Java (the entry points), on any thread
  // nativeInit(Object): a later registration replaces the object (what sounded is started again on it).
  static void registerBridge(JNIEnv* env, jobject object);
  static void voiceFinished(int voice);
  static void appPaused();
  static void appResumed();

  // --- AudioBackend (UI thread)
  bool openDevice(std::string& error) override;
  void closeDevice() override;

  whisk::MusicHandle loadMusic(const std::string& path, std::string& error) override;
  void freeMusic(whisk::MusicHandle music) override;
  bool playMusic(whisk::MusicHandle music, bool loop, std::string& error) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;

  whisk::EffectHandle loadEffect(const std::string& path, std::string& error) override;
  void freeEffect(whisk::EffectHandle effect) override;
  std::size_t effectBytes(whisk::EffectHandle effect) const override;
  bool playVoice(whisk::VoiceId voice, whisk::EffectHandle effect, bool loop, const whisk::VoiceSettings& settings,
                 std::string& error) override;
  void pauseVoice(whisk::VoiceId voice) override;
  void resumeVoice(whisk::VoiceId voice) override;
  void stopVoice(whisk::VoiceId voice) override;
  void setVoiceVolume(whisk::VoiceId voice, float volume) override;
  void collectFinishedVoices(std::vector<whisk::VoiceId>& finished) override;

 private:
  struct Voice {
    whisk::EffectHandle effect;
    bool loop;
    whisk::VoiceSettings settings;
    bool pausedByGame = false;
    bool waiting = false;  // a loop Java has not started yet (asked while suspended, or a new bridge)
    bool dropped = false;  // a one-shot asked while suspended (or a start that failed): reported as ended
  };
  enum class Music { stopped, playing, paused };
  // A loaded track or effect: its path, and Java's handle on the current bridge (0: not loaded there yet).
  struct Sound {
    std::string path;
    std::uint32_t java = 0;
    std::size_t bytes = 0;
  };
  enum class Kind { music, effect };

  static void appPausedOrResumed(bool paused);

  // All with mutex_ held.
  std::unique_lock<std::mutex> lockSynced();
  // After a new registration: Java's handles and players are gone; what sounded waits to start again.
  // True when that happened.
  bool forgetReplacedBridge();
  void sync();  // forgetReplacedBridge, then (unless suspended) bringBack
  void suspend();
  void resume();
  void bringBack();  // the music and every voice not paused by the game, sounding again
  std::uint32_t newHandle(Kind kind, const std::string& path, std::string& error);
  std::uint32_t javaHandle(Kind kind, std::uint32_t handle, std::string& error);
  bool startVoice(whisk::VoiceId voice, const Voice& state, std::string& error);
  bool startMusic(std::string& error);
  // Sounds again what was held (resumed) or starts what was waiting (played).
  void continueMusic();
  void continueVoice(whisk::VoiceId voice, Voice& state);
  std::string lastJavaError(const char* fallback) const;

  mutable std::mutex mutex_;  // the engine's calls (UI thread) and the activity's pause and resume
  bool open_ = false;
  bool suspended_ = false;
  std::uint64_t bridge_ = 0;  // the registration the Java handles belong to
  std::uint32_t lastHandle_ = 0;
  std::unordered_map<std::uint32_t, Sound> music_;    // loaded tracks, by the engine's handle
  std::unordered_map<std::uint32_t, Sound> effects_;  // loaded effects, by the engine's handle
  std::map<whisk::VoiceId, Voice> voices_;  // asked and not known ended, in the order they were asked
  std::uint32_t track_ = 0;              // the track played last
  bool trackLoops_ = false;
  bool trackWaiting_ = false;  // asked while suspended, or resumed by the game while suspended after that
  Music musicState_ = Music::stopped;
};
