// EventLog: the automation run's record, one JSON object a line, each starting with "t" (seconds on the
// host's clock: virtual seconds in headless runs) and "ev" (what happened). docs/automation.md lists the
// events. attachToEngine() hooks the engine's observers — scene changes (with screen class names),
// music and effects, files written into the writable directory, every engine log line — so the game needs
// no code of its own to be recorded; the host services and the driver add their own lines.
// Thread-safe: engine log lines may come from platform threads. Lines are flushed as they are written so
// a crash leaves a complete log behind.
// Depends on: nlohmann-json, the director, the audio engine, FileUtils, Log. Does not: read logs back.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace whisk {

class EventLog {
 public:
  using Fields = nlohmann::ordered_json;
  using Clock = std::function<double()>;

  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Writes to `path` (truncated); false with one log line when it cannot be created. Without a file the
  // log still keeps the engine log lines it saw, for expect-log.
  bool open(const std::string& path);
  void setClock(Clock clock) { clock_ = std::move(clock); }

  // Writes {"t":…,"ev":event, …fields}.
  void write(const char* event, const Fields& fields = Fields::object());

  // Hooks the director's scene observer, the audio observer, the file write observer and the log sink.
  void attachToEngine();
  void detachFromEngine();

  // Whether an engine log line seen so far contains `text`.
  bool sawLogLine(const std::string& text) const;
  // How many effects with exactly this path have started so far.
  int effectsStarted(const std::string& path) const;

 private:
  void recordLogLine(std::string_view line);
  void countEffect(const std::string& path);

  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  Clock clock_;
  std::vector<std::string> logLines_;
  std::map<std::string, int> effectsStarted_;
  bool attached_ = false;
};

}  // namespace whisk
