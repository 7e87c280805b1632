#include "engine/host/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/audio/PeakLimiter.h"
#include "engine/base/Log.h"

namespace whisk {
namespace {

constexpr int kFirstChannelCount = 16;
constexpr int kSampleRate = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz

// SDL_mixer reports a channel's end from its mixing thread through a plain function pointer, so the counts
// live here: one counter per channel, bumped each time a play on it ends (by itself or halted).
std::atomic<std::uint32_t> channelEndCounts[SdlMixerBackend::kMaxChannels];
std::atomic<bool> deviceHeld{false};
std::atomic<std::uint64_t> framesMixed{0};  // since the device opened; the mixing thread counts

void SDLCALL onChannelFinished(int channel) {
  if (channel >= 0 && channel < SdlMixerBackend::kMaxChannels) {
    channelEndCounts[channel].fetch_add(1, std::memory_order_release);
  }
}

// SDL_mixer's post-mix hook, on the mixing thread: the whole block, after music and every channel.
void SDLCALL limitMix(void* limiter, Uint8* stream, int bytes) {
  constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(float));
  auto frames = static_cast<size_t>(bytes / kFrameBytes);
  if (limiter) static_cast<PeakLimiter*>(limiter)->process(reinterpret_cast<float*>(stream), frames);
  framesMixed.fetch_add(frames, std::memory_order_relaxed);
}

int toMixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlMixerBackend::State {
  // What the UI thread knows of one mixer channel. A channel is free when `voice` is 0; it becomes free
  // again once its end count moves past the count read before the play started.
  struct Channel {
    VoiceId voice = 0;
    std::uint32_t endCountAtStart = 0;
  };

  Options options;
  bool open = false;
  float musicVolume = 1.0f;
  std::unique_ptr<PeakLimiter> limiter;  // used by the mixing thread while the device is open
  std::uint32_t lastHandle = 0;
  std::unordered_map<std::uint32_t, Mix_Music*> music;
  std::unordered_map<std::uint32_t, Mix_Chunk*> effects;
  std::vector<Channel> channels;
  std::vector<VoiceId> ended;  // voices found ended while looking for a free channel, not yet collected

  std::uint32_t nextHandle() { return ++lastHandle; }

  // Moves voices whose channel has reported an end since their play began into `ended`.
  void noticeEndedVoices() {
    for (size_t i = 0; i < channels.size(); ++i) {
      Channel& channel = channels[i];
      if (channel.voice == 0) continue;
      if (channelEndCounts[i].load(std::memory_order_acquire) != channel.endCountAtStart) {
        ended.push_back(channel.voice);
        channel.voice = 0;
      }
    }
  }

  int channelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (size_t i = 0; i < channels.size(); ++i) {
      if (channels[i].voice == voice) return static_cast<int>(i);
    }
    return -1;
  }

  int freeChannel() {
    noticeEndedVoices();
    for (size_t i = 0; i < channels.size(); ++i) {
      if (channels[i].voice == 0) return static_cast<int>(i);
    }
    int current = static_cast<int>(channels.size());
    if (current >= kMaxChannels) return -1;
    int grown = std::min(kMaxChannels, current * 2);
    Mix_AllocateChannels(grown);
    channels.resize(static_cast<size_t>(Mix_AllocateChannels(-1)));
    return static_cast<int>(channels.size()) > current ? current : -1;
  }

  void releaseEverything() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [handle, chunk] : effects) Mix_FreeChunk(chunk);
    for (auto& [handle, track] : music) Mix_FreeMusic(track);
    effects.clear();
    music.clear();
    channels.clear();
    ended.clear();
  }
};

SdlMixerBackend::SdlMixerBackend(Options options) : state_(std::make_unique<State>()) {
  state_->options = options;
}

SdlMixerBackend::~SdlMixerBackend() { closeDevice(); }

bool SdlMixerBackend::openDevice(std::string& error) {
  if (state_->open) return true;
  if (deviceHeld.exchange(true)) {
    error = "another SdlMixerBackend holds the audio device";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = formatString("SDL audio: %s", SDL_GetError());
    deviceHeld = false;
    return false;
  }
  // WAV needs no decoder library; OGG and MP3 are optional, so a missing one is reported but not fatal.
  const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
  const int got = Mix_Init(wanted);
  if ((got & wanted) != wanted) {
    log("audio: %s%sdecoding unavailable (%s)", (got & MIX_INIT_OGG) ? "" : "OGG ",
        (got & MIX_INIT_MP3) ? "" : "MP3 ", Mix_GetError());
  }
  // Float, whatever the card takes (SDL converts after the limiter): sums above full scale survive until
  // the limiter brings them under the ceiling.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, 2, kChunkFrames, nullptr, 0) != 0) {
    error = formatString("cannot open the mixer: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceHeld = false;
    return false;
  }
  // SDL_mixer keeps a channel's pause time in its "paused" flag, so a pause at tick 0 (the first
  // millisecond after SDL starts) would be taken for "not paused"; let the clock move first.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  state_->channels.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannelCount)));
  Mix_ChannelFinished(onChannelFinished);
  if (state_->options.limiter) {
    state_->limiter = std::make_unique<PeakLimiter>(
        kSampleRate, 2, PeakLimiter::Settings{kCeilingDb, kLookaheadMs, kReleaseMs});
  }
  framesMixed = 0;
  Mix_SetPostMix(limitMix, state_->limiter.get());
  Mix_VolumeMusic(toMixerVolume(state_->musicVolume * kMusicScale));
  state_->open = true;
  return true;
}

std::optional<double> SdlMixerBackend::secondsMixed() {
  if (!deviceHeld) return std::nullopt;
  return double(framesMixed.load(std::memory_order_relaxed)) / kSampleRate;
}

