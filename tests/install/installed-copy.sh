#!/bin/sh
# `cmake --install` into a fresh prefix, then the installed program played to the home screen by another
# user (nobody) who can read only what the install made world-readable. Its assets are found where an
# installed program looks for them (no --assets), and no file is missing on the way.
# Needs root to become another user: skipped (exit 77) otherwise.
# Usage: installed-copy.sh BUILD_DIR SCRIPT OUT_DIR
set -eu
build=$1 script=$2 out=$3
fail() { echo "installed-copy: $*"; exit 1; }
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "installed-copy: skipped (needs root and setpriv to play as another user)"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
chmod 755 "$out"
prefix="$out/prefix"
cmake --install "$build" --prefix "$prefix" >"$out/install.log" || fail "cmake --install failed"
for file in bin/frosting-fair share/applications/frosting-fair.desktop share/icons/hicolor/16x16/apps/frosting-fair.png \
  share/icons/hicolor/512x512/apps/frosting-fair.png share/frosting-fair/assets/icons/128x128/frosting-fair.png; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
# The player's own folders, and the script, are theirs.
mkdir -p "$out/home"
cp "$script" "$out/home/play.script"
chown -R nobody "$out/home"
# Every folder above the prefix must be passable for the other user.
dir=$out
while [ "$dir" != / ]; do
  [ "$(stat -c %A "$dir" | cut -c10)" = x ] || { echo "installed-copy: skipped ($dir is closed to other users)"; exit 77; }
  dir=$(dirname "$dir")
done
# A sanitizer build keeps its options; its leak suppressions are copied where the other user can read them.
sanitizers=""
if [ -f "$build/lsan.supp" ]; then
  cp "$build/lsan.supp" "$out/home/lsan.supp"
  sanitizers="LSAN_OPTIONS=suppressions=$out/home/lsan.supp"
fi
cd "$out/home"
setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env -i PATH=/usr/bin:/bin HOME="$out/home" XDG_DATA_HOME="$out/home/data" SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" $sanitizers \
  "$prefix/bin/frosting-fair" --headless --script play.script --log "$out/home/events.jsonl" \
  >"$out/run.out" 2>"$out/run.err" || { cat "$out/run.err"; fail "the installed copy did not reach the home screen"; }
grep -q '"class":"HomeLayer"' "$out/home/events.jsonl" || fail "no home screen in the log"
if grep -E "not found|cannot read|cannot open|does not exist|Permission denied" "$out/home/events.jsonl" "$out/run.err"; then
  fail "files were missing or unreadable for another user"
fi
echo "installed-copy: played to the home screen as nobody from $prefix"
