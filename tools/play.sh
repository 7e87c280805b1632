#!/usr/bin/env bash
# Installs what is needed, builds the game and its assets into build/, and starts it: a window when
# there is a display, otherwise a short headless demo that writes screenshots to build/demo-shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/frosting-fair "$@"
fi
mkdir -p build/demo-shots
exec build/frosting-fair --headless --script tests/e2e/demo.script --shots build/demo-shots \
  --log build/demo-shots/events.jsonl --data build/demo-data "$@"
