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
# On a machine of fewer than four cores the run does not fit CI's time with
# both programs: there it builds and runs the engine's program alone (every
# engine test, on both engines, so every database path), and says so. Set
# SANITIZE_PROGRAMS to choose ("morvantis_engine_tests morvantis_tests").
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

all_programs="morvantis_engine_tests morvantis_tests"
if [ -z "${SANITIZE_PROGRAMS:-}" ]; then
  SANITIZE_PROGRAMS="$all_programs"
  if [ "$jobs" -lt 4 ]; then SANITIZE_PROGRAMS="morvantis_engine_tests"; fi
fi
left_out=""
for program in $all_programs; do
  case " $SANITIZE_PROGRAMS " in *" $program "*) ;; *) left_out="$left_out $program" ;; esac
done
if [ -n "$left_out" ]; then
  echo "=== LEFT OUT under the sanitizers:$left_out (not built, not run): $jobs jobs are too few to run both"
  echo "    programs within CI's time; the engine's program runs every engine test on both engines ==="
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANTIS_SANITIZE=ON \
  -DMORVANTIS_WERROR="${MORVANTIS_WERROR:-ON}" >/dev/null
# With STAGE_TIMES set (.ci/run sets it) the build's and the tests' times are
# written there, each on a line of its own.
stage_time() {  # name started
  [ -n "${STAGE_TIMES:-}" ] || return 0
  printf '%-34s %6d s\n' "$1" $((SECONDS - $2)) >>"$STAGE_TIMES"
}
started=$SECONDS
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $SANITIZE_PROGRAMS
stage_time "sanitizer build" "$started"
# The engine's program links no library of the windows in this build either
# (the check EngineTestsLinkNoWidgets runs in the plain build's ctest): a
# widgets library in its link stops the run before any shard.
cmake -DPROGRAM="$build/tests/morvantis_engine_tests" -P tools/check_no_widgets.cmake
started=$SECONDS

logs="$build/sanitize-logs"
rm -rf "$logs"
mkdir -p "$logs"
# A shard takes minutes. One still running after the limit hangs: the
# stacks of its threads (and of any child process it started) go into its
# log, it is stopped, and run once more. A shard that hangs again fails the
# run; one that passes the second time is reported with the test it hung in,
# so a hang is seen without it costing the whole run.
limit="${SHARD_LIMIT_SECONDS:-1200}"
# A test spends much of its time waiting on the database server and the
# disk: twice as many shards as jobs keep the cores busy meanwhile.
shards=$((jobs * 2))
run_shard() {  # program shard log
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$2 \
    "$build/tests/$1" --gtest_filter="$filter" >"$3" 2>&1 &
  local pid=$! waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge "$limit" ]; then
      echo "=== still running after $limit s: the stacks of its threads ===" >>"$3"
      for hung in "$pid" $(pgrep -P "$pid" || true); do
        gdb -p "$hung" -batch -ex "thread apply all bt" >>"$3" 2>&1 || true
      done
      pkill -KILL -P "$pid" || true
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      return 124
    fi
    sleep 5
    waited=$((waited + 5))
  done
  wait "$pid"
}
# The engine's program first, then the windows' one, each in its shards.
failed=0
for program in $SANITIZE_PROGRAMS; do
  pids=()
  for ((shard = 0; shard < shards; shard++)); do
    run_shard "$program" "$shard" "$logs/$program-shard-$shard.log" &
    pids+=($!)
  done
  for ((shard = 0; shard < shards; shard++)); do
    log="$logs/$program-shard-$shard.log"
    status=0
    wait "${pids[$shard]}" || status=$?
    if [ "$status" -eq 0 ]; then
      grep -h '^\[  PASSED  \]' "$log" | sed "s/^/$program shard $shard: /"
      continue
    fi
    if [ "$status" -ne 124 ]; then
      failed=1
      echo "=== shard $shard failed ($log) ==="
      cat "$log"
      continue
    fi
    hung_in=$(grep '^\[ RUN' "$log" | tail -1)
    echo "=== shard $shard HUNG after $limit s in: $hung_in ==="
    sed -n '/=== still running after/,$p' "$log" | head -n 400
    if run_shard "$program" "$shard" "$log.again"; then
      echo "shard $shard passed when run again; the hang above is still to be found"
      grep -h '^\[  PASSED  \]' "$log.again" | sed "s/^/$program shard $shard: /"
    else
      failed=1
      echo "=== shard $shard failed when run again ($log.again) ==="
      tail -n 200 "$log.again"
    fi
  done
done
stage_time "sanitizer tests (both engines)" "$started"
if [ "$failed" -ne 0 ]; then
  echo "sanitizer run: FAILED"
  exit 1
fi
echo "sanitizer run: every shard passed, no memory error, leak or undefined behaviour"
[ -z "$left_out" ] || echo "sanitizer run: LEFT OUT (not built, not run):$left_out"
