# The render module: OpenGL ES 2.0 (GLSL ES 1.00) drawing and FreeType text layout.
# EGL is linked publicly because the engine tests create a display-less context with it and the hosts
# reach GL through EGL anyway (the benchmarks get SDL2 from the top CMakeLists.txt).
if(EMSCRIPTEN)
  # In the browser GL ES 2 is emscripten's own library over WebGL 1, linked by the page (engine/host/web).
  pkg_check_modules(WHISK_RENDER_DEPS REQUIRED IMPORTED_TARGET freetype2)
else()
  pkg_check_modules(WHISK_RENDER_DEPS REQUIRED IMPORTED_TARGET glesv2 egl freetype2)
endif()
target_link_libraries(whisk PUBLIC PkgConfig::WHISK_RENDER_DEPS)
# The texture cache decodes pictures ahead on a worker thread (TextureCache.h, WHISK_THREADS).
find_package(Threads REQUIRED)
target_link_libraries(whisk PUBLIC Threads::Threads)