void SdlMixerBackend::closeDevice() {
  if (!state_->open) return;
  state_->releaseEverything();
  Mix_ChannelFinished(nullptr);
  Mix_SetPostMix(nullptr, nullptr);  // takes the mixer's lock: the mixing thread is done with the limiter
  Mix_CloseAudio();
  state_->limiter.reset();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state_->open = false;
  deviceHeld = false;
}

// ---- music -------------------------------------------------------------------------------------------

MusicHandle SdlMixerBackend::loadMusic(const std::string& path, std::string& error) {
  if (!state_->open) {
    error = "the audio device is not open";
    return MusicHandle::none;
  }
  Mix_Music* track = Mix_LoadMUS(path.c_str());
  if (!track) {
    error = Mix_GetError();
    return MusicHandle::none;
  }
  std::uint32_t handle = state_->nextHandle();
  state_->music[handle] = track;
  return static_cast<MusicHandle>(handle);
}

void SdlMixerBackend::freeMusic(MusicHandle music) {
  auto found = state_->music.find(static_cast<std::uint32_t>(music));
  if (found == state_->music.end()) return;
  Mix_FreeMusic(found->second);  // halts it first when it is the track playing
  state_->music.erase(found);
}

bool SdlMixerBackend::playMusic(MusicHandle music, bool loop, std::string& error) {
  auto found = state_->music.find(static_cast<std::uint32_t>(music));
  if (found == state_->music.end()) {
    error = "unknown music handle";
    return false;
  }
  // Mix_PlayMusic counts plays, not repeats: -1 loops for ever, 0 plays once.
  if (Mix_PlayMusic(found->second, loop ? -1 : 0) != 0) {
    error = Mix_GetError();
    return false;
  }
  return true;
}

void SdlMixerBackend::pauseMusic() {
  if (state_->open) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
  if (state_->open) Mix_ResumeMusic();
}

void SdlMixerBackend::stopMusic() {
  if (state_->open) Mix_HaltMusic();
}

bool SdlMixerBackend::isMusicPlaying() const {
  return state_->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerBackend::setMusicVolume(float volume) {
  state_->musicVolume = std::clamp(volume, 0.0f, 1.0f);
  if (state_->open) Mix_VolumeMusic(toMixerVolume(state_->musicVolume * kMusicScale));
}

// ---- effects -----------------------------------------------------------------------------------------

EffectHandle SdlMixerBackend::loadEffect(const std::string& path, std::string& error) {
  if (!state_->open) {
    error = "the audio device is not open";
    return EffectHandle::none;
  }
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    error = SDL_GetError();
    return EffectHandle::none;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);  // 1: the loader closes the file, also on failure
  if (!chunk) {
    error = Mix_GetError();
    return EffectHandle::none;
  }
  std::uint32_t handle = state_->nextHandle();
  state_->effects[handle] = chunk;
  return static_cast<EffectHandle>(handle);
}

void SdlMixerBackend::freeEffect(EffectHandle effect) {
  auto found = state_->effects.find(static_cast<std::uint32_t>(effect));
  if (found == state_->effects.end()) return;
  // Mix_FreeChunk halts every channel playing the chunk; those plays end through the usual count.
  Mix_FreeChunk(found->second);
  state_->effects.erase(found);
}

std::size_t SdlMixerBackend::effectBytes(EffectHandle effect) const {
  auto found = state_->effects.find(static_cast<std::uint32_t>(effect));
  return found == state_->effects.end() ? 0 : std::size_t(found->second->alen);  // samples in the device's format
}

bool SdlMixerBackend::playVoice(VoiceId voice, EffectHandle effect, bool loop, const VoiceSettings& settings,
                                std::string& error) {
  WHISK_ASSERT(voice != 0, "voice 0 is reserved");
  auto found = state_->effects.find(static_cast<std::uint32_t>(effect));
  if (found == state_->effects.end()) {
    error = "unknown effect handle";
    return false;
  }
  int channel = state_->freeChannel();
  if (channel < 0) {
    error = formatString("all %d mixer channels are busy", kMaxChannels);
    return false;
  }
  Mix_Volume(channel, toMixerVolume(settings.volume));
  // Full volume on both sides unregisters the panning effect, so a centred play costs nothing.
  float pan = std::clamp(settings.pan, -1.0f, 1.0f);
  auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  Mix_SetPanning(channel, left, right);
  // The channel is idle, so nothing can bump its end count between this read and the play.
  State::Channel& slot = state_->channels[static_cast<size_t>(channel)];
  slot.endCountAtStart = channelEndCounts[channel].load(std::memory_order_acquire);
  if (Mix_PlayChannel(channel, found->second, loop ? -1 : 0) < 0) {
    error = Mix_GetError();
    return false;
  }
  slot.voice = voice;
  return true;
}

void SdlMixerBackend::pauseVoice(VoiceId voice) {
  int channel = state_->channelOf(voice);
  if (channel >= 0) Mix_Pause(channel);
}

void SdlMixerBackend::resumeVoice(VoiceId voice) {
  int channel = state_->channelOf(voice);
  if (channel >= 0) Mix_Resume(channel);
}

void SdlMixerBackend::stopVoice(VoiceId voice) {
  int channel = state_->channelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  state_->channels[static_cast<size_t>(channel)].voice = 0;
}

void SdlMixerBackend::setVoiceVolume(VoiceId voice, float volume) {
  int channel = state_->channelOf(voice);
  if (channel >= 0) Mix_Volume(channel, toMixerVolume(volume));
}

void SdlMixerBackend::collectFinishedVoices(std::vector<VoiceId>& finished) {
  state_->noticeEndedVoices();
  finished.insert(finished.end(), state_->ended.begin(), state_->ended.end());
  state_->ended.clear();
}

}  // namespace whisk
