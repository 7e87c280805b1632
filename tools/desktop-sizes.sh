#!/usr/bin/env bash
# The desktop window tried at several sizes on a virtual X display (Xvfb, no window manager): starts the
# game, grabs the window at each size, clicks the play button in a landscape window, and writes
# palette-reduced PNGs for docs/desktop.md. Usage: tools/desktop-sizes.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-docs/desktop}
work=$(mktemp -d)
trap 'kill "$game" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$out"
display=:$((50 + RANDOM % 40))
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy
"$build/frosting-fair" --data "$work/data" --log "$work/events.jsonl" >"$work/game.out" 2>&1 &
game=$!
for _ in $(seq 50); do window=$(xdotool search --pid "$game" 2>/dev/null | head -1 || true); [ -n "$window" ] && break; sleep 0.2; done
[ -n "$window" ] || { echo "desktop-sizes: no window"; exit 1; }
grep -q '"class":"HomeLayer"' "$work/events.jsonl" 2>/dev/null || sleep 7  # the loading screen
xprop -id "$window" WM_NAME
xprop -id "$window" _NET_WM_ICON | head -1
grab() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xwd -root -silent | xwdtopnm 2>/dev/null | pamcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" \
    | pamscale 0.5 | pnmtopng >"$work/$1.png"
  pngquant --quality=70-95 --speed 1 --strip --force --output "$out/$1.png" "$work/$1.png"
  echo "$1: ${WIDTH}x${HEIGHT}"
}
for size in 1280x1024 480x480 300x1000; do
  xdotool windowmove --sync "$window" 0 0
  xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}"
  sleep 1.5
  grab "window-$size"
done
# The play button of the 2:3 frame, a quarter in from its right and 0.71 down, in a 1280 x 1024 window.
xdotool windowsize --sync "$window" 1280 1024
sleep 1
frame_width=$((1024 * 2 / 3))
xdotool mousemove $(((1280 - frame_width) / 2 + frame_width * 3 / 4)) $((1024 * 71 / 100)) click 1
sleep 3
grep -o '"class":"[A-Za-z]*"' "$work/events.jsonl" | tail -1 | sed 's/^/after the click: /'
# SDL turns SIGTERM into the quit event the close button sends: the session ends once.
kill -TERM "$game"
wait "$game" || true
echo "end-of-session lines: $(grep -c 'analytics stand-in: end of session' "$work/events.jsonl")"
