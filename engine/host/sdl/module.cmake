# The SDL hosts: runHost, the desktop window with its input and services, and the headless window on SDL's
# offscreen driver that the automation plays in. Built as `whisk_host`, the only library that includes
# SDL's headers (video, input, and the mixer); a program links it for its main().
pkg_check_modules(WHISK_HOST_SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The sound: runHost installs SdlMixerBackend into the engine's AudioEngine.
pkg_check_modules(WHISK_HOST_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
file(GLOB WHISK_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/sdl/*.cpp)
add_library(whisk_host STATIC ${WHISK_HOST_SOURCES})
target_link_libraries(whisk_host PUBLIC whisk_automation whisk_camera whisk_host_interface
                      PRIVATE PkgConfig::WHISK_HOST_SDL2 PkgConfig::WHISK_HOST_SDL2_MIXER)
target_compile_definitions(whisk_host PRIVATE WHISK_VERSION="${PROJECT_VERSION}")
