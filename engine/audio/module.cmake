# The audio module plays through SDL2_mixer. Only the files that include SDL headers get SDL's include
# folders, and none of pkg-config's defines (_XOPEN_SOURCE=600 among them) reach the rest of the engine.
pkg_check_modules(SDL2 REQUIRED sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED SDL2_mixer)
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/engine/audio/SdlMixerBackend.cpp
  # The SDL backend tests read the mixer's own state (channel volume, music position) to check it.
  ${CMAKE_SOURCE_DIR}/tests/engine/audio/SdlMixerBackendTest.cpp
  PROPERTIES INCLUDE_DIRECTORIES "${SDL2_INCLUDE_DIRS}")
target_link_libraries(whisk PUBLIC ${SDL2_MIXER_LINK_LIBRARIES} ${SDL2_LINK_LIBRARIES})
