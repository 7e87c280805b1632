// Property lists (sprite sheets, particle files and the settings store are all read through this parser).
#include "engine/resources/Plist.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  whisk::fuzz::quietLogging();
  std::string problem;
  whisk::Value value = whisk::PlistReader::parse(whisk::fuzz::asText(data, size), &problem);
  // Whatever parsed must write back out (the settings store saves what it read).
  if (!value.isNull()) (void)whisk::PlistWriter::toString(value);
  return 0;
}
