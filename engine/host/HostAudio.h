// HostAudio: how every host wires the audio engine to the rest of the engine — its backend (SDL_mixer on
// the desktop, Web Audio in the browser), sounds named like every other asset (found through the file
// search paths) and the director's frames as its clock — written once for all hosts.
// Depends on: AudioEngine, FileUtils, the director.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace whisk {

void installHostAudio(std::unique_ptr<AudioBackend> backend);

}  // namespace whisk
