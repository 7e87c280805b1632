// Log: the engine's one logging call, printf-style, one line per call.
// Lines go to stderr and to an optional sink (the automation driver records them in its event log).
// Not thread-hungry: a mutex guards the sink because two platform call-backs may log from their own threads.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace whisk {

using LogSink = std::function<void(std::string_view line)>;

// Formats and writes one line (no trailing newline needed).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats the line and writes it unless logOnce already wrote the same line in this run. For what is
// refused again each time it is asked for (a missing or broken file): the first line says it all, and a
// screen asking for the file on every entry would otherwise bury the rest of the log.
void logOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Forgets what logOnce has written, so that each test in a process starts as a new run would.
void forgetLinesLoggedOnceForTesting();

// Replaces the sink; an empty function removes it. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// Whether lines are also written to stderr (on by default; tests switch it off to keep output short).
void setLogToStderr(bool enabled);

std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace whisk

// Programmer errors: log and abort in debug builds, log only in release builds.
#ifdef NDEBUG
#define WHISK_ASSERT(cond, msg) \
  do { if (!(cond)) ::whisk::log("assertion failed: %s (%s:%d)", msg, __FILE__, __LINE__); } while (0)
#else
#define WHISK_ASSERT(cond, msg) \
  do { if (!(cond)) { ::whisk::log("assertion failed: %s (%s:%d)", msg, __FILE__, __LINE__); ::abort(); } } while (0)
#endif
