#!/usr/bin/env bash
# The strip at the top of the README (docs/journey.png): the journey from the home screen to the decorated
# cupcake in one small picture, made from the 640x960 shots in docs/screens/ (each scaled to 200 pixels
# high, 6 pixels of white between them; netpbm), palette-reduced. tools/screenshots.sh runs it last.
set -euo pipefail
cd "$(dirname "$0")/.."
journey=(home choose-people-nophoto choose-flavour-chosen ingredients-pouring mixing-whirring liners-pouring
  bake-baking cream-complete decoration-done)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
parts=()
for i in "${!journey[@]}"; do
  shot="docs/screens/${journey[$i]}-640x960.png"
  [ -f "$shot" ] || { echo "journey-strip: $shot is missing" >&2; exit 1; }
  pngtopnm "$shot" | pamscale -height 200 >"$work/$i.ppm"
  if [ "$i" -gt 0 ]; then pnmpad -white -left 6 "$work/$i.ppm" >"$work/$i-padded.ppm"; mv "$work/$i-padded.ppm" "$work/$i.ppm"; fi
  parts+=("$work/$i.ppm")
done
pnmcat -lr "${parts[@]}" | pnmtopng >"$work/strip.png"
pngquant --quality=70-95 --speed 1 --strip --force --output docs/journey.png "$work/strip.png"
echo "journey-strip: docs/journey.png from ${#journey[@]} shots"
