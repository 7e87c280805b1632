/*
 * Makes the SDL window with its GL context, then answers questions about its size and presents
 * finished frames. open comes first, once SDL video is running, and sets the handles, the start
 * shape and the vsync flag that the other methods use. Sizes are asked of SDL on each call instead
 * of being stored, so frameRect follows a resize with no extra step, while the shape it fits stays
 * the one from open.
 */
#include "engine/host/sdl/HostWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/Image.h"
#include "engine/host/FrameFit.h"

namespace whisk {

namespace {

// Mesa's GL driver (…/dri/*_dri.so) is unloaded when SDL shuts GL down, orphaning a few allocations it
// keeps for the process; leak checkers then report them from an unknown module. Keeping the driver
// loaded until the process ends changes nothing else.
void keepGlDriverLoaded() {
  // Visits every shared object in the process; returning 0 from the callback keeps the walk going.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD only finds a library that is already loaded, and RTLD_NODELETE pins it
        // there. The returned handle is dropped because nothing will close it.
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/")) dlopen(info->dlpi_name, RTLD_NOLOAD | RTLD_NODELETE | RTLD_LAZY);
        return 0;
      },
      nullptr);
}

}  // namespace

// The context goes before the window it was made for. The null checks cover an open that never ran
// or stopped halfway.
HostWindow::~HostWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

bool HostWindow::open(const Config& config) {
  // SDL reads these attributes when it creates the window and the context, so they must all be set
  // before either call.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, config.surface.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, config.surface.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, config.surface.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, config.surface.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.surface.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.surface.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // This flavour of full screen takes the desktop's current size instead of switching the video
  // mode.
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                             config.height, flags);
  if (!window_) {
    log("HostWindow: cannot create a %dx%d window: %s", config.width, config.height, SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  // window_ stays set on this path and the destructor releases it.
  if (!context_) {
    log("HostWindow: cannot create an OpenGL ES 2 context: %s", SDL_GetError());
    return false;
  }
  // Only now is the driver sure to be loaded, so an earlier call could find nothing to pin.
  keepGlDriverLoaded();
  frameShape_ = FrameFit::startShape(drawableSize());
  // Adaptive sync first (late frames tear instead of waiting a whole refresh), then plain vsync.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  int stencil = 0;
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
  // The size granted can be read only once a context exists. Too few bits are logged, but the
  // window still opens.
  if (stencil < config.surface.stencilBits) {
    log("HostWindow: asked for %d stencil bits, got %d: clipping may not work", config.surface.stencilBits, stencil);
  }
  return true;
}

Size HostWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {float(w), float(h)};
}

Size HostWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {float(w), float(h)};
}

Rect HostWindow::frameRect() const { return FrameFit::place(drawableSize(), frameShape_); }

float HostWindow::pixelDensity() const {
  Size window = windowSize();
  return window.width > 0 ? drawableSize().width / window.width : 1.0f;
}

void HostWindow::setSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

bool HostWindow::setIcon(const Image& image) {
  // The surface below is described to SDL as plain RGBA, with no way to say that the colours are
  // already multiplied by alpha, so such an image is turned down. This refusal logs nothing.
  if (image.empty() || image.hasPremultipliedAlpha()) return false;
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.getData()), image.getWidth(),
                                                            image.getHeight(), 32, image.getWidth() * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("HostWindow: cannot make the window icon: %s", SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  return true;
}

void HostWindow::toggleFullscreen() {
  // The state is read from SDL's flags each time, so there is no copy here to fall out of step.
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void HostWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace whisk
