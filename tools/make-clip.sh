#!/usr/bin/env bash
# Makes docs/screens/demo-clip.webm, the short clip of play the README shows: the headless demo
# (tests/e2e/demo.script) recorded at 10 pictures a virtual second (--record-frames), encoded by ffmpeg
# as VP9 at 320 pixels wide, small enough to keep in the history. Run after building; tools/screenshots.sh
# calls it when every screen is remade.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/frosting-fair
[ -x "$program" ] || { echo "make-clip: build the game first ($program is missing)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "make-clip: ffmpeg is missing (bash tools/install-deps.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=dummy "$program" --headless --script tests/e2e/demo.script --data "$work/data" \
  --shots "$work/shots" --record-frames "$work/frames" > "$work/run.log" 2>&1 \
  || { echo "make-clip: the demo did not play through (see below)" >&2; tail -5 "$work/run.log" >&2; exit 1; }
ffmpeg -loglevel error -y -framerate 10 -i "$work/frames/frame-%06d.png" -vf "scale=320:-2" \
  -c:v libvpx-vp9 -b:v 0 -crf 52 -row-mt 1 -an docs/screens/demo-clip.webm
frames=$(ls "$work/frames" | wc -l)
echo "make-clip: docs/screens/demo-clip.webm, $frames pictures ($((frames / 10)) s), $(du -k docs/screens/demo-clip.webm | cut -f1) KB"
