// AudioComponent: the "Audio" component a scene file puts on a node: one effect file with its loop flag
// and volume, played through the AudioEngine on request (buttons and dialogs play it; nothing plays
// it by itself).
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace whisk::studio {

class AudioComponent : public Component {
 public:
  static constexpr const char* kName = "Audio";
  static AudioComponent* create(const std::string& file, bool loop, float volume);
  using Component::init;  // the base's init() stays visible beside this one
  bool init(const std::string& file, bool loop, float volume);

  // Plays the effect; returns the AudioEngine's effect id.
  unsigned playEffect();
  void stopEffect();

  void setFile(const std::string& file) { file_ = file; }
  const std::string& getFile() const { return file_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool isLoop() const { return loop_; }
  void setVolume(float volume) { volume_ = volume; }
  float getVolume() const { return volume_; }
  unsigned getLastEffectId() const { return lastId_; }

 private:
  std::string file_;
  bool loop_ = false;
  float volume_ = 1;
  unsigned lastId_ = 0;
};

}  // namespace whisk::studio
