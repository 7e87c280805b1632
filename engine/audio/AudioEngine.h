// AudioEngine: the engine's sound front — one background-music track plus any number of short effects.
// Depends on an AudioBackend (SilentBackend until a host installs one: the SDL hosts install SdlMixerBackend,
// engine/host/sdl) and on a path
// resolver the host supplies (identity by default), so it knows nothing of files or asset folders.
// Effects are decoded on their first play and cached by resolved path, within a budget of decoded bytes:
// past it the effects played longest ago that are not sounding or paused are freed (and decoded again if
// played again). Each play gets a fresh id that stays unique while it sounds. A missing or undecodable
// file logs one line and still returns an id, which nothing answers to.
// Deliberately does not: change pitch (the SDL backend cannot), fade, mix 3D positions, or run off the UI
// thread. It also does not report effects that end by themselves to the observer, because they end on the
// audio device's real-time clock and the event log must depend only on what the game asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace whisk {

// What the observer is told: every request the game made, in order, with the path as the game named it.
struct AudioEvent {
  enum class Kind { musicPlay, musicPause, musicResume, musicStop, effectPlay, effectStop };
  Kind kind;
  std::string path;  // music and effect plays; empty otherwise
  bool loop = false;
  unsigned id = 0;  // effect plays and stops; a stop with id 0 means every effect
};
using AudioObserver = std::function<void(const AudioEvent&)>;
using AudioPathResolver = std::function<std::string(const std::string&)>;
// True for a path (as the game names it) that is a spoken line.
using AudioVoiceMatcher = std::function<bool(const std::string&)>;
// The number of the frame the game is in (the director's frame count, in the hosts).
using AudioFrameClock = std::function<std::uint64_t()>;

class AudioEngine {
 public:
  // The process-wide engine, playing through the backend its host installed; the device opens on the first
  // sound.
  static AudioEngine& getInstance();

  explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // ---- set-up ----
  // Stops and frees everything on the current backend, closes its device, and plays through `backend` from
  // now on. Volumes, resolver and observer carry over; ids keep counting so an old id never names a new play.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  void setPathResolver(AudioPathResolver resolver);  // an empty function restores the identity
  void setObserver(AudioObserver observer);          // an empty function removes it
  // Where frames begin. With a clock, a one-shot effect already started in the same frame from the same
  // file is not started again: the second play returns the first one's id (and is still reported to the
  // observer), so two screens cheering at once sound once, not twice as loud. Without one (the default)
  // every play sounds.
  void setFrameClock(AudioFrameClock clock);
  // Which plays are spoken lines. While one sounds, every other effect starts at kUnderVoiceGain of its
  // volume, so a burst of effects never covers the words; nothing already sounding changes level (a step
  // in a sounding play's volume would click). Without a matcher (the default) nothing is lowered.
  void setVoiceMatcher(AudioVoiceMatcher matcher);
  static constexpr float kUnderVoiceGain = 0.5f;  // -6 dB
  // Stops and frees everything and closes the device (hosts call it before shutting SDL down); the next
  // sound opens the device again.
  void end();

  // ---- background music ----
  // Starts `path` from its beginning, replacing any track; replaying the loaded track reuses its stream.
  void playBackgroundMusic(const std::string& path, bool loop = true);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void stopBackgroundMusic();  // keeps the track loaded, so playing it again opens nothing
  bool isBackgroundMusicPlaying() const;
  void setBackgroundMusicVolume(float volume);  // clamped to 0..1, applied at once
  float getBackgroundMusicVolume() const { return musicVolume_; }

  // ---- effects ----
  // Plays a cached (or newly decoded) effect. pitch is accepted and passed on; the SDL backend ignores it.
  // A one-shot already started from the same file in this frame (see setFrameClock) is not doubled.
  // gain multiplies the effects volume for this play; pan is -1 (left) .. 1 (right).
  unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  void pauseEffect(unsigned id);
  void resumeEffect(unsigned id);
  void stopEffect(unsigned id);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  enum class EffectState { none, playing, paused };  // none: ended, stopped, or never sounded
  EffectState getEffectState(unsigned id);
  void setEffectsVolume(float volume);  // clamped to 0..1, applied to sounding effects too
  float getEffectsVolume() const { return effectsVolume_; }
  bool preloadEffect(const std::string& path);  // decodes into the cache; false (and one log line) on failure
  void unloadEffect(const std::string& path);   // stops its plays and frees the decoded data
  // The decoded effects kept for the next play. Decoded PCM is large (a second of 44.1 kHz stereo float is
  // 353 KB, ten times its MP3), and most effects of a screen are not heard again on the next one, so only
  // this much is kept of effects not sounding; what is sounding or paused always stays. 0 keeps nothing
  // between plays. Applied at the next effect call.
  static constexpr std::size_t kDefaultEffectCacheBytes = std::size_t(4) << 20;
  void setEffectCacheBudget(std::size_t bytes) { effectCacheBudget_ = bytes; }
  std::size_t getEffectCacheBytes() const { return effectCacheBytes_; }  // decoded bytes held now

  // ---- whole app ----
  // The app going away and coming back: pauseAll holds the music and every sounding effect (a loop would
  // otherwise sound on with nothing left to stop it); resumeAll lets the music go and only the effects
  // pauseAll held, so an effect the game paused itself stays paused.
  void pauseAll();
  void resumeAll();

  // Forgets effects that have ended by themselves; every effect call does this first, hosts may call it
  // once a frame to free channels sooner.
  void update();

 private:
  struct Effect {
    EffectHandle data;
    float gain;
    bool paused;
    bool voice = false;
    bool heldByPauseAll = false;
  };
  enum class MusicState { stopped, playing, paused };

  bool ensureDevice();
  void pauseSoundingEffects(bool heldByPauseAll);
  void resumePausedEffects(bool onlyHeldByPauseAll);
  EffectHandle cachedEffect(const std::string& path, const std::string& resolved);
  unsigned nextId();
  void notify(AudioEvent::Kind kind, const std::string& path = {}, bool loop = false, unsigned id = 0);
  std::string resolve(const std::string& path) const;
  float voiceVolume(float gain) const;
  bool aVoiceSounds() const;
  void releaseAll();
  void trimEffectCache(EffectHandle keep);

  std::unique_ptr<AudioBackend> backend_;
  AudioPathResolver resolver_;
  AudioObserver observer_;
  enum class Device { closed, open, failed } device_ = Device::closed;

  struct CachedEffect {
    EffectHandle data;
    std::size_t bytes;
    std::uint64_t lastPlay;  // useCounter_ at its latest play (or load)
  };
  std::unordered_map<std::string, CachedEffect> effectCache_;  // by resolved path
  std::size_t effectCacheBytes_ = 0;
  std::size_t effectCacheBudget_ = kDefaultEffectCacheBytes;
  std::uint64_t useCounter_ = 0;
  std::unordered_map<unsigned, Effect> effects_;               // sounding or paused plays, by id
  std::vector<VoiceId> finished_;                              // scratch for update()
  AudioFrameClock frameClock_;
  AudioVoiceMatcher voiceMatcher_;
  std::uint64_t frame_ = 0;                                    // the frame playedThisFrame_ belongs to
  std::unordered_map<std::string, unsigned> playedThisFrame_;  // one-shots started in it, by resolved path
  unsigned lastId_ = 0;
  float effectsVolume_ = 1.0f;

  MusicHandle music_ = MusicHandle::none;
  std::string musicPath_;  // resolved path of music_
  MusicState musicState_ = MusicState::stopped;
  float musicVolume_ = 1.0f;
};

}  // namespace whisk
