#!/usr/bin/env bash
# Installs what is needed, builds the game and its assets into build/, and starts it: a window when
# there is a display, otherwise a short headless demo that writes screenshots to build/demo-shots/.
#   --web [PORT]  instead builds the browser version (tools/web/build.sh) and serves build-web/site on
#                 127.0.0.1 (port 8080 unless given), printing the address to open.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
if [ "${1:-}" = "--web" ]; then
  port="${2:-8080}"
  case "$port" in
    ''|*[!0-9]*) echo "play.sh: --web takes a port number, not '$port'" >&2; exit 2 ;;
  esac
  bash tools/web/build.sh
  echo "Frosting Fair in the browser: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  cd build-web/site
  exec python3 -m http.server --bind 127.0.0.1 "$port"
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/frosting-fair "$@"
fi
mkdir -p build/demo-shots
exec build/frosting-fair --headless --script tests/e2e/demo.script --shots build/demo-shots \
  --log build/demo-shots/events.jsonl --data build/demo-data "$@"
