#!/usr/bin/env bash
# Runs a command on a display of its own: a private Xvfb server (no window
# manager, as the programs' screenshots are taken), started on a free display
# number and stopped when the command ends. The tests that type and click
# through the X server run under it (ctest's morvantis_tests.display).
#
#   scripts/run-on-display.sh COMMAND [ARGS...]
set -euo pipefail

command -v Xvfb >/dev/null || { echo "run-on-display: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
number_file="$(mktemp /tmp/morvantis-display.XXXXXX)"
# The server writes the display number it took once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
server=$!
stop() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$number_file"; }
trap stop EXIT
for _ in $(seq 1 200); do
  [ -s "$number_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "run-on-display: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$number_file" ] || { echo "run-on-display: Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$number_file")"
status=0
"$@" || status=$?
exit "$status"
