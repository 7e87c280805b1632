// The desktop host: the SDL window's event loop. Events go through DesktopInput to the game; frames run
// at the director's animation interval, waiting for vsync where the driver offers it.
#include <SDL.h>

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/host/sdl/DesktopInput.h"
#include "engine/host/sdl/DesktopServices.h"
#include "engine/host/automation/EventLog.h"
#include "engine/host/HostEvents.h"
#include "engine/host/sdl/HostRun.h"
#include "engine/host/sdl/HostWindow.h"
#include "engine/render/SceneRenderer.h"

namespace whisk {

int runDesktopLoop(HostRun& run) {
  const HostOptions& options = run.options;
  DesktopSettings settings;
  settings.load(options.settings.empty() ? defaultDesktopSettingsPath() : options.settings);
  if (!options.photo.empty()) settings.photo = options.photo;
  if (options.platformCode) settings.platformCode = *options.platformCode;
  DesktopServices services(settings);
  HostWindow& window = *run.window;
  services.setScreenQuery([&window] { return window.frameRect().size; }, [&window] { return window.pixelDensity(); });
  HostServices::setCurrent(&services);
  HostEvents events(*run.application, services);
  DesktopInput input(window, events);
  input.openAccelerometer();

  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 start = SDL_GetPerformanceCounter();
  run.log->setClock([start, frequency] { return double(SDL_GetPerformanceCounter() - start) / double(frequency); });

  Director* director = Director::getInstance();
  run.sceneRenderer->attachToDirector();
  if (!run.application->applicationDidFinishLaunching()) {
    input.closeAccelerometer();
    return 1;
  }

  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  while (running && !director->isEnded()) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) running = input.handle(event) && running;
    if (!director->isAnimating()) {
      // In the background: nothing runs; a window uncovered or resized meanwhile shows the game as it
      // stands, then the loop wakes for the next event only.
      if (input.takeRedraw()) {
        run.sceneRenderer->drawScene(director->getRunningScene());
        window.swap();
      }
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    input.flushSensor();
    input.takeRedraw();  // this frame draws anyway
    Uint64 now = SDL_GetPerformanceCounter();
    // A long stall (a debugger, a dragged window) must not fast-forward the game.
    float dt = std::min(0.25f, float(double(now - last) / double(frequency)));
    last = now;
    director->mainLoop(dt);
    window.swap();
    double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(frequency);
    double left = director->getAnimationInterval() - spent;
    if (left > 0.001) SDL_Delay(Uint32(left * 1000.0));
  }
  // The close button and the game's own way out end the session the same way.
  events.terminate();
  input.closeAccelerometer();
  return 0;
}

}  // namespace whisk
