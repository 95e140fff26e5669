#!/usr/bin/env bash
# Starts a private PostgreSQL server for one test run and prints its URI.
#
#   scripts/start-test-postgres.sh FOLDER [--durable]
#
# FOLDER (made if missing, e.g. from `mktemp -d`) holds everything of the
# server: data/, the log, the socket and the file uri. The server runs as the
# `postgres` user when started by root (CI runs as root), listens on
# 127.0.0.1 on a free port, trusts local connections and syncs nothing to
# disk (it lives for one run). Its autovacuum looks at every database each
# second, so that tests meet it at work on databases they have just filled,
# as a server in use does. citext comes with Debian's server package.
# With --durable it syncs every commit to disk (fsync, synchronous_commit
# and full page writes on), as an office's server does: for the benchmarks'
# figures on such a server, never for the tests.
# scripts/stop-test-postgres.sh FOLDER stops it and removes the folder.
set -euo pipefail

folder="${1:?usage: start-test-postgres.sh FOLDER [--durable]}"
durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
case "${2:-}" in
  "") ;;
  --durable) durability="-c fsync=on -c synchronous_commit=on -c full_page_writes=on" ;;
  *) echo "usage: start-test-postgres.sh FOLDER [--durable]" >&2; exit 2 ;;
esac
mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"

bindir=""
for candidate in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  if [ -x "$candidate/pg_ctl" ]; then bindir="$candidate"; break; fi
done
if [ -z "$bindir" ]; then
  echo "start-test-postgres: no PostgreSQL server binaries (apt-get install postgresql)" >&2
  exit 1
fi
extension_dir="$("$bindir/pg_config" --sharedir 2>/dev/null || echo /usr/share/postgresql/15)/extension"
if [ ! -e "$extension_dir/citext.control" ]; then
  echo "start-test-postgres: the citext extension is missing in $extension_dir" >&2
  exit 1
fi

# As root, everything runs as postgres, who must own the folder.
as_server_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$folder"
  chmod 700 "$folder"
  as_server_user=(runuser -u postgres --)
fi
run() { "${as_server_user[@]}" "$@"; }

if [ ! -s "$folder/data/PG_VERSION" ]; then
  run "$bindir/initdb" -D "$folder/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 \
    --no-sync >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
fi

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

for attempt in 1 2 3 4 5 6 7 8; do
  port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
  port_in_use "$port" && continue
  if run "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 -s start \
       -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$folder \
           -c max_connections=300 $durability \
           -c shared_buffers=128MB -c autovacuum_naptime=1" >/dev/null 2>&1; then
    for _ in $(seq 1 100); do
      if "$bindir/pg_isready" -q -h 127.0.0.1 -p "$port" -U postgres; then
        uri="postgresql://postgres@127.0.0.1:$port"
        echo "$uri" >"$folder/uri"
        echo "$uri"
        exit 0
      fi
      sleep 0.1
    done
    run "$bindir/pg_ctl" -D "$folder/data" -m immediate -s stop >/dev/null 2>&1 || true
  fi
done
echo "start-test-postgres: the server did not start; its log:" >&2
cat "$folder/server.log" >&2 2>/dev/null || true
exit 1
