// A GL ES 2 context for the render tests, with no display: EGL on Mesa's surfaceless platform with a
// small pbuffer (RGBA8888, 24-bit depth, 8-bit stencil), made current once per test process.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace whisk::testing {

// Makes the shared context current; false (logged) when EGL or GLES2 is unavailable.
bool makeTestContextCurrent();
// Releases the current context from the thread, so "no context" paths can be tested; the next
// makeTestContextCurrent() makes it current again.
void releaseTestContext();

}  // namespace whisk::testing
