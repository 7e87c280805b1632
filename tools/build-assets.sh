#!/usr/bin/env bash
# Builds the shipped asset tree from assets-src/ into the folder given (default build/assets):
# pictures, sounds, music and the font. Every step is incremental, so a second run is quick.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/assets}
jobs=${JOBS:-$(nproc)}
mkdir -p "$out"
python3 tools/art/build_pictures.py --out "$out" -j "$jobs"
if [ -f tools/sound/build_sounds.py ]; then python3 tools/sound/build_sounds.py --out "$out" -j "$jobs"; fi
if [ -f tools/fonts/install_font.py ]; then python3 tools/fonts/install_font.py --out "$out"; fi
python3 tools/assets/build_particles.py --src assets-src/particles --out "$out"
