#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one fuzz target for a number of seconds:
#   scripts/fuzz.sh TARGET SECONDS
# TARGET is screen, settings, restore, solution, music, help, engine, kept or
# track. The fuzz build (clang, libFuzzer, ASan and UBSan) is made in
# build-fuzz/ when needed. The
# run starts from the seeds in tests/fuzz/corpus/TARGET and keeps what it finds
# in build-fuzz/corpus/TARGET (the repository's seeds are not touched); inputs
# that fail go to build-fuzz/artifacts/TARGET/. The last lines give executions
# per second and the corpus size. The test suite runs each target for a few
# seconds with --binary (the already built target).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=
if [ "${1:-}" = "--binary" ]; then
  binary=$2
  shift 2
fi
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
seeds=$here/tests/fuzz/corpus/$target
[ -d "$seeds" ] || { echo "no seeds for fuzz target '$target' in $seeds" >&2; exit 2; }

if [ -z "$binary" ]; then
  build=$here/build-fuzz
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELVIRK_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$build" -j 8 --target "fuzz_$target"
  binary=$build/tests/fuzz/fuzz_$target
fi
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
work=$(dirname "$binary")/run
corpus=$work/corpus/$target
artifacts=$work/artifacts/$target
mkdir -p "$corpus" "$artifacts"

# Large inputs for the readers that take files of any size; the engine's input is
# a grid and a few hundred keys.
case $target in
  engine) max_len=4096 ;;
  solution) max_len=9000 ;;
  *) max_len=16384 ;;
esac

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
log=$work/$target.log
set +e
"$binary" "$corpus" "$seeds" -max_total_time="$seconds" -max_len=$max_len -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1
status=$?
set -e
if [ $status -ne 0 ]; then
  tail -n 60 "$log"
  echo "fuzz target $target failed (status $status); inputs in $artifacts" >&2
  exit 1
fi
execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{s+=$2} END {print s+0}')
speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | awk '{s+=$2} END {print s+0}')
echo "fuzz $target: $execs runs in ${seconds}s, $speed exec/s, corpus $(ls "$corpus" | wc -l) files"
