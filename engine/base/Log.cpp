/*
 * Formats printf-style messages and hands each to stderr and to an optional sink. The text is
 * built before locking; one mutex then covers the sink, the stderr flag and the remembered lines,
 * so messages from different threads never interleave.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace whisk {
namespace {

std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}
LogSink& sink() {
  static LogSink current;
  return current;
}
bool toStderr = true;

// The lines logOnce has written. Bounded so that a run refusing endless different files cannot grow it
// without end; past the bound lines are written every time, as log does.
constexpr size_t kMaxRememberedLines = 4096;
std::unordered_set<std::string>& writtenOnce() {
  static std::unordered_set<std::string> lines;
  return lines;
}

// Measures first, then writes: the first pass consumes its argument list, so it runs on a copy. An
// empty result or a format error gives an empty string.
std::string vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

// The caller must hold sinkMutex(). The sink runs under that lock, so a sink that logs would
// deadlock.
void writeLine(const std::string& line) {
  if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
  if (sink()) sink()(line);
}

}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = vformat(format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(sinkMutex());
  writeLine(line);
}

void logOnce(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = vformat(format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(sinkMutex());
  auto& written = writtenOnce();
  // The key is the formatted text, so one format with two different paths writes two lines.
  if (written.count(line)) return;
  if (written.size() < kMaxRememberedLines) written.insert(line);
  writeLine(line);
}

void forgetLinesLoggedOnceForTesting() {
  std::lock_guard<std::mutex> lock(sinkMutex());
  writtenOnce().clear();
}

LogSink setLogSink(LogSink next) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  // Handed back so that the caller can reinstall it later.
  LogSink previous = std::move(sink());
  sink() = std::move(next);
  return previous;
}

void setLogToStderr(bool enabled) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  toStderr = enabled;
}

std::string formatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  return text;
}

}  // namespace whisk
