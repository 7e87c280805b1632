// The headless host: no window on screen, a fixed-step virtual clock of 1/60 s run as fast as the machine
// allows, and frames drawn only when a screenshot asks (the updates, actions and timers still run every
// step). With --script the automation driver plays it; without one the app runs until it ends.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/host/automation/AutomationDriver.h"
#include "engine/host/automation/EventLog.h"
#include "engine/host/automation/HeadlessServices.h"
#include "engine/host/HostEvents.h"
#include "engine/host/ScreenNames.h"
#include "engine/host/sdl/HostRun.h"
#include "engine/host/sdl/HostWindow.h"
#include "engine/host/sdl/SdlMixerBackend.h"
#include "engine/host/automation/Script.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TargetPng.h"
#include "engine/resources/Image.h"

namespace whisk {

namespace {

// With --frame-times: each frame's time in the frame loop (the calling thread's CPU and the wall clock)
// and the screen it ended on, written as TSV when the run ends.
class FrameTimes {
 public:
  bool enabled() const { return !path_.empty(); }
  void setPath(const std::string& path) { path_ = path; }

  template <typename Frame>
  void time(uint64_t frame, Frame&& run) {
    if (!enabled()) return run();
    double cpuBefore = threadCpuSeconds();
    auto wallBefore = std::chrono::steady_clock::now();
    run();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    rows_.push_back({frame, threadCpuSeconds() - cpuBefore, wall,
                     ScreenNames::classOfScene(Director::getInstance()->getRunningScene())});
  }

  // False (with the reason on stderr) when the file cannot be written.
  bool write() const {
    if (!enabled()) return true;
    FILE* file = std::fopen(path_.c_str(), "w");
    if (!file) {
      std::fprintf(stderr, "frame times: cannot write %s\n", path_.c_str());
      return false;
    }
    std::fprintf(file, "frame\tcpu_ms\twall_ms\tscreen\n");
    for (const Row& row : rows_)
      std::fprintf(file, "%llu\t%.3f\t%.3f\t%s\n", static_cast<unsigned long long>(row.frame), row.cpu * 1000,
                   row.wall * 1000, row.screen.c_str());
    return std::fclose(file) == 0;
  }

 private:
  struct Row {
    uint64_t frame;
    double cpu, wall;
    std::string screen;
  };
  static double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
  }

  std::string path_;
  std::vector<Row> rows_;
};

class HeadlessHost final : public ScriptHost {
 public:
  explicit HeadlessHost(HostRun& run) : run_(run), startSeconds_(std::floor(wallClockSeconds())) {
    // The time of day advances with the virtual clock, background included, as it would on a phone;
    // starting on a whole second makes every run see the seconds change on the same frames.
    setWallClock([this] { return startSeconds_ + now(); });
  }
  ~HeadlessHost() { setWallClock(nullptr); }

  double now() const { return double(frames_) * AutomationDriver::kFrame; }

  void advanceFrame() override {
    ++frames_;
    if (!run_.options.recordAudio.empty()) {
      keepPaceWithTheSound();
    } else if (run_.options.realTime) {
      std::this_thread::sleep_until(realStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                     std::chrono::duration<double>(now())));
    }
    Director* director = Director::getInstance();
    // A stopped loop (the app is in the background) lets virtual time pass without frames.
    if (director->isAnimating()) {
      frameTimes_.time(frames_, [director] { director->mainLoop(float(AutomationDriver::kFrame)); });
      if (!run_.options.recordFrames.empty() && frames_ % kFramesPerRecorded == 0) recordFrame();
    }
  }

  // --record-frames: the frame as it stands, numbered from 0, so a clip of play can be made from the run.
  static constexpr uint64_t kFramesPerRecorded = 6;  // 10 pictures a virtual second
  void recordFrame() {
    std::string path = formatString("%s/frame-%06llu.png", run_.options.recordFrames.c_str(),
                                    static_cast<unsigned long long>(recorded_++));
    if (!screenshot(path)) log("headless: could not record %s", path.c_str());
  }

