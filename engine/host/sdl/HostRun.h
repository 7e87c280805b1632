// HostRun: what runHost has set up for the host loop it hands over to (internal to engine/host/sdl).
#pragma once

#include <memory>
#include <string>

#include "engine/host/sdl/HostOptions.h"

namespace whisk {

class Application;
class EventLog;
class SceneRenderer;
class HostWindow;

struct HostRun {
  HostOptions options;
  std::string program;
  Application* application = nullptr;
  HostWindow* window = nullptr;
  SceneRenderer* sceneRenderer = nullptr;
  EventLog* log = nullptr;
};

// Each sets up its services, launches the application and runs until the end; returns the exit code.
int runDesktopLoop(HostRun& run);
int runHeadlessLoop(HostRun& run);

}  // namespace whisk
