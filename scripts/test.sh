#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up everything (packages, build, the game directory) and runs every test:
# the whole suite on the normal build, then the headless, replay-tool and
# designer-tool suites under the address and undefined-behaviour sanitizers (any
# report fails the test), then a short run of each fuzz target (a few seconds
# each; long runs: scripts/fuzz.sh). The normal build (gcc), a second build
# with clang (its headless suite run too) and the sanitizer build treat a
# warning in the project's own code as an error, so that both compilers stay clean.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build" -DDELVIRK_WERROR=ON -DDELVIRK_TESTS=ON -DDELVIRK_BENCH=ON
(cd "$here/build" && ctest --output-on-failure -j "$jobs" --timeout 600)
"$here/scripts/build.sh" "$here/build-clang" -DDELVIRK_WERROR=ON -DDELVIRK_TESTS=ON -DDELVIRK_BENCH=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
(cd "$here/build-clang" && ctest --output-on-failure -j "$jobs" --timeout 600 -L headless)
"$here/scripts/build.sh" "$here/build-asan" -DDELVIRK_SANITIZE=ON -DDELVIRK_BENCH=OFF -DDELVIRK_WERROR=ON
(cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 600 -L 'headless|replay|tools')
"$here/scripts/build.sh" "$here/build-fuzz" -DDELVIRK_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
(cd "$here/build-fuzz" && ctest --output-on-failure -j "$jobs" -L fuzz)
