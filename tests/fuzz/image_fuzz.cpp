// Pictures: any bytes given to the PNG (and any other) decoder load or fail with a log line, never crash
// or allocate beyond the side cap.
#include "engine/resources/Image.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  whisk::fuzz::quietLogging();
  whisk::Image image;
  if (image.loadFromMemory(data, size, "fuzz")) (void)image.getData();
  return 0;
}
