#!/usr/bin/env bash
# Runs every benchmark program of a build, as `make bench` does:
#
#   scripts/run-benchmarks.sh BENCH_BUILD_FOLDER
#
# The server figures need a PostgreSQL server: MORVANTIS_BENCH_PG_URI (or
# MORVANTIS_TEST_PG_URI), and for the figures on a server that syncs every
# commit MORVANTIS_BENCH_PG_DURABLE_URI. Whichever is not set is started
# here for the run (scripts/start-test-postgres.sh, --durable for the
# second) and stopped at its end; without the server binaries the
# benchmarks leave those figures out.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: run-benchmarks.sh BENCH_BUILD_FOLDER}"

started=()
finish() {
  for folder in "${started[@]}"; do bash scripts/stop-test-postgres.sh "$folder"; done
}
trap finish EXIT

# start VARIABLE [--durable]: a server of our own when VARIABLE names none.
start() {
  local variable="$1" folder uri
  shift
  folder="$(mktemp -d /tmp/morvantis-bench-pg.XXXXXX)"
  if uri="$(bash scripts/start-test-postgres.sh "$folder" "$@")"; then
    started+=("$folder")
    export "$variable=$uri"
    echo "== PostgreSQL server for the benchmarks ($variable): $uri"
  else
    rm -rf "$folder"
    echo "== no PostgreSQL server for $variable: its figures are left out"
  fi
}
[ -n "${MORVANTIS_BENCH_PG_URI:-}${MORVANTIS_TEST_PG_URI:-}" ] || start MORVANTIS_BENCH_PG_URI
[ -n "${MORVANTIS_BENCH_PG_DURABLE_URI:-}" ] || start MORVANTIS_BENCH_PG_DURABLE_URI --durable

status=0
for b in "$build"/bench/bench_*; do
  if [ -f "$b" ] && [ -x "$b" ]; then
    echo "== $(basename "$b")"
    "$b" || { status=1; break; }
  fi
done
exit "$status"
