#!/bin/sh
# Both ways out of the game end the session once: the exit dialog's yes, and the window closing (a
# script's quit takes the host's same path). Each run's log holds exactly one end-of-session record.
# Usage: session-end.sh PROGRAM E2E_FOLDER OUT_DIR
set -eu
program=$1 e2e=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
for name in home-exit home-quit; do
  env SDL_AUDIODRIVER=dummy "$program" --headless --script "$e2e/$name.script" --log "$out/$name.jsonl" \
    --data "$out/$name-data" >/dev/null 2>"$out/$name.err" || { echo "session-end: $name failed"; cat "$out/$name.err"; exit 1; }
  ends=$(grep -c '"op":"endSession"' "$out/$name.jsonl" || true)
  [ "$ends" -eq 1 ] || { echo "session-end: $name ended the session $ends times, expected once"; exit 1; }
done
echo "session-end: both ways out end the session once"
