#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, play, test and make its assets.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
packages=(
  # build; clang and its runtime for the fuzzing build (libFuzzer, sanitizers)
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # engine and hosts
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libpng-dev libfreetype-dev
  libjpeg62-turbo-dev libv4l-dev libpugixml-dev nlohmann-json3-dev rapidjson-dev zlib1g-dev
  # the desktop album: the XDG desktop portal through GIO's D-Bus, else zenity's chooser (run as a program)
  libglib2.0-dev zenity
  # the engine tests' font
  fonts-dejavu-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless hyperfine time
  # the sprite benchmark's peer engine (bench/sprites_bench.cpp; docs/performance.md says why)
  libsfml-dev
  # the portal tests' private message bus
  dbus-daemon
  # asset pipeline
  librsvg2-bin libjpeg-turbo-progs flite sox libsox-fmt-mp3 lame fluidsynth fluid-soundfont-gm abcmidi
  # the voice lines' listening test (tests/tools/sound/test_listening.py)
  pocketsphinx pocketsphinx-en-us
  python3
  # the game's font (tools/fonts/install_font.py)
  fonts-sil-andika
  # review: a real window under a virtual display; screenshots made smaller before they are committed
  xvfb xauth pngquant
  # the frame-time timeline's plot (tools/perf/frame_timeline.py, docs/performance.md)
  gnuplot-nox
  # the README's clip of play (tools/make-clip.sh encodes the headless demo's frames as VP9)
  ffmpeg
  # the launcher entry's check; the desktop window-size tour (tools/desktop-sizes.sh: resize, click, grab)
  desktop-file-utils xdotool x11-apps netpbm
  # the browser build (tools/web/build.sh, docs/web.md): Debian's emscripten and the node modules it runs
  # on; dpkg-dev unpacks the libraries' Debian source packages; chromium opens the page headless
  emscripten node-acorn nodejs dpkg-dev chromium
)
sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
# The browser build compiles zlib, libpng, FreeType, libjpeg-turbo and pugixml from Debian's source
# packages (tools/web/build-deps.sh): apt needs the deb-src lines of the same archive.
sources_list=/etc/apt/sources.list.d/frosting-fair-src.sources
if [ -z "$(apt-get source --print-uris -qq zlib 2>/dev/null)" ]; then
  if [ ! -f "$sources_list" ]; then
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      sudo_if_needed tee "$sources_list" >/dev/null
    sudo_if_needed apt-get update -q
  fi
fi
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_if_needed apt-get update -q
  sudo_if_needed apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The browser tests install playwright-core with npm (tests/web). Debian ships npm as a package of its own;
# a node that brings npm with it (one that "Provides: npm") must not be replaced, so only a missing command
# installs it.
if ! command -v npm >/dev/null 2>&1; then
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends npm
fi
