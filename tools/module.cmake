# Asset tools written in C++. scene-validator checks the scene and armature files of a built asset tree.
add_executable(scene-validator tools/scenes/main.cpp tools/scenes/SceneValidator.cpp)
target_link_libraries(scene-validator PRIVATE whisk)

# Scene and armature sources are readable JSON already named as the game loads them: shipping copies them.
add_custom_target(scene-files ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets-src/scenes ${CMAKE_BINARY_DIR}/assets
  COMMENT "Copying scene and armature files into ${CMAKE_BINARY_DIR}/assets")
add_dependencies(scene-files assets)

# Every scene file of the built tree must name only files that exist.
add_test(NAME tools.scene-validator COMMAND scene-validator ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(tools.scene-validator PROPERTIES LABELS tools)

# The validator's own tests run inside engine_tests, so they need its source there too.
if(TARGET engine_tests)
  target_sources(engine_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/scenes/SceneValidator.cpp)
endif()

# The particle preview and the asset contract check live in tools/assets/.
include(${CMAKE_SOURCE_DIR}/tools/assets/module.cmake)

# Every built file can be read by any user: an installed copy is played by people other than its builder.
add_test(NAME tools.assets-readable
         COMMAND sh -c "unreadable=$(find \"$0\" -type f ! -perm -o=r | head -5); [ -z \"$unreadable\" ] || { echo \"not readable by others: $unreadable\"; exit 1; }"
                 ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(tools.assets-readable PROPERTIES LABELS tools)

# The layering check: every include of engine/, game/ and tools/ against its module's row in
# tools/layering/layering.py, and docs/engine.md's table against the same rows.
add_test(NAME layering COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/layering/layering.py --root ${CMAKE_SOURCE_DIR})
set_tests_properties(layering PROPERTIES LABELS tools)
