#!/bin/sh
# Every screen covers the whole frame, from a 4:3 tablet to a 21:9 phone: the tours (the normal road's
# screens, the rainbow road's) are played on two 20:9 phones, a 21:9 phone and a 4:3 tablet (a 1536 x 2048
# tablet lays out as the 768 x 1024 one), and the top and bottom pixel rows of every shot are read; a row
# with black in it (the clear colour showing where a background ends) fails the run.
# Usage: frame-edges.sh PROGRAM OUT_DIR TOUR_SCRIPT...
set -eu
program=$1 out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
for script in "$@"; do
  tour=$(basename "$script" .script)
  for size in 720x1600 1080x2400 720x1680 768x1024; do
    env SDL_AUDIODRIVER=dummy "$program" --headless --size "$size" --script "$script" \
      --shots "$out/shots/$size" --log "$out/$tour-$size.jsonl" --data "$out/data/$tour-$size" >/dev/null
  done
done
# Only the shots are read: the game's own saved pictures (the cupcake on a clear ground) are not frames.
python3 "$here/frame_edges.py" "$out/shots"
