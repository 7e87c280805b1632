/*
 * Answers questions about the current GL context from its version and extension strings, and looks
 * up the buffer-mapping calls those extensions provide. Nothing is cached, so each answer is for
 * the context current at the time of the call.
 */
#include "engine/render/GL.h"

#include <cstring>

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#endif

namespace whisk::gl {

bool hasCurrentContext() { return glGetString(GL_VERSION) != nullptr; }

bool isWebGL() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::strstr(version, "WebGL") != nullptr;
}

bool hasExtension(const char* extension) {
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all) return false;
  size_t length = std::strlen(extension);
  // Whole words only: GL_OES_depth24 must not match GL_OES_depth24_foo.
  for (const char* at = std::strstr(all, extension); at; at = std::strstr(at + 1, extension)) {
    // The first test guards the second: at the start of the string there is no at[-1] to read.
    bool startsWord = at == all || at[-1] == ' ';
    bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

BufferMapping bufferMapping() {
  BufferMapping mapping;
#ifndef __EMSCRIPTEN__
  if (isWebGL() || !hasExtension("GL_EXT_map_buffer_range") || !hasExtension("GL_OES_mapbuffer")) return mapping;
  mapping.map = reinterpret_cast<PFNGLMAPBUFFERRANGEEXTPROC>(eglGetProcAddress("glMapBufferRangeEXT"));
  mapping.flushRange =
      reinterpret_cast<PFNGLFLUSHMAPPEDBUFFERRANGEEXTPROC>(eglGetProcAddress("glFlushMappedBufferRangeEXT"));
  mapping.unmap = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(eglGetProcAddress("glUnmapBufferOES"));
  // One missing entry point empties all three, so a caller never gets a map without its unmap.
  if (!mapping) mapping = {};
#endif
  return mapping;
}

}  // namespace whisk::gl
