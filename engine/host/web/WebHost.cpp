#include "engine/host/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/host/HostAudio.h"
#include "engine/host/HostEvents.h"
#include "engine/host/web/WebCanvas.h"
#include "engine/host/web/WebInput.h"
#include "engine/host/web/WebInspect.h"
#include "engine/host/web/WebAudioBackend.h"
#include "engine/host/web/WebServices.h"
#include "engine/host/web/WebStorage.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/FileUtils.h"

namespace whisk {

namespace {

// Where emscripten's file packager puts the preloaded asset tree, and the page's writable folder.
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kWritableFolder = "/data/";

// Tells the page how the game stands: "running" once launched, "ended" when the game's own way out was
// taken (a page cannot close itself: the page offers to play again), "failed" with the reason.
EM_JS(void, whisk_page_state, (const char* state, const char* detail), {
  window.dispatchEvent(new CustomEvent('whisk-state', {detail: {state: UTF8ToString(state), detail: UTF8ToString(detail)}}));
});

EM_JS(void, whisk_set_title, (const char* title), { document.title = UTF8ToString(title); });

// Everything the page runs: made once, kept for the page's life (the browser calls the loop after main
// has returned).
struct Page {
  Application* application = nullptr;
  WebCanvas canvas;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::unique_ptr<SceneRenderer> sceneRenderer;
  std::unique_ptr<WebServices> services;
  std::unique_ptr<HostEvents> events;
  std::unique_ptr<WebInput> input;
  double last = 0;  // ms, the previous frame
  bool launched = false;  // the application starts once the saved state is loaded
};

Page* page = nullptr;

bool makeContext(Page& p, const SurfaceAttributes& surface) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  // The game paints every pixel of an opaque frame; the page behind it is never blended in.
  attributes.alpha = false;
  attributes.depth = surface.depthBits > 0;
  attributes.stencil = surface.stencilBits > 0;  // clipping draws into the stencil buffer
  attributes.antialias = false;
  attributes.premultipliedAlpha = true;
  attributes.preserveDrawingBuffer = false;
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  attributes.enableExtensionsByDefault = true;
  p.context = emscripten_webgl_create_context(WebCanvas::kSelector, &attributes);
  if (p.context <= 0) {
    log("WebHost: cannot make a WebGL 1 context on %s (error %d)", WebCanvas::kSelector, int(p.context));
    return false;
  }
  emscripten_webgl_make_context_current(p.context);
  EmscriptenWebGLContextAttributes got;
  emscripten_webgl_get_context_attributes(p.context, &got);
  if (attributes.stencil && !got.stencil) log("WebHost: the browser gave no stencil buffer: clipping may not work");
  return true;
}

bool launch(Page& p) {
  if (!p.application->applicationDidFinishLaunching()) {
    log("WebHost: the game did not start");
    whisk_page_state("failed", "launch");
    return false;
  }
  p.launched = true;
  p.last = emscripten_get_now();
  whisk_page_state("running", "");
  return true;
}

void frame(void*) {
  Page& p = *page;
  if (!p.launched) {
    // The game's first read of a setting or a photo must see what the last visit saved.
    if (!WebStorage::isReady()) return;
    if (!launch(p)) emscripten_cancel_main_loop();
    return;
  }
  Director* director = Director::getInstance();
  if (director->isEnded()) {
    emscripten_cancel_main_loop();
    p.events->terminate();
    whisk_page_state("ended", "");
    return;
  }
  double now = emscripten_get_now();
  if (!director->isAnimating()) {
    // In the background: nothing runs; a resize meanwhile shows the game as it stands.
    if (p.input->takeRedraw()) p.sceneRenderer->drawScene(director->getRunningScene());
    p.last = now;
    return;
  }
  // The browser calls at the screen's rate. A screen much faster than the game's frame rate (120 Hz for a
  // 60 Hz game) skips every other call; a 60 or 90 Hz one runs every call, early calls included.
  double interval = director->getAnimationInterval() * 1000.0;
  if (now - p.last < interval * 0.55) return;
  p.input->flushSensor();
  p.input->takeRedraw();  // this frame draws anyway
  // A long stall (a tab in the background, a debugger) must not fast-forward the game.
  float dt = std::min(0.25f, float((now - p.last) / 1000.0));
  p.last = now;
  director->mainLoop(dt);
  recordFrameTime(emscripten_get_now() - now);
}

}  // namespace

int runHost(int, char**, Application& application) {
  if (page) return 0;  // one game per page
  page = new Page();
  Page& p = *page;
  p.application = &application;
  whisk_set_title(application.windowTitle().c_str());

  FileUtils& files = FileUtils::getInstance();
  files.setAssetRoot(kAssetRoot);
  if (!files.setWritablePath(kWritableFolder)) {
    log("WebHost: cannot use %s as the writable folder", kWritableFolder);
    whisk_page_state("failed", "storage");
    return 1;
  }
  // The saved state (settings, kept face photos) comes back from IndexedDB before the game launches.
  WebStorage::mount(kWritableFolder);
  // As on the desktop: the game may begin loading what its first frame shows before the surface opens.
  application.applicationWillOpenSurface();
  if (!makeContext(p, application.surfaceAttributes())) {
    whisk_page_state("failed", "webgl");
    return 1;
  }
  p.canvas.fit();
  // Sounds are played by Web Audio.
  installHostAudio(std::make_unique<WebAudioBackend>());

  Director* director = Director::getInstance();
  director->setFramePlacement(p.canvas.pixelSize(), p.canvas.frameRect());
  p.sceneRenderer = SceneRenderer::create();
  if (!p.sceneRenderer) {
    whisk_page_state("failed", "webgl");
    return 1;
  }
  p.services = std::make_unique<WebServices>([] { return page->canvas.frameRect().size; },
                                             [] { return page->canvas.density(); });
  HostServices::setCurrent(p.services.get());
  p.events = std::make_unique<HostEvents>(application, *p.services);
  p.input = std::make_unique<WebInput>(p.canvas, *p.events);
  p.input->listen();
  installPageInspection(p.canvas);

  p.sceneRenderer->attachToDirector();
  // One call per animation frame of the browser; main returns and the page goes on. The first calls wait
  // for the saved state, then launch the game.
  emscripten_set_main_loop_arg(frame, nullptr, 0, false);
  return 0;
}

}  // namespace whisk
