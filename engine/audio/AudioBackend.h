// AudioBackend: the seam between the audio engine's bookkeeping and whatever actually makes sound.
// The engine decides what plays; a backend owns the device, the decoded data and the mixer channels.
// SdlMixerBackend (engine/host/sdl) is what the SDL hosts install; SilentBackend is the default until a
// host installs one; tests use a recording fake; a web host can add its own.
// Deliberately free of SDL (and of any library type) so nothing that includes it sees a mixer header.
// Threading: every call comes from the UI thread; a backend that mixes on its own thread queues what it
// learns there (a voice that ended) and hands it over in collectFinishedVoices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace whisk {

// Opaque handles to decoded data owned by the backend; `none` is never a valid handle.
enum class MusicHandle : std::uint32_t { none = 0 };
enum class EffectHandle : std::uint32_t { none = 0 };

// A voice is one play of an effect on one mixer channel. The caller picks its number (never 0) and never
// reuses it while it sounds, so an ended play can never be confused with a later play on the same channel.
using VoiceId = std::uint32_t;

struct VoiceSettings {
  float volume = 1.0f;  // 0..1, already the product of the effects volume and the play's gain
  float pan = 0.0f;     // -1 full left .. 0 centre .. 1 full right
  float pitch = 1.0f;   // playback-rate factor; a backend without resampling ignores it (SdlMixerBackend does)
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Device. open returns false and fills `error` when there is no usable output.
  virtual bool openDevice(std::string& error) = 0;
  // Stops everything and frees every handle still loaded.
  virtual void closeDevice() = 0;

  // Music: one streamed track at a time. Loading fills `error` and returns `none` when the file cannot be
  // opened or decoded. Freeing the playing track stops it.
  virtual MusicHandle loadMusic(const std::string& path, std::string& error) = 0;
  virtual void freeMusic(MusicHandle music) = 0;
  virtual bool playMusic(MusicHandle music, bool loop, std::string& error) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void stopMusic() = 0;
  // True while a track is sounding: false when stopped, paused, or when a one-shot track has ended.
  virtual bool isMusicPlaying() const = 0;
  virtual void setMusicVolume(float volume) = 0;  // 0..1

  // Effects: fully decoded in memory so a play starts at once. Freeing an effect stops its voices.
  virtual EffectHandle loadEffect(const std::string& path, std::string& error) = 0;
  virtual void freeEffect(EffectHandle effect) = 0;
  // The memory a loaded effect's decoded samples take, for the engine's cache budget; 0 when unknown (the
  // budget then never frees it).
  virtual std::size_t effectBytes(EffectHandle /*effect*/) const { return 0; }
  // Starts `voice` on a free channel (adding channels when all are busy); loop repeats until stopped.
  virtual bool playVoice(VoiceId voice, EffectHandle effect, bool loop, const VoiceSettings& settings,
                         std::string& error) = 0;
  // Unknown or ended voices are ignored by all of these.
  virtual void pauseVoice(VoiceId voice) = 0;
  virtual void resumeVoice(VoiceId voice) = 0;
  virtual void stopVoice(VoiceId voice) = 0;
  virtual void setVoiceVolume(VoiceId voice, float volume) = 0;  // 0..1

  // Appends the voices that ended by themselves since the last call (stopped voices are not reported).
  virtual void collectFinishedVoices(std::vector<VoiceId>& finished) = 0;
};

}  // namespace whisk
