# The browser build: included by the top CMakeLists.txt when emcmake configures it (EMSCRIPTEN is set).
# The engine's libraries are the ones tools/web/build-deps.sh compiled from Debian's source packages into
# WHISK_WEB_DEPS; pkg-config finds them there and nowhere else (the machine's own .pc files describe
# native libraries). GL ES 2 is emscripten's own, on WebGL 1. See docs/web.md.
set(WHISK_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH "The browser build's libraries (tools/web/build-deps.sh)")
if(NOT EXISTS "${WHISK_WEB_DEPS}/lib/pkgconfig/libpng.pc")
  message(FATAL_ERROR "No web libraries in ${WHISK_WEB_DEPS}: run bash tools/web/build-deps.sh first")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${WHISK_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Emscripten's toolchain looks for libraries only below its roots; the deps folder is one of them.
list(APPEND CMAKE_FIND_ROOT_PATH "${WHISK_WEB_DEPS}")
# Header-only RapidJSON is linked into the deps' include folder from Debian's /usr/include.
include_directories(SYSTEM "${WHISK_WEB_DEPS}/include")

# Nothing runs natively in this build: no tests, benchmarks, fuzzers or asset tools.
set(WHISK_BENCH OFF CACHE BOOL "" FORCE)
set(WHISK_FUZZ OFF CACHE BOOL "" FORCE)
set(WHISK_SANITIZE OFF CACHE BOOL "" FORCE)

# The asset tree the page preloads: the native build's (tools/web/build.sh makes it first).
set(WHISK_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH "The built asset tree packaged into the page's .data file")
