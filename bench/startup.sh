#!/usr/bin/env bash
# The game's start-up to its first frame written: the headless host from process start until the first
# frame (the loading screen's) is drawn, read back and written as a PNG, and the process has ended — a
# script of one `shot` line. Each program given runs under hyperfine (-N, 5 warm-up runs, warm cache),
# taking turns with the others for ROUNDS rounds of RUNS runs, so a change in the machine's load falls on
# all of them; the summary gives each program's median and mean over every run.
# Usage: bench/startup.sh WxH ROUNDS RUNS PROGRAM...   e.g. bench/startup.sh 1080x1920 4 10 build/frosting-fair
# Run from the worktree (the pictures are read from build/assets).
set -euo pipefail
size=${1:?frame size, e.g. 640x960}
rounds=${2:-4}
runs=${3:-10}
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'shot first\n' > "$work/first.script"
uptime
for round in $(seq "$rounds"); do
  index=0
  for program in "$@"; do
    index=$((index + 1))
    hyperfine -N --warmup 5 --runs "$runs" --style none --export-json "$work/$round-$index.json" \
      "$program --headless --size $size --assets build/assets --data $work/data --shots $work/shots --script $work/first.script" \
      > /dev/null
  done
done
uptime
python3 - "$work" "$@" <<'EOF'
import json, statistics, sys, glob, os
work, programs = sys.argv[1], sys.argv[2:]
for index, program in enumerate(programs, 1):
    times = []
    for path in glob.glob(os.path.join(work, f"*-{index}.json")):
        times += json.load(open(path))["results"][0]["times"]
    ms = [t * 1000 for t in times]
    print(f"{program}: median {statistics.median(ms):.1f} ms, mean {statistics.mean(ms):.1f} ms "
          f"± {statistics.stdev(ms):.1f}, min {min(ms):.1f} ms ({len(ms)} runs)")
EOF
