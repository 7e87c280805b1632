/*
 * Sets up one off-screen OpenGL ES 2 context through EGL and lends it to the tests by making it
 * current or releasing it. The first call of either public function builds the display, context
 * and pbuffer, and later calls reuse them. Each step that fails is logged and leaves the tests
 * without a context.
 */
#include "tests/engine/render/GLTestContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/base/Log.h"

namespace whisk::testing {

namespace {

struct Context {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
};

// Created once per process; EGL tears it down when the process ends.
bool createContext(Context* c) {
  // An extension function, so it is looked up at run time and may be absent.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    log("GLTestContext: eglGetPlatformDisplayEXT is missing");
    return false;
  }
  c->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (c->display == EGL_NO_DISPLAY || !eglInitialize(c->display, nullptr, nullptr)) {
    log("GLTestContext: no surfaceless EGL display");
    return false;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig can succeed and still find no match, so the count is checked too.
  if (!eglChooseConfig(c->display, configAttributes, &config, 1, &count) || count == 0) {
    log("GLTestContext: no RGBA8888 / depth 24 / stencil 8 configuration");
    return false;
  }
  // eglCreateContext makes a context for the API bound at that moment, so this has to come first.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  c->context = eglCreateContext(c->display, config, EGL_NO_CONTEXT, contextAttributes);
  const EGLint surfaceAttributes[] = {EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_NONE};
  c->surface = eglCreatePbufferSurface(c->display, config, surfaceAttributes);
  if (c->context == EGL_NO_CONTEXT || c->surface == EGL_NO_SURFACE) {
    log("GLTestContext: cannot create a GLES2 context and pbuffer");
    return false;
  }
  return true;
}

Context* shared() {
  static Context context;
  // Runs once and remembers failure as well: after a failed attempt each call returns null without
  // trying again. `context` is declared above because this initializer fills it.
  static bool created = createContext(&context);
  return created ? &context : nullptr;
}

}  // namespace

bool makeTestContextCurrent() {
  Context* c = shared();
  return c && eglMakeCurrent(c->display, c->surface, c->surface, c->context);
}

void releaseTestContext() {
  if (Context* c = shared()) eglMakeCurrent(c->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace whisk::testing
