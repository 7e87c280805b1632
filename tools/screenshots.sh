#!/usr/bin/env bash
# Remakes the screenshots in docs/screens/: each tests/e2e/*-screens.script (or only the scripts named on
# the command line) is played headless at 640x960 and at a tall (1080x1920) and a wide (768x1024) frame;
# each `shot NAME` becomes docs/screens/NAME-WxH.png, reduced to a 256-colour palette by pngquant (about a
# third of the bytes, no visible change on our flat art) so the history stays small.
# Run after building (cmake --build build).
#   bash tools/screenshots.sh                                   every screen
#   bash tools/screenshots.sh tests/e2e/cream-screens.script    one screen's shots
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/frosting-fair
[ -x "$program" ] || { echo "screenshots: build the game first ($program is missing)" >&2; exit 1; }
command -v pngquant >/dev/null || { echo "screenshots: pngquant is missing (bash tools/install-deps.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -gt 0 ]; then scripts=("$@"); else scripts=(tests/e2e/*-screens.script); fi
for script in "${scripts[@]}"; do
  for size in 640x960 1080x1920 768x1024; do
    out="$work/$(basename "$script" .script)-$size"
    SDL_AUDIODRIVER=dummy "$program" --headless --size "$size" --script "$script" \
      --shots "$out/shots" --log "$out/events.jsonl" --data "$out/data"
    for shot in "$out"/shots/*.png; do
      target="docs/screens/$(basename "$shot" .png)-$size.png"
      pngquant --quality=70-95 --speed 1 --strip --force --output "$target" "$shot" || cp "$shot" "$target"
    done
  done
done
ls docs/screens/*.png | wc -l | xargs echo "screenshots: pictures in docs/screens:"

# The strip at the top of the README, from the shots as they now are; when every screen is remade, the
# clip of play beside it too.
bash tools/journey-strip.sh
if [ $# -eq 0 ]; then bash tools/make-clip.sh; fi