  // Recording the mix: the virtual clock keeps pace with the sound device's own clock (the frames it has
  // mixed), so a sound asked for at a time of the event log lands at that time of the recording, however
  // loaded the machine is. Until the device opens, with the steady clock (the wall clock the game sees
  // is the virtual one). A device that stops mixing for a second no longer holds the run back.
  void keepPaceWithTheSound() {
    using namespace std::chrono;
    std::optional<double> mixed = SdlMixerBackend::secondsMixed();
    if (!mixed) {
      std::this_thread::sleep_until(realStart_ + duration_cast<steady_clock::duration>(duration<double>(now())));
      return;
    }
    if (!soundStart_) soundStart_ = now();
    auto giveUp = steady_clock::now() + seconds(1);
    while (mixed && *mixed < now() - *soundStart_ && steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(milliseconds(1));
      mixed = SdlMixerBackend::secondsMixed();
    }
  }

  FrameTimes& frameTimes() { return frameTimes_; }

  bool screenshot(const std::string& path) override {
    run_.sceneRenderer->drawScene(Director::getInstance()->getRunningScene());
    // The frame goes to the file a strip at a time: read back, made straight alpha in place and encoded
    // as it comes, so a shot never holds the whole frame (8 MB at 1080 x 1920, at the demo's peak of
    // memory). The file is the one a whole-frame Image would save.
    return saveTargetAsPNG(run_.sceneRenderer->renderer(), path, /*withAlpha=*/false);
  }

  bool resize(int width, int height) override {
    run_.window->setSize(width, height);
    Size drawable = run_.window->drawableSize();
    if (int(drawable.width) != width || int(drawable.height) != height) return false;
    // As on the desktop: the game keeps the shape it started in, shown whole in the new frame.
    Director::getInstance()->setFramePlacement(drawable, run_.window->frameRect());
    return true;
  }

 private:
  HostRun& run_;
  double startSeconds_;
  uint64_t frames_ = 0;
  uint64_t recorded_ = 0;
  std::chrono::steady_clock::time_point realStart_ = std::chrono::steady_clock::now();
  std::optional<double> soundStart_;  // the virtual time the sound device opened
  FrameTimes frameTimes_;
};

}  // namespace

int runHeadlessLoop(HostRun& run) {
  const HostOptions& options = run.options;
  HeadlessHost host(run);
  host.frameTimes().setPath(options.frameTimes);
  // Nodes find the font cache through the current scene renderer; the director gets no draw hook, so
  // frames are drawn only for screenshots.
  SceneRenderer::setCurrent(run.sceneRenderer);
  EventLog& log = *run.log;
  log.setClock([&host] { return host.now(); });
  // The screens are torn down after this loop returns, and may still log: from then on the log keeps the
  // last virtual time instead of asking a host that is gone.
  struct FreezeClockOnReturn {
    EventLog& log;
    HeadlessHost& host;
    ~FreezeClockOnReturn() { log.setClock([end = host.now()] { return end; }); }
  } freezeClock{log, host};
  HeadlessServices services(log, options.platformCode.value_or(0));
  HostServices::setCurrent(&services);
  HostEvents events(*run.application, services);

  Script script;
  std::string scriptName = std::filesystem::path(options.script).filename().string();
  if (!options.script.empty()) {
    ScriptError error;
    if (!script.load(options.script, error)) {
      AutomationDriver::reportError(log, scriptName.empty() ? options.script : scriptName, error.line, error.message,
                                    error.file);
      return 1;
    }
  }
  for (const std::string& folder : {options.shots, options.recordFrames}) {
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
  }
  services.setDefaultPicture(options.photo);
  services.setRandomSeed(options.seed.value_or(1));

  if (!run.application->applicationDidFinishLaunching()) {
    std::fprintf(stderr, "%s: the application did not start\n", run.program.c_str());
    return 1;
  }
  // The first frame puts the first scene on stage, so a script starts on a running screen.
  host.advanceFrame();
  if (options.script.empty()) {
    // Without a script the app plays by itself until it ends (e.g. a demo that quits).
    while (!Director::getInstance()->isEnded()) host.advanceFrame();
    events.terminate();
    return host.frameTimes().write() ? 0 : 1;
  }
  AutomationDriver driver(host, events, services, log, options.shots);
  int result = driver.run(script, scriptName);
  // A script's quit (or the game's own way out) ends the session; a script that just stops does not.
  if (Director::getInstance()->isEnded()) events.terminate();
  SceneRenderer::setCurrent(nullptr);
  if (!host.frameTimes().write() && result == 0) result = 1;
  return result;
}

}  // namespace whisk
