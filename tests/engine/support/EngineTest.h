// A test fixture with a fresh engine per test on a 640 × 960 frame: the director is reset afterwards, log
// lines are captured, and every Ref object made during the test must be gone by the end (nothing leaks).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"

namespace whisk::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogToStderr(false);
    forgetLinesLoggedOnceForTesting();
    setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    // Its services are made once and live for the whole process. The fixture is the tests' host: it sets
    // the frame a host would (the engine has none until one does), the game's 640 × 960.
    Director::getInstance()->setFrameSize({640, 960});
    liveAtStart_ = Ref::liveObjectCount();
  }

  void TearDown() override {
    Director::getInstance()->reset();
    AutoreleasePool::current().drain();
    setLogSink(nullptr);
    setLogToStderr(true);
    EXPECT_EQ(Ref::liveObjectCount(), liveAtStart_) << "objects made by the test are still alive";
  }

  // Runs `frames` frames of the virtual clock at 1/60 s.
  void runFrames(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
  }

  bool loggedContaining(const std::string& text) const {
    for (const std::string& line : logLines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> logLines;
  // What recorders write; a member so that it outlives the scenes torn down after the test body.
  std::vector<std::string> events;

 private:
  int64_t liveAtStart_ = 0;
};

}  // namespace whisk::test
