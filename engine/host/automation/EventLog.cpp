#include "engine/host/automation/EventLog.h"

#include <cmath>
#include <filesystem>
#include <cstring>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/ScreenNames.h"
#include "engine/resources/FileUtils.h"

namespace whisk {

EventLog::~EventLog() {
  detachFromEngine();
  if (file_) std::fclose(file_);
}

bool EventLog::open(const std::string& path) {
  // A log asked for in a folder that does not exist yet (a fresh build tree) gets the folder.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    log("EventLog: cannot write %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = file;
  return true;
}

void EventLog::write(const char* event, const Fields& fields) {
  // Milliseconds are enough for a 60 Hz clock and keep the numbers short ("t":5.3, not 5.29999…).
  double t = clock_ ? std::round(clock_() * 1000.0) / 1000.0 : 0.0;
  Fields line = Fields::object();
  line["t"] = t;
  line["ev"] = event;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Invalid UTF-8 in a path or log line must not make the whole run fail; it is replaced.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!file_) return;
  std::fputs(text.c_str(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

namespace {

const char* musicOp(AudioEvent::Kind kind) {
  switch (kind) {
    case AudioEvent::Kind::musicPlay: return "play";
    case AudioEvent::Kind::musicPause: return "pause";
    case AudioEvent::Kind::musicResume: return "resume";
    case AudioEvent::Kind::musicStop: return "stop";
    default: return nullptr;
  }
}

}  // namespace

void EventLog::attachToEngine() {
  attached_ = true;
  Director::getInstance()->setSceneObserver([this](const std::string& op, Scene* scene) {
    // The end of a transition hands over the scene already reported when it started.
    if (op.empty()) return;
    write("scene", {{"op", op}, {"class", ScreenNames::classOfScene(scene)}});
  });
  AudioEngine::getInstance().setObserver([this](const AudioEvent& event) {
    switch (event.kind) {
      case AudioEvent::Kind::effectPlay:
        countEffect(event.path);
        write("effect", {{"path", event.path}, {"loop", event.loop}, {"id", event.id}});
        break;
      case AudioEvent::Kind::effectStop:
        write("effect-stop", {{"id", event.id}});
        break;
      default: {
        Fields fields = {{"op", musicOp(event.kind)}};
        if (event.kind == AudioEvent::Kind::musicPlay) {
          fields["path"] = event.path;
          fields["loop"] = event.loop;
        }
        write("music", fields);
      }
    }
  });
  FileUtils::getInstance().setWriteObserver([this](const std::string& path) {
    // Relative to the writable directory, so logs of runs with different --data folders compare equal.
    const std::string& root = FileUtils::getInstance().getWritablePath();
    std::string relative = path.starts_with(root) ? path.substr(root.size()) : path;
    write("file", {{"op", "write"}, {"path", relative}});
  });
  setLogSink([this](std::string_view line) { recordLogLine(line); });
}

void EventLog::detachFromEngine() {
  if (!attached_) return;
  attached_ = false;
  Director::getInstance()->setSceneObserver(nullptr);
  AudioEngine::getInstance().setObserver(nullptr);
  FileUtils::getInstance().setWriteObserver(nullptr);
  setLogSink(nullptr);
}

void EventLog::recordLogLine(std::string_view line) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    logLines_.emplace_back(line);
  }
  write("log", {{"text", std::string(line)}});
}

void EventLog::countEffect(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++effectsStarted_[path];
}

int EventLog::effectsStarted(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = effectsStarted_.find(path);
  return it == effectsStarted_.end() ? 0 : it->second;
}

bool EventLog::sawLogLine(const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& line : logLines_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace whisk
