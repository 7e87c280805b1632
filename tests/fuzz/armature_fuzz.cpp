// Armature files: any text parses into armatures or one error line.
#include "engine/studio/ArmatureData.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  whisk::fuzz::quietLogging();
  std::vector<std::string> sheets;
  std::string error;
  (void)whisk::studio::parseArmatureFile("fuzz.ExportJson", whisk::fuzz::asText(data, size), sheets, error);
  return 0;
}
