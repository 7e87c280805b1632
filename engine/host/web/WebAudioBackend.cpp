/*
 * Checks handles and clamps settings in C++, then passes each request to the browser's JavaScript
 * through plain C functions. A load goes through hand(), which reads the file and numbers it; the
 * number then goes into music_ or effects_, and playing or freeing a sound first looks it up
 * there. The device has to be open before a load can succeed, and closing it empties both sets, so
 * older handles are refused from then on. Finished voices come back the other way, only when
 * collectFinishedVoices asks for them.
 */
#include "engine/host/web/WebAudioBackend.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

// The JavaScript half (WebAudio.js). Handles and voice ids are the C++ side's numbers.
extern "C" {
// Nonzero means success. C linkage keeps these names unmangled, so the JavaScript functions can be
// matched to them at link time.
int whisk_audio_open();
void whisk_audio_close();
void whisk_audio_decode(std::uint32_t handle, const std::uint8_t* bytes, int size, const char* name);
void whisk_audio_load_track(std::uint32_t handle, const std::uint8_t* bytes, int size, const char* name);
void whisk_audio_free(std::uint32_t handle);
void whisk_audio_music_play(std::uint32_t handle, int loop);
void whisk_audio_music_pause();
void whisk_audio_music_resume();
void whisk_audio_music_stop();
int whisk_audio_music_playing();
void whisk_audio_music_volume(float volume);
void whisk_audio_voice_play(std::uint32_t voice, std::uint32_t handle, int loop, float volume, float pan,
                            float rate);
void whisk_audio_voice_pause(std::uint32_t voice);
void whisk_audio_voice_resume(std::uint32_t voice);
void whisk_audio_voice_stop(std::uint32_t voice);
void whisk_audio_voice_volume(std::uint32_t voice, float volume);
int whisk_audio_take_finished(std::uint32_t* voices, int capacity);
}

