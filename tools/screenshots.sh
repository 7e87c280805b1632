#!/usr/bin/env bash
# Remakes the screenshots in docs/screens/: every tests/e2e/*-screens.script is played headless at
# 640x960 and at a tall (1080x1920) and a wide (768x1024) frame; each `shot NAME` becomes
# docs/screens/NAME-WxH.png. Run after building (cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/frosting-fair
[ -x "$program" ] || { echo "screenshots: build the game first ($program is missing)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in tests/e2e/*-screens.script; do
  for size in 640x960 1080x1920 768x1024; do
    out="$work/$(basename "$script" .script)-$size"
    SDL_AUDIODRIVER=dummy "$program" --headless --size "$size" --script "$script" \
      --shots "$out/shots" --log "$out/events.jsonl" --data "$out/data"
    for shot in "$out"/shots/*.png; do
      cp "$shot" "docs/screens/$(basename "$shot" .png)-$size.png"
    done
  done
done
ls docs/screens/*.png | wc -l | xargs echo "screenshots: pictures in docs/screens:"
