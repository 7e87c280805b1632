// The game tests play through the SDL hosts' mixer backend on SDL's dummy output, as a headless run does,
// so music and effects really load, play, pause and resume (the engine alone is silent until a host
// installs a backend).
#pragma once

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/host/sdl/SdlMixerBackend.h"

namespace game_test {

inline void playThroughDummySoundOutput() {
  static bool installed = false;
  if (installed) return;
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // before the device opens
  whisk::AudioEngine::getInstance().setBackend(std::make_unique<whisk::SdlMixerBackend>());
  installed = true;
}

}  // namespace game_test