namespace whisk {

// Does nothing more if the device was already closed, because closeDevice returns early when open_
// is false.
WebAudioBackend::~WebAudioBackend() { closeDevice(); }

bool WebAudioBackend::openDevice(std::string& error) {
  if (open_) return true;
  if (!whisk_audio_open()) {
    error = "this browser has no Web Audio";
    return false;
  }
  open_ = true;
  return true;
}

void WebAudioBackend::closeDevice() {
  if (!open_) return;
  whisk_audio_close();  // stops everything, forgets every decoded sound and lets every track's file go
  // lastHandle_ is deliberately left out of this reset: after handles 1 and 2, a close and a
  // reopen, the next load gets 3, so a stale 2 cannot reach a new sound.
  music_.clear();
  effects_.clear();
  open_ = false;
}

std::uint32_t WebAudioBackend::hand(const std::string& path, Use use, std::string& error) {
  if (!open_) {
    error = "the audio device is not open";
    return 0;
  }
  std::vector<std::uint8_t> bytes = FileUtils::getInstance().getDataFromFile(path);
  // An empty file is refused just like an unreadable one, and neither uses up a handle.
  if (bytes.empty()) {
    error = "the file cannot be read";
    return 0;
  }
  // Incrementing first makes the first handle 1, which keeps 0 free to mean failure. Music and
  // effects share the counter, so whisk_audio_free needs only the number.
  std::uint32_t handle = ++lastHandle_;
  // The JavaScript side copies the bytes before this returns; decoding goes on without them.
  if (use == Use::streamed) {
    whisk_audio_load_track(handle, bytes.data(), static_cast<int>(bytes.size()), path.c_str());
  } else {
    whisk_audio_decode(handle, bytes.data(), static_cast<int>(bytes.size()), path.c_str());
  }
  // A nonzero result says the bytes were handed over, not that they could be decoded.
  return handle;
}

// ---- music -------------------------------------------------------------------------------------------

MusicHandle WebAudioBackend::loadMusic(const std::string& path, std::string& error) {
  std::uint32_t handle = hand(path, Use::streamed, error);
  if (handle == 0) return MusicHandle::none;
  music_.insert(handle);
  return static_cast<MusicHandle>(handle);
}

void WebAudioBackend::freeMusic(MusicHandle music) {
  auto handle = static_cast<std::uint32_t>(music);
  // An unknown or already freed handle erases nothing and stops here, so the JavaScript side is
  // asked to free each handle once at most.
  if (music_.erase(handle) == 0) return;
  whisk_audio_free(handle);  // stops the track first when it is the one playing; lets its file go
}

bool WebAudioBackend::playMusic(MusicHandle music, bool loop, std::string& error) {
  auto handle = static_cast<std::uint32_t>(music);
  // This also covers a closed device, since music_ is empty then.
  if (!music_.contains(handle)) {
    error = "unknown music handle";
    return false;
  }
  whisk_audio_music_play(handle, loop ? 1 : 0);
  return true;
}

void WebAudioBackend::pauseMusic() {
  if (open_) whisk_audio_music_pause();
}

void WebAudioBackend::resumeMusic() {
  if (open_) whisk_audio_music_resume();
}

void WebAudioBackend::stopMusic() {
  if (open_) whisk_audio_music_stop();
}

bool WebAudioBackend::isMusicPlaying() const { return open_ && whisk_audio_music_playing() != 0; }

void WebAudioBackend::setMusicVolume(float volume) { whisk_audio_music_volume(std::clamp(volume, 0.0f, 1.0f)); }

// ---- effects -----------------------------------------------------------------------------------------

EffectHandle WebAudioBackend::loadEffect(const std::string& path, std::string& error) {
  std::uint32_t handle = hand(path, Use::decodedWhole, error);
  if (handle == 0) return EffectHandle::none;
  effects_.insert(handle);
  return static_cast<EffectHandle>(handle);
}

void WebAudioBackend::freeEffect(EffectHandle effect) {
  auto handle = static_cast<std::uint32_t>(effect);
  if (effects_.erase(handle) == 0) return;
  whisk_audio_free(handle);  // its voices end and are reported as finished, as a freed chunk's do on SDL
}

bool WebAudioBackend::playVoice(VoiceId voice, EffectHandle effect, bool loop, const VoiceSettings& settings,
                                std::string& error) {
  WHISK_ASSERT(voice != 0, "voice 0 is reserved");
  auto handle = static_cast<std::uint32_t>(effect);
  if (!effects_.contains(handle)) {
    error = "unknown effect handle";
    return false;
  }
  // Pitch becomes the playback rate, held between a quarter and four times normal speed: 8 is sent
  // as 4, 0.1 as 0.25.
  whisk_audio_voice_play(voice, handle, loop ? 1 : 0, std::clamp(settings.volume, 0.0f, 1.0f),
                         std::clamp(settings.pan, -1.0f, 1.0f), std::clamp(settings.pitch, 0.25f, 4.0f));
  return true;
}

void WebAudioBackend::pauseVoice(VoiceId voice) {
  // No list of voices is kept on this side, so the id goes on unchecked, even if that voice has
  // already ended.
  if (open_) whisk_audio_voice_pause(voice);
}

void WebAudioBackend::resumeVoice(VoiceId voice) {
  if (open_) whisk_audio_voice_resume(voice);
}

void WebAudioBackend::stopVoice(VoiceId voice) {
  if (open_) whisk_audio_voice_stop(voice);
}

void WebAudioBackend::setVoiceVolume(VoiceId voice, float volume) {
  if (open_) whisk_audio_voice_volume(voice, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudioBackend::collectFinishedVoices(std::vector<VoiceId>& finished) {
  if (!open_) return;
  VoiceId ended[64];
  int count = 0;
  do {
    // The ids are written straight into the array, so VoiceId must stay the same type as
    // std::uint32_t.
    count = whisk_audio_take_finished(ended, 64);
    finished.insert(finished.end(), ended, ended + count);
  } while (count == 64);
}

}  // namespace whisk
