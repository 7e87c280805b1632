# The hosts: the desktop SDL window, the headless runner with its automation driver, and the host services
# the game reaches the outside world through. Built as `whisk_host`, apart from `whisk`, because only this
# folder may include SDL's video and input headers.
pkg_check_modules(WHISK_HOST_SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(nlohmann_json 3 REQUIRED)

file(GLOB WHISK_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/*.cpp
     ${CMAKE_SOURCE_DIR}/engine/host/camera/*.cpp)
add_library(whisk_host STATIC ${WHISK_HOST_SOURCES})
# The desktop camera reads webcams through libv4l2 (Debian's libv4l-dev), which converts their formats.
pkg_check_modules(WHISK_HOST_V4L2 REQUIRED IMPORTED_TARGET libv4l2)
# The album asks the XDG desktop portal over D-Bus through GIO (Debian's libglib2.0-dev).
pkg_check_modules(WHISK_HOST_GIO REQUIRED IMPORTED_TARGET gio-2.0)
target_link_libraries(whisk_host PUBLIC whisk PRIVATE PkgConfig::WHISK_HOST_SDL2 PkgConfig::WHISK_HOST_V4L2
                      PkgConfig::WHISK_HOST_GIO nlohmann_json::nlohmann_json)
target_compile_definitions(whisk_host PRIVATE WHISK_VERSION="${PROJECT_VERSION}")

# A small scene of named squares for trying the host by hand and for the host tests; not the game.
file(GLOB WHISK_SANDBOX_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/sandbox/*.cpp)
add_executable(whisk-sandbox ${WHISK_SANDBOX_SOURCES})
target_link_libraries(whisk-sandbox PRIVATE whisk_host)

file(GLOB WHISK_HOST_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
if(WHISK_HOST_TEST_SOURCES)
  add_executable(host_tests ${WHISK_HOST_TEST_SOURCES})
  target_link_libraries(host_tests PRIVATE whisk_host PkgConfig::WHISK_HOST_SDL2 PkgConfig::WHISK_HOST_GIO
                                           nlohmann_json::nlohmann_json GTest::gtest
                                           GTest::gtest_main)
  add_dependencies(host_tests whisk-sandbox)
  target_compile_definitions(host_tests PRIVATE WHISK_SANDBOX_PROGRAM="$<TARGET_FILE:whisk-sandbox>"
                                                WHISK_HOST_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/host/data")
  gtest_discover_tests(host_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS host)
endif()
