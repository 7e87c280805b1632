// Automation scripts: any text parses whole or fails naming a line; includes are not followed (no
// folder), so the harness never reads files.
#include "engine/host/automation/Script.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  whisk::fuzz::quietLogging();
  whisk::Script script;
  whisk::ScriptError error;
  (void)script.parse(whisk::fuzz::asText(data, size), error, "/nonexistent-fuzz-folder");
  return 0;
}
