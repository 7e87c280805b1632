# The studio module reads scene and armature files with RapidJSON (header-only, Debian's rapidjson-dev).
# Its benchmark opens a GL context through SDL's offscreen driver and compares with nlohmann-json.
if(WHISK_BENCH AND NOT WHISK_SANITIZE)
  pkg_check_modules(WHISK_STUDIO_BENCH_SDL2 REQUIRED IMPORTED_TARGET sdl2)
  # The benchmark targets are defined after the module files are read, so link once the directory is done.
  function(whisk_studio_link_bench)
    if(TARGET studio_bench)
      target_link_libraries(studio_bench PRIVATE PkgConfig::WHISK_STUDIO_BENCH_SDL2)
    endif()
  endfunction()
  cmake_language(DEFER CALL whisk_studio_link_bench)
endif()
