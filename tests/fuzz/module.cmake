# Fuzz harnesses for every loader (tests/fuzz/*_fuzz.cpp). In the ordinary builds each harness links a
# replay driver and the CTest entry fuzz.NAME feeds it the inputs that once broke that loader
# (tests/fuzz/regressions/NAME/) and the shipped files of its kind. With WHISK_FUZZ=ON (clang) the
# harnesses link libFuzzer instead (the option is set in the top CMakeLists.txt, before any target) and tools/fuzz.sh runs them (docs/robustness.md).

set(WHISK_FUZZ_SEEDS_image ${CMAKE_BINARY_DIR}/assets/ui)
set(WHISK_FUZZ_SEEDS_plist ${CMAKE_SOURCE_DIR}/assets-src/particles)
set(WHISK_FUZZ_SEEDS_particle ${CMAKE_SOURCE_DIR}/assets-src/particles)
set(WHISK_FUZZ_SEEDS_scene ${CMAKE_SOURCE_DIR}/assets-src/scenes/HomeLayer.csb)
set(WHISK_FUZZ_SEEDS_armature ${CMAKE_SOURCE_DIR}/assets-src/scenes/scenefiles/acg/1/model1/model1/model1.ExportJson)
set(WHISK_FUZZ_SEEDS_script ${CMAKE_SOURCE_DIR}/tests/e2e)
set(WHISK_FUZZ_SEEDS_settings "")

file(GLOB WHISK_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(source ${WHISK_FUZZ_SOURCES})
  get_filename_component(harness ${source} NAME_WE)
  string(REPLACE "_fuzz" "" name ${harness})
  add_executable(fuzz-${name} ${source})
  target_link_libraries(fuzz-${name} PRIVATE whisk)
  if(name STREQUAL "script")
    target_link_libraries(fuzz-${name} PRIVATE whisk_automation)  # the script language is the automation's
  endif()
  if(WHISK_FUZZ)
    target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(fuzz-${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
    add_test(NAME fuzz.${name}
             COMMAND fuzz-${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${name} ${WHISK_FUZZ_SEEDS_${name}})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  endif()
endforeach()
