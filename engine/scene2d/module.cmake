# The drawing nodes need nothing beyond the render module; SDL2 is linked only into the sprite benchmark,
# which compares whisk's sprites with SDL's renderer.
if(WHISK_BENCH AND NOT WHISK_SANITIZE)
  pkg_check_modules(WHISK_SCENE2D_BENCH_SDL2 REQUIRED IMPORTED_TARGET sdl2)
  # The benchmark targets are defined after the module files are read, so link once the directory is done.
  function(whisk_scene2d_link_bench)
    if(TARGET sprites_bench)
      target_link_libraries(sprites_bench PRIVATE PkgConfig::WHISK_SCENE2D_BENCH_SDL2)
    endif()
  endfunction()
  cmake_language(DEFER CALL whisk_scene2d_link_bench)
endif()
