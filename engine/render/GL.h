// GL: the one place that includes the OpenGL ES 2.0 headers (GL.cpp also EGL's, to look up extension
// calls). Only engine/render/*.cpp include it; public headers of the module use plain integer handles so
// nothing above the renderer sees GL.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace whisk::gl {

// Whether a GL context is current on this thread (GL calls without one are no-ops returning zero).
bool hasCurrentContext();
// Whether the current context's extension string names `extension` exactly.
bool hasExtension(const char* extension);
// Whether the current context is a browser's WebGL (its version string says so), which has rules of its own.
bool isWebGL();

// Writing a buffer's storage in place: GL_EXT_map_buffer_range, unmapped with GL_OES_mapbuffer's call.
struct BufferMapping {
  PFNGLMAPBUFFERRANGEEXTPROC map = nullptr;
  PFNGLFLUSHMAPPEDBUFFERRANGEEXTPROC flushRange = nullptr;
  PFNGLUNMAPBUFFEROESPROC unmap = nullptr;
  explicit operator bool() const { return map && flushRange && unmap; }
};
// The current context's, or an empty one when it offers no mapping (WebGL never does).
BufferMapping bufferMapping();

}  // namespace whisk::gl
