#!/bin/sh
# --record-frames draws every sixth frame (10 a virtual second) into the folder as numbered PNGs — the
# pictures of the README's clip — and is refused without --headless.
# Usage: record-frames.sh PROGRAM OUT_DIR
set -eu
program=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
printf 'until-scene HomeLayer 10\nwait 2\n' > "$out/home.script"
env SDL_AUDIODRIVER=dummy "$program" --headless --script "$out/home.script" --data "$out/data" \
  --record-frames "$out/frames" >/dev/null
count=$(ls "$out/frames" | wc -l)
# More than two virtual seconds ran (the loading screen, then two seconds of home): at least 20 pictures,
# numbered from 0 without a gap.
[ "$count" -ge 20 ] || { echo "only $count pictures for more than two seconds of play"; exit 1; }
last=$(printf 'frame-%06d.png' $((count - 1)))
[ -f "$out/frames/frame-000000.png" ] && [ -f "$out/frames/$last" ] || { echo "pictures not numbered 0..$((count - 1))"; exit 1; }
# Each is a real PNG of the frame (640 x 960 by default).
header=$(od -An -tx1 -N24 "$out/frames/$last" | tr -d ' \n')
[ "${header%%0d0a1a0a*}" = "89504e47" ] || { echo "$last is not a PNG"; exit 1; }
[ "$(echo "$header" | cut -c33-48)" = "00000280000003c0" ] || { echo "$last is not 640 x 960"; exit 1; }
if "$program" --record-frames "$out/desktop" --version >/dev/null 2>&1; then
  echo "--record-frames without --headless was accepted"
  exit 1
fi
