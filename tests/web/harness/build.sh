#!/usr/bin/env bash
# Builds the browser tests' harness page (ServicesHarness.cpp with the browser host's sound, saved state and
# the photos' saving)
# into build-web/harness/ with Debian's emscripten; skipped when nothing it is made from changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
out="$root/build-web/harness"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
sources=(
  "$root/tests/web/harness/ServicesHarness.cpp"
  "$root/engine/host/web/WebAudioBackend.cpp"
  "$root/engine/host/web/WebStorage.cpp"
  "$root/engine/resources/FileUtils.cpp"
  "$root/engine/base/Log.cpp"
)
libraries=("$root/engine/host/web/WebAudio.js" "$root/engine/host/web/WebStorage.js" "$root/engine/host/web/WebPhotos.js")
mkdir -p "$out"
if [[ -f "$out/harness.js" ]]; then
  fresh=1
  for input in "${sources[@]}" "${libraries[@]}" "$root"/engine/host/web/*.h "$0" "$root/tests/web/harness/index.html"; do
    [[ "$input" -nt "$out/harness.js" ]] && fresh=0
  done
  [[ $fresh == 1 ]] && exit 0
fi
flags=(-std=c++20 -O1 -I"$root" -sALLOW_MEMORY_GROWTH=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString)
for library in "${libraries[@]}"; do flags+=(--js-library "$library"); done
em++ "${flags[@]}" "${sources[@]}" -o "$out/harness.js"
cp "$root/tests/web/harness/index.html" "$out/index.html"
