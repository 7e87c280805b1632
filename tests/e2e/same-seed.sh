#!/bin/sh
# A scripted run is repeatable: the same script with the same seed gives the same event log, line for
# line (the customers, their cheers and every other random choice included); another seed changes it.
# Usage: same-seed.sh PROGRAM SCRIPT OUT_DIR
set -eu
program=$1 script=$2 out=$3
rm -rf "$out"
run() {
  env SDL_AUDIODRIVER=dummy "$program" --headless --script "$script" --seed "$1" \
    --log "$out/$2.jsonl" --data "$out/$2-data" >/dev/null
  # The writable folder is named in file events; it differs between the runs by design.
  sed "s|$out/$2-data|DATA|g" "$out/$2.jsonl" > "$out/$2.txt"
}
run 7 first
run 7 second
cmp "$out/first.txt" "$out/second.txt" || { echo "the same seed gave different runs"; diff "$out/first.txt" "$out/second.txt" | head; exit 1; }
for seed in 1 2 3 4 5 6 8 9; do
  run "$seed" other
  cmp -s "$out/first.txt" "$out/other.txt" || exit 0
done
echo "nine seeds gave the same run: the seed reaches nothing random"
exit 1
