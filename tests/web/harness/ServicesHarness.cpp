// The browser tests' harness for the page's sound and saved state: the real WebAudioBackend and WebStorage
// (and the engine's FileUtils, whose atomic writer the saved state relies on) in a page of their own, with
// small entry points the tests call from Chromium. The game's page runs the same code; this page lets a
// test reach the awkward moments directly: a play before its sound is decoded, a stop before that, a
// sound the browser cannot decode, a reload in the middle of a write-back.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/web/WebAudioBackend.h"
#include "engine/host/web/WebStorage.h"
#include "engine/resources/FileUtils.h"

using namespace whisk;

namespace {

std::unique_ptr<WebAudioBackend> backend;
std::string answer;  // what the last call that returns text returned; valid until the next one

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(value & 0xff);
  out.push_back((value >> 8) & 0xff);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

void putText(std::vector<std::uint8_t>& out, const char* text) { out.insert(out.end(), text, text + 4); }

// A mono 16-bit WAV of a soft sine tone.
std::vector<std::uint8_t> tone(double seconds, double frequency) {
  const std::uint32_t rate = 22050;
  auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::uint8_t> out;
  putText(out, "RIFF");
  put32(out, 36 + frames * 2);
  putText(out, "WAVE");
  putText(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  putText(out, "data");
  put32(out, frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    auto sample = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * frequency * i / rate));
    put16(out, static_cast<std::uint16_t>(sample));
  }
  return out;
}

}  // namespace

extern "C" {

int whisk_photos_save(const char* path, const char* name);  // WebPhotos.js

// ---- saved state

EMSCRIPTEN_KEEPALIVE void harness_mount() {
  WebStorage::mount("/data");
  FileUtils::getInstance().setWritablePath("/data");
}

EMSCRIPTEN_KEEPALIVE int harness_storage_ready() { return WebStorage::isReady() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int harness_storage_saving() { return WebStorage::isSaving() ? 1 : 0; }

// Writes `text` into the writable folder through the engine's atomic writer.
EMSCRIPTEN_KEEPALIVE int harness_write(const char* name, const char* text) {
  return FileUtils::getInstance().writeStringToFile(text, name) ? 1 : 0;
}

// The file's text, or "<missing>".
EMSCRIPTEN_KEEPALIVE const char* harness_read(const char* name) {
  std::string path = FileUtils::getInstance().getWritablePath() + name;
  answer = FileUtils::getInstance().isFileExist(path) ? FileUtils::getInstance().getStringFromFile(path) : "<missing>";
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int harness_mkdir(const char* name) { return FileUtils::getInstance().createDirectory(name) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int harness_remove(const char* name) { return FileUtils::getInstance().removeFile(name) ? 1 : 0; }

// ---- saving to the album: a download of the picture
EMSCRIPTEN_KEEPALIVE int harness_save(const char* path, const char* name) { return whisk_photos_save(path, name); }

// ---- sound

EMSCRIPTEN_KEEPALIVE int harness_audio_open() {
  backend = std::make_unique<WebAudioBackend>();
  std::string error;
  return backend->openDevice(error) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void harness_audio_close() { backend.reset(); }

// Writes a tone (or, with seconds <= 0, bytes no decoder takes) at `path` in the memory file system.
EMSCRIPTEN_KEEPALIVE int harness_make_sound(const char* path, double seconds) {
  std::vector<std::uint8_t> bytes;
  if (seconds > 0) {
    bytes = tone(seconds, 440.0);
  } else {
    const char* junk = "this is not a sound at all, only words";
    bytes.assign(junk, junk + std::strlen(junk));
  }
  return FileUtils::getInstance().writeDataToFile(bytes, path) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t harness_load_effect(const char* path) {
  std::string error;
  return static_cast<std::uint32_t>(backend->loadEffect(path, error));
}

EMSCRIPTEN_KEEPALIVE void harness_free_effect(std::uint32_t handle) {
  backend->freeEffect(static_cast<EffectHandle>(handle));
}

EMSCRIPTEN_KEEPALIVE int harness_play(std::uint32_t voice, std::uint32_t handle, int loop) {
  std::string error;
  return backend->playVoice(voice, static_cast<EffectHandle>(handle), loop != 0, VoiceSettings{}, error) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void harness_pause(std::uint32_t voice) { backend->pauseVoice(voice); }
EMSCRIPTEN_KEEPALIVE void harness_resume(std::uint32_t voice) { backend->resumeVoice(voice); }
EMSCRIPTEN_KEEPALIVE void harness_stop(std::uint32_t voice) { backend->stopVoice(voice); }

// The voices that ended by themselves since the last call, as "3,5" ("" for none).
EMSCRIPTEN_KEEPALIVE const char* harness_collect() {
  std::vector<VoiceId> finished;
  backend->collectFinishedVoices(finished);
  answer.clear();
  for (VoiceId voice : finished) answer += (answer.empty() ? "" : ",") + std::to_string(voice);
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t harness_load_music(const char* path) {
  std::string error;
  return static_cast<std::uint32_t>(backend->loadMusic(path, error));
}

EMSCRIPTEN_KEEPALIVE int harness_music_play(std::uint32_t handle, int loop) {
  std::string error;
  return backend->playMusic(static_cast<MusicHandle>(handle), loop != 0, error) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void harness_free_music(std::uint32_t handle) { backend->freeMusic(static_cast<MusicHandle>(handle)); }

EMSCRIPTEN_KEEPALIVE void harness_music_pause() { backend->pauseMusic(); }
EMSCRIPTEN_KEEPALIVE void harness_music_resume() { backend->resumeMusic(); }
EMSCRIPTEN_KEEPALIVE void harness_music_stop() { backend->stopMusic(); }
EMSCRIPTEN_KEEPALIVE int harness_music_playing() { return backend->isMusicPlaying() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void harness_music_volume(double volume) { backend->setMusicVolume(static_cast<float>(volume)); }

}  // extern "C"

int main() { return 0; }
