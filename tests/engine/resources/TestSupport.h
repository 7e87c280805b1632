// Shared by the resources and storage tests: a scratch directory, a clean FileUtils and a log recorder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace whisk::testing {

// A fresh directory under the system's temporary folder, removed with everything in it afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "whisk-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    EXPECT_FALSE(path_.empty());
    path_ += "/";
  }
  ~ScratchDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  // The absolute path ending in "/".
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Writes a file directly, bypassing FileUtils (and so its cache purge), creating parent folders.
inline void putFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string fileContent(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Collects log lines for the life of the object, keeping stderr quiet.
class LogRecorder {
 public:
  LogRecorder() {
    setLogToStderr(false);
    forgetLinesLoggedOnceForTesting();
    previous_ = setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  ~LogRecorder() {
    setLogSink(std::move(previous_));
    setLogToStderr(true);
  }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  LogSink previous_;
  std::vector<std::string> lines_;
};

// Gives each test a FileUtils rooted in its own scratch directory with a writable folder inside it.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.setAssetRoot(scratch.path() + "assets");
    files.setSearchPaths({});
    ASSERT_TRUE(files.setWritablePath(scratch.path() + "writable"));
    files.setWriteObserver(nullptr);
    files.setBeforeRenameHookForTesting(nullptr);
  }
  void TearDown() override {
    files.setWriteObserver(nullptr);
    files.setBeforeRenameHookForTesting(nullptr);
  }

  FileUtils& files = FileUtils::getInstance();
  ScratchDirectory scratch;
  std::string assets() const { return scratch.path() + "assets/"; }
  std::string writable() const { return scratch.path() + "writable/"; }
};

}  // namespace whisk::testing
