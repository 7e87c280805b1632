// A recording AudioBackend for the audio engine's bookkeeping tests: it "decodes" only the paths it is told
// exist, keeps every voice and track in plain maps the tests read, and ends voices when a test says so.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace whisk::testing {

class FakeAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    EffectHandle effect;
    bool loop;
    VoiceSettings settings;
    bool paused = false;
  };

  // ---- what the test arranges ----
  std::set<std::string> files;  // paths that load; any other path fails like a missing file
  std::map<std::string, std::size_t> decodedBytes;  // a loaded path's decoded size (0 when not listed)
  bool deviceWorks = true;

  // ---- what the test reads ----
  int opens = 0;
  int closes = 0;
  std::map<std::string, int> effectLoads;  // path -> times decoded
  std::map<std::string, int> musicLoads;
  std::map<EffectHandle, std::string> effects;  // loaded now
  std::map<MusicHandle, std::string> music;     // loaded now
  std::map<VoiceId, Voice> voices;              // sounding or paused now
  MusicHandle playingMusic = MusicHandle::none;
  bool musicLoop = false;
  bool musicPaused = false;
  float musicVolume = -1.0f;  // -1 until the engine sets it

  // Ends a voice as if its sound had run out.
  void finishVoice(VoiceId voice) {
    if (voices.erase(voice) != 0) finished_.push_back(voice);
  }
  // Ends the track as if a one-shot had run out.
  void finishMusic() { playingMusic = MusicHandle::none; }

  bool openDevice(std::string& error) override {
    ++opens;
    if (!deviceWorks) error = "no device in this test";
    return deviceWorks;
  }
  void closeDevice() override {
    ++closes;
    voices.clear();
    effects.clear();
    music.clear();
    playingMusic = MusicHandle::none;
  }

  MusicHandle loadMusic(const std::string& path, std::string& error) override {
    if (!files.count(path)) {
      error = "no such file";
      return MusicHandle::none;
    }
    ++musicLoads[path];
    auto handle = static_cast<MusicHandle>(++lastHandle_);
    music[handle] = path;
    return handle;
  }
  void freeMusic(MusicHandle handle) override {
    if (playingMusic == handle) playingMusic = MusicHandle::none;
    music.erase(handle);
  }
  bool playMusic(MusicHandle handle, bool loop, std::string& /*error*/) override {
    playingMusic = handle;
    musicLoop = loop;
    musicPaused = false;
    return true;
  }
  void pauseMusic() override { musicPaused = true; }
  void resumeMusic() override { musicPaused = false; }
  void stopMusic() override { playingMusic = MusicHandle::none; }
  bool isMusicPlaying() const override { return playingMusic != MusicHandle::none && !musicPaused; }
  void setMusicVolume(float volume) override { musicVolume = volume; }

  EffectHandle loadEffect(const std::string& path, std::string& error) override {
    if (!files.count(path)) {
      error = "no such file";
      return EffectHandle::none;
    }
    ++effectLoads[path];
    auto handle = static_cast<EffectHandle>(++lastHandle_);
    effects[handle] = path;
    return handle;
  }
  std::size_t effectBytes(EffectHandle handle) const override {
    auto path = effects.find(handle);
    if (path == effects.end()) return 0;
    auto size = decodedBytes.find(path->second);
    return size == decodedBytes.end() ? 0 : size->second;
  }
  void freeEffect(EffectHandle handle) override {
    std::erase_if(voices, [&](const auto& entry) { return entry.second.effect == handle; });
    effects.erase(handle);
  }
  bool playVoice(VoiceId voice, EffectHandle effect, bool loop, const VoiceSettings& settings,
                 std::string& /*error*/) override {
    voices[voice] = Voice{effect, loop, settings};
    return true;
  }
  void pauseVoice(VoiceId voice) override { setPaused(voice, true); }
  void resumeVoice(VoiceId voice) override { setPaused(voice, false); }
  void stopVoice(VoiceId voice) override { voices.erase(voice); }
  void setVoiceVolume(VoiceId voice, float volume) override {
    auto found = voices.find(voice);
    if (found != voices.end()) found->second.settings.volume = volume;
  }
  void collectFinishedVoices(std::vector<VoiceId>& finished) override {
    finished.insert(finished.end(), finished_.begin(), finished_.end());
    finished_.clear();
  }

 private:
  void setPaused(VoiceId voice, bool paused) {
    auto found = voices.find(voice);
    if (found != voices.end()) found->second.paused = paused;
  }

  std::uint32_t lastHandle_ = 0;
  std::vector<VoiceId> finished_;
};

}  // namespace whisk::testing
