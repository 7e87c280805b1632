# The game: everything under game/ except the program's entry point builds the library frosting_game;
# its tests (tests/game/) build the program game_tests.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/game/main\\.cpp$")
list(FILTER GAME_SOURCES EXCLUDE REGEX "/game/platform/android/")
add_library(frosting_game STATIC ${GAME_SOURCES})
target_include_directories(frosting_game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(frosting_game PUBLIC whisk)

file(GLOB_RECURSE GAME_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/game/*.cpp)
if(GAME_TEST_SOURCES)
  # Screens are tested on the real asset tree, drawn through the engine's headless test context.
  add_executable(game_tests ${GAME_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/engine/render/GLTestContext.cpp)
  target_link_libraries(game_tests PRIVATE frosting_game GTest::gtest GTest::gtest_main)
  target_compile_definitions(game_tests PRIVATE WHISK_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
  add_dependencies(game_tests scene-files)
  gtest_discover_tests(game_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS game)
endif()

# The platform bridges reach the host services (whisk_host); the Android host and its JVM test.
include(${CMAKE_SOURCE_DIR}/game/platform/android/module.cmake)
