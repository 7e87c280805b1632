#!/usr/bin/env bash
# The browser tests: builds the page (tools/web/build.sh, which also builds the native assets it packs),
# installs playwright-core into tests/web/node_modules from the lock file (no browser download: the tests
# drive Debian's chromium), then runs every tests/web/*.test.js with node's test runner.
# Needs the native build in build/ (the reference pictures come from its headless host).
# WHISK_CHROMIUM picks another chromium binary.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
bash tools/web/build.sh
cd tests/web
# Nothing global, nothing fetched but the pinned package (playwright-core brings no browser with npm ci).
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
exec node --test services.test.js game.test.js
