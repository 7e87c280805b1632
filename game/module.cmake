# The game: everything under game/ except the program's entry point builds the library frosting_game;
# its tests (tests/game/) build the program game_tests.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/game/main\\.cpp$")
list(FILTER GAME_SOURCES EXCLUDE REGEX "/game/platform/android/")
list(FILTER GAME_SOURCES EXCLUDE REGEX "/game/web/")
add_library(frosting_game STATIC ${GAME_SOURCES})
target_include_directories(frosting_game PUBLIC ${CMAKE_SOURCE_DIR})
# The game reaches the outside world through the host interface only (no SDL, no JNI).
target_link_libraries(frosting_game PUBLIC whisk whisk_host_interface)

if(EMSCRIPTEN)
  # The browser build's program is the page (game/web/module.cmake); nothing below runs in a browser.
  include(${CMAKE_SOURCE_DIR}/game/web/module.cmake)
  return()
endif()

# The program: build/frosting-fair, with the asset tree beside it in build/assets.
add_executable(frosting-fair ${CMAKE_SOURCE_DIR}/game/main.cpp)
# The program runs in the SDL hosts (desktop window, or headless with the automation).
target_link_libraries(frosting-fair PRIVATE frosting_game whisk_host)
add_dependencies(frosting-fair scene-files)

