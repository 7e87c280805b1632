// Scene files: any text parses into scene data or one error line.
#include "engine/studio/SceneParser.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  whisk::fuzz::quietLogging();
  std::string error;
  (void)whisk::studio::parseScene("fuzz.csb", whisk::fuzz::asText(data, size), error);
  return 0;
}
