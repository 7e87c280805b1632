// The settings store: whatever file is found where the settings live (cut off, corrupt, any bytes) loads
// as what it can read, never crashes, and can still be written again.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/storage/KeyValueStore.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  whisk::fuzz::quietLogging();
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("whisk-settings-fuzz-" + std::to_string(getpid()) + ".plist");
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  whisk::KeyValueStore store(path.string());  // reads the file
  (void)store.getIntegerForKey("game_sound", 1);
  store.setBoolForKey("fingerPrompt", true);
  (void)store.flush();
  std::filesystem::remove(path);
  return 0;
}
