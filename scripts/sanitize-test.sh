#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (Debug, in build-sanitize/) and runs them: a use after free, a reference
# into a temporary that is gone, a leak or undefined behaviour fails the run
# with the stack that shows where. With MORVANTIS_TEST_PG_URI set the cases
# run on both engines, as in the plain run. .ci/run calls it; run it by hand
# the same way.
#
# The tests run in one process per shard, many tests after one another, so
# that what one test leaves behind (a window whose deletion is still pending,
# a service left installed) meets the next one as it would in the program.
#
#   scripts/sanitize-test.sh [test filter, e.g. '*Startup*']
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SANITIZE_BUILD:-build-sanitize}"
jobs="${JOBS:-$(nproc)}"
filter="${1:-*}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/morvantis-ccache}"
export CCACHE_BASEDIR="$PWD"

# Also for the programs the build itself runs (the template database maker).
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANTIS_SANITIZE=ON \
  -DMORVANTIS_WERROR="${MORVANTIS_WERROR:-ON}" >/dev/null
cmake --build "$build" -j "$jobs" --target morvantis_tests

logs="$build/sanitize-logs"
rm -rf "$logs"
mkdir -p "$logs"
pids=()
for ((shard = 0; shard < jobs; shard++)); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard \
    "$build/tests/morvantis_tests" --gtest_filter="$filter" >"$logs/shard-$shard.log" 2>&1 &
  pids+=($!)
done
failed=0
for ((shard = 0; shard < jobs; shard++)); do
  if wait "${pids[$shard]}"; then
    grep -h '^\[  PASSED  \]' "$logs/shard-$shard.log" | sed "s/^/shard $shard: /"
  else
    failed=1
    echo "=== shard $shard failed ($logs/shard-$shard.log) ==="
    cat "$logs/shard-$shard.log"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "sanitizer run: FAILED"
  exit 1
fi
echo "sanitizer run: every shard passed, no memory error, leak or undefined behaviour"
