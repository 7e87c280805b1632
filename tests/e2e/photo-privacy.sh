#!/bin/sh
# Face photos stay private: a kept photo is a file in the writable folder and nowhere else, a deleted one is
# gone from the disk, no log line carries picture data, and every camera the game opened was closed.
# Usage: photo-privacy.sh PROGRAM E2E_FOLDER OUT_DIR
set -eu
program=$1 e2e=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
run() {
  env SDL_AUDIODRIVER=dummy "$program" --headless --script "$e2e/$1.script" --log "$out/$1.jsonl" \
    --data "$out/$1-data" >/dev/null 2>"$out/$1.err"
}
fail() { echo "photo-privacy: $*"; exit 1; }

run photo-camera
[ -f "$out/photo-camera-data/myHead4.png" ] || fail "the kept photo is not in the writable folder"
# The only files written are the writable folder's own, named relative to it.
grep '"ev":"file"' "$out/photo-camera.jsonl" | grep -v '"path":"myHead4.png"' | grep -v '"path":"settings.plist"' \
  && fail "a file other than the photo and the settings was written"

[ "$(grep -c '"call":"requestCameraPicture"' "$out/photo-camera.jsonl")" -eq 1 ] \
  || fail "two quick presses of the camera button asked for more than one picture"

run photo-delete
ls "$out/photo-delete-data" | grep -q '^myHead' && fail "the deleted photo is still on the disk"

run photo-leave
opened=$(grep -c '"call":"openCamera"' "$out/photo-leave.jsonl")
closed=$(grep -c '"call":"closeCamera"' "$out/photo-leave.jsonl")
[ "$opened" -ge 3 ] || fail "the camera was opened $opened times, expected 3"
[ "$opened" -eq "$closed" ] || fail "the camera was opened $opened times and closed $closed times"

# No picture data in any log: no long lines, no PNG or JPEG bytes, no data URLs.
for name in photo-camera photo-delete photo-leave; do
  awk 'length > 2000 { exit 1 }' "$out/$name.jsonl" "$out/$name.err" || fail "$name: a log line is long enough to hold a picture"
  grep -a -q -e 'data:image' -e 'base64' -e 'IHDR' -e 'JFIF' "$out/$name.jsonl" "$out/$name.err" && fail "$name: picture data in a log"
done
exit 0
