// Collects the lines whisk::log writes while it lives, and keeps them off stderr.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace whisk::testing {

class LogCapture {
 public:
  LogCapture() {
    forgetLinesLoggedOnceForTesting();
    previous_ = setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    setLogToStderr(false);
  }
  ~LogCapture() {
    setLogToStderr(true);
    setLogSink(std::move(previous_));
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  LogSink previous_;
};

}  // namespace whisk::testing
