// FuzzInput: what every loader harness shares — quiet logging (a fuzzer feeds millions of bad inputs, each
// logged by design) and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"

namespace whisk::fuzz {

inline void quietLogging() {
  static const bool once = [] {
    setLogToStderr(false);
    return true;
  }();
  (void)once;
}

inline std::string asText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace whisk::fuzz
