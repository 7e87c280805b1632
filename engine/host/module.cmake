# The host interface: what a game and a platform bridge are written against (Application, HostServices,
# ScreenNames, HostEvents). Built as `whisk_host_interface`, with no SDL, so the game library and the
# Android bridge link nothing of the desktop. The hosts that run a game live one folder each below it:
#   engine/host/camera      the camera and the album: V4L2 webcams, the desktop portal, the scripted camera (whisk_camera)
#   engine/host/automation  the headless script player, its event log and headless services (whisk_automation)
#   engine/host/sdl         the desktop window and the headless window on SDL2, and runHost (whisk_host)
#   engine/host/web         the browser page: WebGL, the page's input and services, and its runHost (whisk_web_host);
#                           the browser build (EMSCRIPTEN) has only this host and the interface
file(GLOB WHISK_HOST_INTERFACE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/*.cpp)
add_library(whisk_host_interface STATIC ${WHISK_HOST_INTERFACE_SOURCES})
target_link_libraries(whisk_host_interface PUBLIC whisk)

if(EMSCRIPTEN)
  include(${CMAKE_SOURCE_DIR}/engine/host/web/module.cmake)
  return()
endif()

include(${CMAKE_SOURCE_DIR}/engine/host/camera/module.cmake)
include(${CMAKE_SOURCE_DIR}/engine/host/automation/module.cmake)
include(${CMAKE_SOURCE_DIR}/engine/host/sdl/module.cmake)

# A small scene of named squares for trying the host by hand and for the host tests; not the game.
file(GLOB WHISK_SANDBOX_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/sandbox/*.cpp)
add_executable(whisk-sandbox ${WHISK_SANDBOX_SOURCES})
target_link_libraries(whisk-sandbox PRIVATE whisk_host)

file(GLOB WHISK_HOST_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
if(WHISK_HOST_TEST_SOURCES)
  add_executable(host_tests ${WHISK_HOST_TEST_SOURCES})
  # The SDL_mixer backend tests read the mixer's own state (channel volume, music position) to check it.
  target_link_libraries(host_tests PRIVATE whisk_host PkgConfig::WHISK_HOST_SDL2 PkgConfig::WHISK_HOST_SDL2_MIXER
                                           PkgConfig::WHISK_HOST_GIO nlohmann_json::nlohmann_json GTest::gtest
                                           GTest::gtest_main)
  add_dependencies(host_tests whisk-sandbox)
  target_compile_definitions(host_tests PRIVATE WHISK_SANDBOX_PROGRAM="$<TARGET_FILE:whisk-sandbox>"
                                                WHISK_HOST_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/host/data"
                                                WHISK_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                                                WHISK_BUILT_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
  gtest_discover_tests(host_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS host)
endif()
