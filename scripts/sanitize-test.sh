#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (Debug, in build-sanitize/) and runs them: a use after free, a reference
# into a temporary that is gone, a leak or undefined behaviour fails its test
# with the stack that shows where. With MORVANTIS_TEST_PG_URI set the cases
# run on both engines, as in the plain run. .ci/run calls it; run it by hand
# the same way.
#
#   scripts/sanitize-test.sh [ctest arguments, e.g. -R StartupTest]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SANITIZE_BUILD:-build-sanitize}"
jobs="${JOBS:-$(nproc)}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/morvantis-ccache}"
export CCACHE_BASEDIR="$PWD"

# Also for the programs the build itself runs (the template database maker).
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANTIS_SANITIZE=ON \
  -DMORVANTIS_WERROR="${MORVANTIS_WERROR:-ON}" >/dev/null
cmake --build "$build" -j "$jobs" --target morvantis_tests
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "$@"
