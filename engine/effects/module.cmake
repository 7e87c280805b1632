# Effects: zlib inflates the gzip-compressed textures that particle files may embed.
pkg_check_modules(WHISK_ZLIB REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(whisk PUBLIC PkgConfig::WHISK_ZLIB)
# The pixel count scans a whole screen every couple of seconds while a child eats; its loops are written
# to vectorise, which GCC does at -O2 only when asked (Clang, the phone's compiler, does by default).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/effects/PixelCount.cpp PROPERTIES COMPILE_OPTIONS "-ftree-vectorize")
endif()
