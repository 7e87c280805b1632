/*
 * Stores one effect's file, loop flag and volume, and starts or stops it through the AudioEngine,
 * remembering the id of the latest start.
 */
#include "engine/studio/AudioComponent.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"

namespace whisk::studio {

AudioComponent* AudioComponent::create(const std::string& file, bool loop, float volume) {
  return createAutoreleased<AudioComponent>(file, loop, volume);
}

bool AudioComponent::init(const std::string& file, bool loop, float volume) {
  setName(kName);
  file_ = file;
  loop_ = loop;
  volume_ = volume;
  return true;
}

unsigned AudioComponent::playEffect() {
  // Settings are read at each start, so setter changes affect the next play.
  lastId_ = AudioEngine::getInstance().playEffect(file_, loop_, 1.0f, 0.0f, volume_);
  return lastId_;
}

void AudioComponent::stopEffect() {
  // Zero means nothing to stop; clearing the id makes repeated calls harmless.
  if (lastId_ != 0) AudioEngine::getInstance().stopEffect(lastId_);
  lastId_ = 0;
}

}  // namespace whisk::studio
