#!/usr/bin/env bash
# Fuzzes every loader with libFuzzer for a fixed time each, in a clang build of the engine with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-fuzz/). Each harness starts from the inputs that
# once broke it (tests/fuzz/regressions/NAME) and shipped files of its kind; a crash leaves its input in
# build-fuzz/findings/NAME/ and fails the run (copy it into the regressions folder once fixed).
#   bash tools/fuzz.sh            15 s per harness, seed 1 (what the test command runs)
#   SECONDS_EACH=1800 SEED=0 bash tools/fuzz.sh     a long run with a random seed
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SECONDS_EACH:-15}
seed=${SEED:-1}
jobs=$(nproc)
mkdir -p build-fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DWHISK_SANITIZE=ON -DWHISK_FUZZ=ON -DWHISK_BENCH=OFF > build-fuzz/configure.log
harnesses=()
for source in tests/fuzz/*_fuzz.cpp; do name=$(basename "$source" _fuzz.cpp); harnesses+=("$name"); done
cmake --build build-fuzz --parallel "$jobs" --target "${harnesses[@]/#/fuzz-}"
seeds_of() {  # shipped files each harness starts from, beside its regressions
  case "$1" in
    image) find build/assets/ui -name '*.png' 2>/dev/null | head -40 ;;
    plist|particle) find assets-src/particles -name '*.plist' ;;
    scene) find assets-src/scenes -maxdepth 1 -name '*.csb' ;;
    armature) find assets-src/scenes -name '*.ExportJson' | head -2 ;;
    script) find tests/e2e -name '*.script' | head -20 ;;
    *) ;;
  esac
}
failed=0
for name in "${harnesses[@]}"; do
  corpus=build-fuzz/corpus/$name findings=build-fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  cp tests/fuzz/regressions/"$name"/* "$corpus"/ 2>/dev/null || true
  seeds_of "$name" | while read -r file; do cp "$file" "$corpus/seed-$(basename "$file")"; done
  log=build-fuzz/fuzz-$name.log
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      build-fuzz/fuzz-"$name" -max_total_time="$seconds" -seed="$seed" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$findings/" "$corpus" > "$log" 2>&1; then
    runs=$(grep -oE '^Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' || echo "?")
    echo "fuzz $name: $runs runs in ${seconds} s, nothing found"
  else
    echo "fuzz $name: FOUND A FAULT (input in $findings/, log in $log)"; tail -30 "$log"; failed=1
  fi
done
exit "$failed"
