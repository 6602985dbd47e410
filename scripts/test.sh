#!/usr/bin/env bash
# Sets up everything (packages, build, the game directory) and runs every test:
# the whole suite on the normal build, then the headless and replay-tool suites under the
# address and undefined-behaviour sanitizers. Both builds treat a warning in the
# project's own code as an error.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build" -DDELVIRK_WERROR=ON
(cd "$here/build" && ctest --output-on-failure -j "$jobs" --timeout 600)
"$here/scripts/build.sh" "$here/build-asan" -DDELVIRK_SANITIZE=ON -DDELVIRK_BENCH=OFF -DDELVIRK_WERROR=ON
(cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs" --timeout 600 -L 'headless|replay')
