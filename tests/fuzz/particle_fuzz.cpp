// Particle files: a parsed property list of any shape becomes settings or a refusal, never a bad
// conversion or a huge allocation.
#include "engine/effects/ParticleSystem.h"
#include "engine/resources/Plist.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  whisk::fuzz::quietLogging();
  std::string problem;
  whisk::Value value = whisk::PlistReader::parse(whisk::fuzz::asText(data, size), &problem);
  if (value.getType() == whisk::Value::Type::map) {
    (void)whisk::ParticleSystem::settingsFromDictionary(value.asValueMap(), "fuzz.plist");
  }
  return 0;
}
