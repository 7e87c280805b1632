# The render module: OpenGL ES 2.0 (GLSL ES 1.00) drawing and FreeType text layout.
# EGL is linked publicly because the engine tests create a display-less context with it and the hosts
# reach GL through EGL anyway; SDL2 is needed only by the render benchmark, which compares with SDL's renderer.
pkg_check_modules(WHISK_RENDER_DEPS REQUIRED IMPORTED_TARGET glesv2 egl freetype2)
target_link_libraries(whisk PUBLIC PkgConfig::WHISK_RENDER_DEPS)

if(WHISK_BENCH AND NOT WHISK_SANITIZE)
  pkg_check_modules(WHISK_RENDER_BENCH_SDL2 REQUIRED IMPORTED_TARGET sdl2)
  # The benchmark targets are defined after the module files are read, so link once the directory is done.
  function(whisk_render_link_bench)
    if(TARGET render_bench)
      target_link_libraries(render_bench PRIVATE PkgConfig::WHISK_RENDER_BENCH_SDL2)
    endif()
  endfunction()
  cmake_language(DEFER CALL whisk_render_link_bench)
endif()
