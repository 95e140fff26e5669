#!/usr/bin/env bash
# Stops the private server that scripts/start-test-postgres.sh started in
# FOLDER and removes the folder. Quiet and successful when nothing runs there.
set -uo pipefail

folder="${1:?usage: stop-test-postgres.sh FOLDER}"
[ -d "$folder" ] || exit 0

bindir=""
for candidate in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  if [ -x "$candidate/pg_ctl" ]; then bindir="$candidate"; break; fi
done

if [ -n "$bindir" ] && [ -s "$folder/data/postmaster.pid" ]; then
  as_server_user=()
  [ "$(id -u)" -eq 0 ] && as_server_user=(runuser -u postgres --)
  "${as_server_user[@]}" "$bindir/pg_ctl" -D "$folder/data" -m fast -w -t 30 -s stop >/dev/null 2>&1 ||
    "${as_server_user[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate -w -t 30 -s stop >/dev/null 2>&1 || true
fi
rm -rf "$folder"
exit 0
