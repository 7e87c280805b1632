#!/usr/bin/env bash
# Builds the shipped asset tree from assets-src/ into the folder given (default build/assets):
# pictures, sounds, music and the font. Every step is incremental, so a second run is quick.
# The pictures end premultiplied and marked so by premultiply-pictures (tools/assets, a C++ program of the
# CMake build: PREMULTIPLY_PICTURES names it, by default build/premultiply-pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/assets}
jobs=${JOBS:-$(nproc)}
mkdir -p "$out"
python3 tools/art/build_pictures.py --out "$out" -j "$jobs"
premultiply=${PREMULTIPLY_PICTURES:-build/premultiply-pictures}
if [ ! -x "$premultiply" ]; then
  echo "build-assets: $premultiply is missing; build it first: cmake --build build --target premultiply-pictures" >&2
  exit 1
fi
"$premultiply" "$out" --skip icons
python3 tools/sound/build_sounds.py --out "$out" -j "$jobs"
# The tunes are rendered with Debian's General-MIDI sound font; its MIT notice ships with them.
install -D -m 644 /usr/share/doc/fluid-soundfont-gm/copyright "$out/sound/bg/FluidR3_GM-LICENSE.txt"
# The voice lines are spoken by flite's voice; its notice (Carnegie Mellon University) ships with them.
install -D -m 644 /usr/share/doc/flite/copyright "$out/sound/Voice Over/flite-LICENSE.txt"
python3 tools/fonts/install_font.py --out "$out"
python3 tools/assets/build_particles.py --src assets-src/particles --out "$out"
