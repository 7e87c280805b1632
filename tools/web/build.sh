#!/usr/bin/env bash
# Builds the game for web browsers and leaves a folder any static server can serve: build-web/site/
# (index.html, frosting-fair.js, frosting-fair.wasm, frosting-fair.data, privacy.html, favicon.png).
#   1. the native tree's pictures, sounds, fonts and scene files (build/, targets assets and scene-files),
#      which the page preloads: the same asset tree the desktop plays;
#   2. the engine's libraries from Debian's source packages (tools/web/build-deps.sh, skipped when built);
#   3. the engine, the game and the browser host with emscripten (build-web/build, ninja, in parallel).
#
#   bash tools/web/build.sh            then serve build-web/site, e.g. bash tools/play.sh --web
# WHISK_WEB_JOBS sets the parallel jobs (default: the machine's processors, at most 6).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
jobs="${WHISK_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"
export WHISK_WEB_JOBS="$jobs"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# 1. The asset tree, built natively by the project's own tools.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --parallel "$jobs" --target assets scene-files

# 2. The libraries.
bash tools/web/build-deps.sh build-web

# 3. The page. -O2 keeps the engine's speed; the download stays far under its goal (docs/web.md).
if [ ! -f build-web/build/build.ninja ]; then
  emcmake cmake -S . -B build-web/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" -DWHISK_WEB_DEPS="$root/build-web/deps" \
    -DWHISK_WEB_ASSETS="$root/build/assets" >/dev/null
fi
cmake --build build-web/build --parallel "$jobs" --target frosting-fair

site=build-web/site
rm -rf "$site.new"
mkdir -p "$site.new"
cp build-web/build/frosting-fair.html "$site.new/index.html"
cp build-web/build/frosting-fair.js build-web/build/frosting-fair.wasm build-web/build/frosting-fair.data "$site.new/"
cp game/web/privacy.html "$site.new/"
cp build/assets/icons/64x64/frosting-fair.png "$site.new/favicon.png"  # the desktop's icon, made from assets-src
rm -rf "$site"
mv "$site.new" "$site"
wasm=$(stat -c %s "$site/frosting-fair.wasm")
data=$(stat -c %s "$site/frosting-fair.data")
packed=$(cat "$site/frosting-fair.wasm" "$site/frosting-fair.data" | gzip -9 | wc -c)
echo "web: $site ready (wasm $((wasm / 1024)) KiB, data $((data / 1024)) KiB, both gzipped $((packed / 1024)) KiB)"
