#!/usr/bin/env bash
# Builds the engine's libraries for the browser: zlib, libpng, FreeType, libjpeg-turbo and pugixml, each
# from Debian's own source package (apt-get source, with Debian's patches applied), compiled with Debian's
# emscripten into static libraries under build-web/deps (include/, lib/, lib/pkgconfig/). RapidJSON is
# header-only: Debian's /usr/include/rapidjson is linked in as it stands. Emscripten's own ports would
# download from the internet; these come from the same archive as every other package the project uses.
#
# Everything stays inside the clone: sources in build-web/src, builds in build-web/src/<package>-build.
# A stamp per source package and version (build-web/deps/stamps) skips a library already built; a new
# Debian version, or a changed build recipe below, builds it again.
#
#   bash tools/web/build-deps.sh [BUILD-WEB-FOLDER]     (default: build-web in the clone)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="${1:-$root/build-web}"
mkdir -p "$web"
web="$(cd "$web" && pwd)"
src="$web/src"
deps="$web/deps"
stamps="$deps/stamps"
jobs="${WHISK_WEB_JOBS:-6}"
mkdir -p "$src" "$deps/include" "$deps/lib/pkgconfig" "$stamps"

# Debian's emscripten needs node's acorn from Debian's node-acorn, and its prebuilt, frozen library cache.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
for tool in emcc emcmake apt-get dpkg-source; do
  command -v "$tool" >/dev/null || { echo "build-deps: $tool is missing; run tools/install-deps.sh" >&2; exit 1; }
done

# The recipe's own fingerprint goes into every stamp, so changing how a library is built rebuilds it.
recipe="$(sha256sum "$0" | cut -c1-12)"
flags="-O2"

# The version apt-get source would fetch: from the name of its .dsc, without downloading anything.
source_version() {
  apt-get source --print-uris -qq "$1" 2>/dev/null | sed -n "s/^'[^']*' \([^ ]*\)\.dsc .*/\1/p" | head -n1
}

# Fetches and unpacks source package $1 into $src/$1-<version>; prints that folder.
unpack() {
  local package="$1" dsc="$2"
  local folder="$src/$dsc"
  if [ ! -d "$folder" ]; then
    rm -rf "$src/fetch-$package"
    mkdir -p "$src/fetch-$package"
    (cd "$src/fetch-$package" && apt-get source -qq "$package" >/dev/null 2>"$src/fetch-$package.log") || {
      cat "$src/fetch-$package.log" >&2
      echo "build-deps: cannot fetch the source package $package (is a deb-src line in /etc/apt/sources.list.d?)" >&2
      exit 1
    }
    local unpacked
    unpacked="$(find "$src/fetch-$package" -mindepth 1 -maxdepth 1 -type d | head -n1)"
    mv "$unpacked" "$folder"
    rm -rf "$src/fetch-$package" "$src/fetch-$package.log"
  fi
  echo "$folder"
}

# Configures, builds and installs a CMake project with emcmake: build <folder> <cmake options...>.
cmake_build() {
  local folder="$1"
  shift
  local out="$folder-build"
  rm -rf "$out"
  emcmake cmake -S "$folder" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
    -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DCMAKE_PREFIX_PATH="$deps" \
    -DCMAKE_FIND_ROOT_PATH="$deps" -DBUILD_SHARED_LIBS=OFF "$@" >"$out.log" 2>&1 || { tail -n 40 "$out.log" >&2; exit 1; }
  cmake --build "$out" -j "$jobs" >>"$out.log" 2>&1 || { tail -n 40 "$out.log" >&2; exit 1; }
  cmake --install "$out" >>"$out.log" 2>&1 || { tail -n 40 "$out.log" >&2; exit 1; }
}

build_zlib() {
  # Debian's zlib source has no win32/ folder, which its CMake file needs: zlib's own configure script,
  # run in a copy of the sources so the unpacked tree stays as Debian made it.
  local folder="$1" out="$1-build"
  rm -rf "$out"
  cp -r "$folder" "$out"
  (cd "$out" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$deps" && emmake make -j "$jobs" libz.a &&
    emmake make install) >"$out.log" 2>&1 || { tail -n 40 "$out.log" >&2; exit 1; }
}

build_libpng() {
  cmake_build "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -Dld-version-script=OFF \
    -DZLIB_ROOT="$deps" -DZLIB_INCLUDE_DIR="$deps/include" -DZLIB_LIBRARY="$deps/lib/libz.a" -DM_LIBRARY=""
}

build_freetype() {
  # Fonts are plain TrueType here: no bzip2, Brotli, HarfBuzz or PNG glyphs; zlib for compressed fonts.
  cmake_build "$1" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$deps" -DZLIB_INCLUDE_DIR="$deps/include" -DZLIB_LIBRARY="$deps/lib/libz.a"
}

build_libjpeg_turbo() {
  # WebAssembly has no SIMD code in libjpeg-turbo; the portable C paths are used. CMake's type-size probe
  # misreads emscripten's objects (it reports 9 bytes): wasm32's sizes are given.
  cmake_build "$1" -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
    -DCMAKE_INSTALL_LIBDIR="$deps/lib" -DCMAKE_INSTALL_INCLUDEDIR="$deps/include"
}

build_pugixml() {
  cmake_build "$1" -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_INSTALL_LIBDIR=lib
}

# Source package, then its build function.
libraries=(zlib:build_zlib libpng1.6:build_libpng freetype:build_freetype libjpeg-turbo:build_libjpeg_turbo
           pugixml:build_pugixml)
for entry in "${libraries[@]}"; do
  package="${entry%%:*}"
  build="${entry#*:}"
  dsc="$(source_version "$package")"
  if [ -z "$dsc" ]; then
    echo "build-deps: apt knows no source package $package (a deb-src line is needed; tools/install-deps.sh adds one)" >&2
    exit 1
  fi
  stamp="$stamps/$dsc-$recipe"
  if [ -f "$stamp" ]; then
    continue
  fi
  echo "build-deps: building $dsc with emscripten"
  folder="$(unpack "$package" "$dsc")"
  rm -f "$stamps/${dsc%%_*}"_*
  "$build" "$folder"
  touch "$stamp"
done

# RapidJSON is header-only and the same on every platform: Debian's headers, not a copy.
if [ ! -d /usr/include/rapidjson ]; then
  echo "build-deps: /usr/include/rapidjson is missing (rapidjson-dev; run tools/install-deps.sh)" >&2
  exit 1
fi
ln -sfn /usr/include/rapidjson "$deps/include/rapidjson"
echo "build-deps: libraries ready in $deps"