file(GLOB_RECURSE GAME_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/game/*.cpp)
if(GAME_TEST_SOURCES)
  # Screens are tested on the real asset tree, drawn through the engine's headless test context.
  add_executable(game_tests ${GAME_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/engine/render/GLTestContext.cpp)
  # They play sound through the SDL hosts' mixer backend on SDL's dummy output (tests/game/support).
  target_link_libraries(game_tests PRIVATE frosting_game whisk_host GTest::gtest GTest::gtest_main)
  target_compile_definitions(game_tests PRIVATE WHISK_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
  add_dependencies(game_tests scene-files)
  gtest_discover_tests(game_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS game)
endif()

# Scripted headless playthroughs: each tests/e2e/*.script is one test of the real program.
file(GLOB E2E_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.script)
foreach(script ${E2E_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  set(out ${CMAKE_BINARY_DIR}/e2e/${name})
  # Each run starts from a fresh writable folder, as a first launch does (the settings store and photos
  # of an earlier run must not leak into this one).
  add_test(NAME e2e.${name}
           COMMAND sh -c "rm -rf '${out}' && exec env SDL_AUDIODRIVER=dummy \"$0\" --headless --script '${script}' --log '${out}/events.jsonl' --shots '${out}/shots' --data '${out}/data'"
                   $<TARGET_FILE:frosting-fair>)
  set_tests_properties(e2e.${name} PROPERTIES LABELS e2e)
endforeach()
# --frame-times logs every frame the loop runs, with its screen (docs/performance.md).
add_test(NAME e2e.frame-times
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/frame-times.sh $<TARGET_FILE:frosting-fair>
                 ${CMAKE_BINARY_DIR}/e2e/frame-times)
set_tests_properties(e2e.frame-times PROPERTIES LABELS e2e)
# --record-frames draws the frames the README's clip is made of (tools/make-clip.sh).
add_test(NAME e2e.record-frames
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/record-frames.sh $<TARGET_FILE:frosting-fair>
                 ${CMAKE_BINARY_DIR}/e2e/record-frames)
set_tests_properties(e2e.record-frames PROPERTIES LABELS e2e)
# The same seed plays the same run (the mixing run reaches the customers' random cheers).
add_test(NAME e2e.same-seed-same-run
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/same-seed.sh $<TARGET_FILE:frosting-fair>
                 ${CMAKE_SOURCE_DIR}/tests/e2e/mixing-normal.script ${CMAKE_BINARY_DIR}/e2e/same-seed)
set_tests_properties(e2e.same-seed-same-run PROPERTIES LABELS e2e)
# Every screen covers tall phones and tablets: no black band at the top or bottom of any screen's shot.
add_test(NAME e2e.frame-edges
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/frame-edges.sh $<TARGET_FILE:frosting-fair>
                 ${CMAKE_BINARY_DIR}/e2e/frame-edges ${CMAKE_SOURCE_DIR}/tests/e2e/screen-tour.script
                 ${CMAKE_SOURCE_DIR}/tests/e2e/rainbow-tour.script)
set_tests_properties(e2e.frame-edges PROPERTIES LABELS e2e)

# Broken files: the journey from the home screen past the mixer over copies of the built tree with one
# file of each kind missing, cut short or random bytes; no crash, a line naming it, and still playable.
foreach(kind picture sheet scene armature particle sound font settings)
  add_test(NAME e2e.broken-assets.${kind}
           COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/e2e/broken-assets.py $<TARGET_FILE:frosting-fair>
                   ${CMAKE_BINARY_DIR}/assets ${CMAKE_BINARY_DIR}/e2e/broken-assets/${kind} ${kind})
  set_tests_properties(e2e.broken-assets.${kind} PROPERTIES LABELS e2e)
endforeach()

# Face photos stay in the writable folder, go when deleted, never reach a log; every opened camera is closed.
add_test(NAME e2e.photo-privacy
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/photo-privacy.sh $<TARGET_FILE:frosting-fair>
                 ${CMAKE_SOURCE_DIR}/tests/e2e ${CMAKE_BINARY_DIR}/e2e/photo-privacy)
set_tests_properties(e2e.photo-privacy PROPERTIES LABELS e2e)

# The exit dialog's yes and the window's close button end the session once each.
add_test(NAME e2e.session-end
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/session-end.sh $<TARGET_FILE:frosting-fair>
                 ${CMAKE_SOURCE_DIR}/tests/e2e ${CMAKE_BINARY_DIR}/e2e/session-end)
set_tests_properties(e2e.session-end PROPERTIES LABELS e2e)

# `cmake --install BUILD --prefix PREFIX`: the program, its assets where the host looks for them beside an
# installed program (share/frosting-fair/assets), the launcher entry and the hicolor icons.
include(GNUInstallDirs)
install(TARGETS frosting-fair RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/frosting-fair/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/frosting-fair.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(px 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_BINARY_DIR}/assets/icons/${px}x${px}/frosting-fair.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps)
endforeach()
# The launcher entry is one desktop-file-validate accepts.
add_test(NAME tools.desktop-entry COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/packaging/frosting-fair.desktop)
set_tests_properties(tools.desktop-entry PROPERTIES LABELS tools)
# Installed into a fresh prefix and played to the home screen by another user, with no file missing.
add_test(NAME e2e.installed-copy
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/installed-copy.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_SOURCE_DIR}/tests/install/home.script ${CMAKE_BINARY_DIR}/e2e/installed-copy)
set_tests_properties(e2e.installed-copy PROPERTIES LABELS e2e SKIP_RETURN_CODE 77)

# The Android host and its JVM test.
include(${CMAKE_SOURCE_DIR}/game/platform/android/module.cmake)

# The decoration benchmark draws the built pictures on the same context.
if(TARGET decoration_bench)
  target_link_libraries(decoration_bench PRIVATE frosting_game)
  target_sources(decoration_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine/render/GLTestContext.cpp)
  target_compile_definitions(decoration_bench PRIVATE WHISK_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
endif()
# The eating-check benchmarks measure game code on the tests' headless GL context (the eating screen's
# on the built asset tree).
if(TARGET eat_bench)
  target_link_libraries(eat_bench PRIVATE frosting_game)
  target_sources(eat_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine/render/GLTestContext.cpp)
endif()

# The rainbow cupcake benchmark draws the game's own band pictures: it reads the built asset tree.
if(TARGET rainbow_bench)
  target_link_libraries(rainbow_bench PRIVATE frosting_game)
  target_sources(rainbow_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine/render/GLTestContext.cpp)
  target_compile_definitions(rainbow_bench PRIVATE WHISK_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
  add_dependencies(rainbow_bench assets)
endif()
if(TARGET eating_screen_bench)
  target_link_libraries(eating_screen_bench PRIVATE frosting_game)
  target_sources(eating_screen_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine/render/GLTestContext.cpp)
  target_compile_definitions(eating_screen_bench PRIVATE WHISK_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
  add_dependencies(eating_screen_bench scene-files)
endif()
