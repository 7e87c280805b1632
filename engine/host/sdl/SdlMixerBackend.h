// SdlMixerBackend: the AudioBackend that plays through SDL2_mixer; runHost installs it for the desktop and
// headless hosts (the engine core links no SDL).
// Depends on SDL2 and SDL2_mixer (WAV always; OGG and MP3 through the decoders SDL_mixer was built with).
// Music streams through Mix_Music; effects are Mix_Chunks on mixer channels, added in blocks when all are
// busy. The device runs in 32-bit float, so the sum of everything playing has room above full scale, and
// SDL_mixer's post-mix hook runs the engine's PeakLimiter on it: the output never clips. Does not change pitch: SDL_mixer cannot resample a playing channel, so VoiceSettings::pitch is ignored.
// Only one instance can hold the device at a time, because SDL_mixer keeps one global mixer.
// Switches: SDL_AUDIODRIVER picks the output (dummy for headless runs and tests, disk to capture the mix).
#pragma once

#include <memory>
#include <optional>

#include "engine/audio/AudioBackend.h"

namespace whisk {

class SdlMixerBackend final : public AudioBackend {
 public:
  struct Options {
    bool limiter = true;  // false only to measure what the mix does without it
  };
  SdlMixerBackend() : SdlMixerBackend(Options{}) {}
  explicit SdlMixerBackend(Options options);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  // Music at full engine volume plays at this fraction of the mixer's maximum. 1: the limiter keeps the sum
  // from clipping, and the balance comes from the files' loudness and the game's volumes (docs/sound.md).
  static constexpr float kMusicScale = 1.0f;
  // The mix at the limiter: nothing sounds above this (dBFS), and the look-ahead it needs to get there.
  static constexpr float kCeilingDb = -1.0f;
  static constexpr float kLookaheadMs = 1.5f;
  static constexpr float kReleaseMs = 80.0f;
  // The most channels the backend will allocate; a play beyond that many simultaneous voices fails.
  static constexpr int kMaxChannels = 256;

  // The sound the device has mixed since it opened, in seconds of its own clock; none while no backend
  // holds the device. The headless host paces a recorded run by it.
  static std::optional<double> secondsMixed();

  bool openDevice(std::string& error) override;
  void closeDevice() override;

  MusicHandle loadMusic(const std::string& path, std::string& error) override;
  void freeMusic(MusicHandle music) override;
  bool playMusic(MusicHandle music, bool loop, std::string& error) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;

  EffectHandle loadEffect(const std::string& path, std::string& error) override;
  void freeEffect(EffectHandle effect) override;
  std::size_t effectBytes(EffectHandle effect) const override;
  bool playVoice(VoiceId voice, EffectHandle effect, bool loop, const VoiceSettings& settings,
                 std::string& error) override;
  void pauseVoice(VoiceId voice) override;
  void resumeVoice(VoiceId voice) override;
  void stopVoice(VoiceId voice) override;
  void setVoiceVolume(VoiceId voice, float volume) override;
  void collectFinishedVoices(std::vector<VoiceId>& finished) override;

 private:
  struct State;  // keeps SDL types out of this header
  std::unique_ptr<State> state_;
};

}  // namespace whisk
