/*
 * Checks that logOnce drops a text it has already written, that plain log repeats it, and that
 * logOnce's memory is bounded. For each test's lifetime a capturing struct swaps in a sink, whose
 * lines the test compares.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace whisk {
namespace {

struct Captured {
  std::vector<std::string> lines;
  Captured() {
    setLogToStderr(false);
    setLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  // The sink holds this, so it is removed before the lines it appends to are destroyed.
  ~Captured() {
    setLogSink({});
    setLogToStderr(true);
  }
};

TEST(LogTest, LogOnceWritesEachDistinctLineOnceAndLeavesLogAlone) {
  Captured captured;
  const char* asked[] = {"a.png", "b.png", "a.png", "a.png", "b.png", "c.png"};
  for (const char* file : asked) logOnce("Image: '%s' not found", file);
  whisk::log("plain %d", 1);
  whisk::log("plain %d", 1);
  logOnce("Image: '%s' not found", "c.png");
  EXPECT_EQ(captured.lines, (std::vector<std::string>{"Image: 'a.png' not found", "Image: 'b.png' not found",
                                                 "Image: 'c.png' not found", "plain 1", "plain 1"}));
}

TEST(LogTest, PastItsMemoryLogOnceWritesEveryLine) {
  Captured captured;
  for (int i = 0; i < 5000; ++i) logOnce("file %d", i);
  ASSERT_EQ(captured.lines.size(), 5000u);
  logOnce("file %d", 0);     // remembered
  logOnce("file %d", 4999);  // beyond what is remembered: written again
  ASSERT_EQ(captured.lines.size(), 5001u);
  EXPECT_EQ(captured.lines.back(), "file 4999");
}

}  // namespace
}  // namespace whisk
