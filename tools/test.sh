#!/usr/bin/env bash
# Installs what is needed, builds everything into build/ and runs every test, the browser build's in
# headless Chromium among them, then does the same
# under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, then fuzzes every loader for a
# short fixed time with clang (build-fuzz/). Fails on any failure or report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"
# The game's page in headless Chromium (builds it with tools/web/build.sh first; tests/web, docs/web-tests.md).
bash tests/web/run.sh

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWHISK_SANITIZE=ON
cmake --build build-asan --parallel "$jobs"
# Leak reports from inside system libraries (Mesa, SDL) are suppressed narrowly, module by module.
cat /dev/null $(find tests -name lsan.supp | sort) > build-asan/lsan.supp
# intercept_tls_get_addr=0: with it on, the leak checker's thread tracer crashed (signal 11 in the tool,
# not a leak found) on the dynamic thread-local storage of the GL driver in some test processes.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/build-asan/lsan.supp
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
# A toddler on every screen the scene table reaches, under the sanitizers (seeded: the same runs each time).
python3 tools/monkey.py build-asan/frosting-fair --seeds 1 2 --steps 60 --jobs "$jobs"

# Every loader fuzzed for 15 s with a fixed seed, in a clang build of the engine (docs/robustness.md).
bash tools/fuzz.sh
