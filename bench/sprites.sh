#!/usr/bin/env bash
# Runs the sprite benchmark's programs taking turns, ROUNDS times (default 3): whisk and SDL2 in one process,
# SFML in another (once SFML has made its GLX context, SDL's EGL contexts do not start in that process).
# SFML needs an X display: the whole run goes under xvfb-run when there is none.
# Usage: bench/sprites.sh BUILD_DIR [FILTER] [ROUNDS]   e.g. bench/sprites.sh build 'sprites:(1000|20000)/'
# GALLIUM_NOOP=1 in the environment reaches the benchmark only (the X server keeps its own driver).
set -euo pipefail
build=${1:?build directory}
filter=${2:-.}
rounds=${3:-3}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a env -u GALLIUM_NOOP ${GALLIUM_NOOP:+BENCH_GALLIUM_NOOP=1} "$0" "$@"; fi
noop=()
if [ -n "${BENCH_GALLIUM_NOOP:-${GALLIUM_NOOP:-}}" ]; then noop=(GALLIUM_NOOP=1); fi
uptime
for round in $(seq "$rounds"); do
  for peers in 'BM_(Whisk|SDLOneCall)' 'BM_SFML(VertexArray|Sprites)'; do
    env "${noop[@]}" "$build/sprites_bench" --benchmark_filter="$peers/$filter" --benchmark_min_time=0.3 \
      2>&1 | grep -E '^BM_' | sed "s/^/round $round  /"
  done
done
uptime
