// SilentBackend: the backend the audio engine starts with, before a host installs its own (the SDL hosts
// install SdlMixerBackend, engine/host/sdl). It has no device: the first sound logs one line and the engine
// plays on silently, as it does on a machine without a sound card. Tests that never install a backend run
// on it. Depends on nothing; does not decode or mix anything.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace whisk {

class SilentBackend final : public AudioBackend {
 public:
  bool openDevice(std::string& error) override {
    error = "no sound backend installed by the host";
    return false;
  }
  void closeDevice() override {}

  MusicHandle loadMusic(const std::string&, std::string& error) override {
    error = "no sound backend";
    return MusicHandle::none;
  }
  void freeMusic(MusicHandle) override {}
  bool playMusic(MusicHandle, bool, std::string& error) override {
    error = "no sound backend";
    return false;
  }
  void pauseMusic() override {}
  void resumeMusic() override {}
  void stopMusic() override {}
  bool isMusicPlaying() const override { return false; }
  void setMusicVolume(float) override {}

  EffectHandle loadEffect(const std::string&, std::string& error) override {
    error = "no sound backend";
    return EffectHandle::none;
  }
  void freeEffect(EffectHandle) override {}
  bool playVoice(VoiceId, EffectHandle, bool, const VoiceSettings&, std::string& error) override {
    error = "no sound backend";
    return false;
  }
  void pauseVoice(VoiceId) override {}
  void resumeVoice(VoiceId) override {}
  void stopVoice(VoiceId) override {}
  void setVoiceVolume(VoiceId, float) override {}
  void collectFinishedVoices(std::vector<VoiceId>&) override {}
};

}  // namespace whisk
