#!/bin/sh
# --frame-times writes one row per frame the loop ran — the frame, its CPU and wall time in ms, the screen
# it ended on — and is refused without --headless; so is --real-time, which paces the frames.
# Usage: frame-times.sh PROGRAM OUT_DIR
set -eu
program=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
printf 'until-scene HomeLayer 10\nwait 1\n' > "$out/home.script"
env SDL_AUDIODRIVER=dummy "$program" --headless --script "$out/home.script" --data "$out/data" \
  --frame-times "$out/frames.tsv" >/dev/null
awk -F'\t' '
  NR == 1 { if ($0 != "frame\tcpu_ms\twall_ms\tscreen") { print "bad header: " $0; bad = 1 } next }
  NF != 4 || $1 !~ /^[0-9]+$/ || $2 !~ /^[0-9]+\.[0-9]+$/ || $3 !~ /^[0-9]+\.[0-9]+$/ || $4 == "" {
    print "bad row " NR ": " $0; bad = 1 }
  $1 + 0 <= last { print "frames out of order at row " NR; bad = 1 }
  { last = $1 + 0; screens[$4] = 1; rows++ }
  END {
    if (!("LoadingLayer" in screens) || !("HomeLayer" in screens)) { print "the screens are not named"; bad = 1 }
    if (rows < 60) { print "only " rows " frames for more than a second of play"; bad = 1 }
    exit bad
  }' "$out/frames.tsv"
if "$program" --frame-times "$out/desktop.tsv" --version >/dev/null 2>&1; then
  echo "--frame-times without --headless was accepted"
  exit 1
fi
# --real-time paces the frames at 60 a real second: a second and a half of play takes no less than that.
printf 'until-scene LoadingLayer\nwait 1.5\n' > "$out/paced.script"
start=$(date +%s%N)
env SDL_AUDIODRIVER=dummy "$program" --headless --real-time --script "$out/paced.script" --data "$out/data" >/dev/null
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
if [ "$elapsed_ms" -lt 1500 ]; then
  echo "--real-time ran 1.5 s of play in $elapsed_ms ms"
  exit 1
fi
if "$program" --real-time --version >/dev/null 2>&1; then
  echo "--real-time without --headless was accepted"
  exit 1
fi
