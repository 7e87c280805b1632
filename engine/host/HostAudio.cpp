#include "engine/host/HostAudio.h"

#include <string>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"

namespace whisk {

void installHostAudio(std::unique_ptr<AudioBackend> backend) {
  AudioEngine& audio = AudioEngine::getInstance();
  audio.setBackend(std::move(backend));
  audio.setPathResolver([](const std::string& path) {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    return full.empty() ? path : full;
  });
  // Frames are the director's, on a wall clock, the headless virtual clock or the browser's alike.
  audio.setFrameClock([] { return Director::getInstance()->getTotalFrames(); });
}

}  // namespace whisk
