#include "engine/host/sdl/Host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/host/HostAudio.h"
#include "engine/host/automation/EventLog.h"
#include "engine/host/sdl/HostRun.h"
#include "engine/host/HostServices.h"
#include "engine/host/sdl/HostWindow.h"
#include "engine/host/sdl/SdlMixerBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

namespace whisk {

namespace {

std::string defaultDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data) return std::string(data) + "/frosting-fair/";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/frosting-fair/";
}

// `assets` beside the program (a build tree), else where an installed program's are
// (PREFIX/bin/NAME and PREFIX/share/frosting-fair/assets).
std::string defaultAssetFolder() {
  char* base = SDL_GetBasePath();
  std::string folder = std::string(base ? base : "./");
  SDL_free(base);
  std::string installed = folder + "../share/frosting-fair/assets";
  if (!std::filesystem::is_directory(folder + "assets") && std::filesystem::is_directory(installed)) {
    return std::filesystem::weakly_canonical(installed).string();
  }
  return folder + "assets";
}

// The default desktop window: the application's frame size in points, shrunk (same aspect) to fit the
// screen's usable area.
void fitToScreen(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  // Room for the window's title bar and borders.
  float room = 0.92f;
  float scale = std::min({1.0f, usable.w * room / width, usable.h * room / height});
  width = int(width * scale);
  height = int(height * scale);
}

bool setUpPaths(const HostOptions& options) {
  FileUtils& files = FileUtils::getInstance();
  std::string assets = options.assets.empty() ? defaultAssetFolder() : options.assets;
  if (!std::filesystem::is_directory(assets)) log("Host: the asset folder %s does not exist", assets.c_str());
  files.setAssetRoot(std::filesystem::absolute(assets).string());
  std::string data = options.data.empty() ? defaultDataFolder() : options.data;
  if (!files.setWritablePath(std::filesystem::absolute(data).string())) {
    log("Host: cannot use %s as the writable folder", data.c_str());
    return false;
  }
  return true;
}

}  // namespace

int runHost(int argc, char** argv, Application& application) {
  HostRun run;
  run.program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "whisk";
  std::string error;
  if (!parseHostOptions(std::vector<std::string>(argv, argv + argc), run.options, error)) {
    std::fprintf(stderr, "%s: %s\n", run.program.c_str(), error.c_str());
    return 2;
  }
  if (run.options.help) {
    std::fputs(hostUsage(run.program).c_str(), stdout);
    return 0;
  }
  if (run.options.version) {
    std::printf("%s %s\n", run.program.c_str(), WHISK_VERSION);
    return 0;
  }
  const HostOptions& options = run.options;
  if (options.headless) {
    // Set before SDL starts: no display, no sound card, Mesa's software GL through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (options.recordAudio.empty()) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else {
      // SDL's disk driver writes every mixed block to the file, paced like a sound card.
      setenv("SDL_AUDIODRIVER", "disk", 1);
      setenv("SDL_DISKAUDIOFILE", options.recordAudio.c_str(), 1);
    }
  }
  Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (options.headless ? 0 : SDL_INIT_SENSOR);
  if (SDL_Init(systems) != 0) {
    std::fprintf(stderr, "%s: SDL cannot start: %s\n", run.program.c_str(), SDL_GetError());
    return 1;
  }

  // The engine starts silent; the SDL hosts play through SDL_mixer (the device opens on the first sound).
  installHostAudio(std::make_unique<SdlMixerBackend>());

  EventLog eventLog;
  run.log = &eventLog;
  if (!options.log.empty() && !eventLog.open(options.log)) {
    SDL_Quit();
    return 1;
  }
  eventLog.attachToEngine();

  int exitCode = 1;
  {
    HostWindow window;
    HostWindow::Config config;
    config.title = application.windowTitle();
    config.surface = application.surfaceAttributes();
    config.fullscreen = options.fullscreen;
    FrameSize frame = application.defaultFrameSize();
    config.width = options.width ? options.width : frame.width;
    config.height = options.height ? options.height : frame.height;
    if (!options.headless) fitToScreen(config.width, config.height);
    config.resizable = !options.headless;
    // The paths first: the application may start reading the first frame's pictures while the GL driver
    // starts up in window.open.
    bool pathsSet = setUpPaths(options);
    if (pathsSet) application.applicationWillOpenSurface();
    if (pathsSet && window.open(config)) {
      std::string icon = application.windowIcon();
      if (!options.headless && !icon.empty()) {
        Image picture;
        if (picture.loadFromFile(icon)) window.setIcon(picture);  // else the loader has logged why
      }
      Director::getInstance()->setFramePlacement(window.drawableSize(), window.frameRect());
      std::unique_ptr<SceneRenderer> sceneRenderer = SceneRenderer::create();
      if (sceneRenderer) {
        run.application = &application;
        run.window = &window;
        run.sceneRenderer = sceneRenderer.get();
        exitCode = options.headless ? runHeadlessLoop(run) : runDesktopLoop(run);
      }
      // Scenes and their textures go while the GL context still exists.
      Director::getInstance()->reset();
      HostServices::setCurrent(nullptr);
    }
  }
  AudioEngine::getInstance().end();
  AudioEngine::getInstance().setFrameClock(nullptr);
  eventLog.detachFromEngine();
  SDL_Quit();
  return exitCode;
}

}  // namespace whisk
