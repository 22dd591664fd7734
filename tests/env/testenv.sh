#!/usr/bin/env bash
# A throw-away test environment: an ODBC configuration of its own, a SQLite
# database and a PostgreSQL cluster on loopback with a password login.
#   testenv.sh start DIR   sets it up in DIR and writes DIR/testenv.env
#   testenv.sh stop DIR    stops the cluster
# Nothing outside DIR is touched; the driver manager is pointed at DIR through
# ODBCSYSINI and ODBCINI.
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?directory}
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../data"

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$pg_bin" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

# The server refuses to run as root: run it as the postgres user then.
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  if [ -f "$dir/pg/postmaster.pid" ]; then
    as_pg "$pg_bin/pg_ctl" -D "$dir/pg" -m immediate -w stop >/dev/null 2>&1 || true
  fi
}

driver() {  # the driver library of a Debian package, wherever the architecture puts it
  local found
  found=$(find /usr/lib -path '*/odbc/*' -name "$1" 2>/dev/null | head -n 1)
  [ -n "$found" ] || { echo "ODBC driver $1 not found" >&2; exit 1; }
  echo "$found"
}

free_port() {
  local port
  for _ in $(seq 1 100); do
    port=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
  echo "no free port found" >&2
  exit 1
}

start() {
  stop
  rm -rf "$dir"
  mkdir -p "$dir"
  chmod 755 "$dir"
  local password port
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')

  cat >"$dir/odbcinst.ini" <<INI
[SQLite3]
Driver=$(driver libsqlite3odbc.so)

[PostgreSQL ANSI]
Driver=$(driver psqlodbca.so)
INI

  # SQLite database
  sqlite3 "$dir/test.db" <"$data/schema.sql"

  # PostgreSQL cluster, owned by the server's user, socket inside the cluster folder
  mkdir -p "$dir/pg"
  [ "$(id -u)" -ne 0 ] || chown postgres: "$dir/pg"
  chmod 700 "$dir/pg"
  as_pg "$pg_bin/initdb" -D "$dir/pg" -U postgres -A trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1
  as_pg sed -i 's/^\(host.*\)trust$/\1scram-sha-256/' "$dir/pg/pg_hba.conf"
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    if as_pg "$pg_bin/pg_ctl" -D "$dir/pg" -w -t 60 -l "$dir/pg/server.log" \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir/pg -c fsync=off" start >/dev/null; then
      break
    fi
    [ "$attempt" -lt 5 ] || { cat "$dir/pg/server.log" >&2; exit 1; }
  done
  local psql=("$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir/pg" -p "$port" -U postgres)
  as_pg "${psql[@]}" -d postgres -c "CREATE ROLE seltobat LOGIN PASSWORD '$password'"
  as_pg "${psql[@]}" -d postgres -c "CREATE DATABASE seltobat OWNER seltobat"
  PGPASSWORD=$password "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" \
    -U seltobat -d seltobat -f "$data/schema.sql"

  cat >"$dir/odbc.ini" <<INI
[seltobat_sqlite]
Driver=SQLite3
Database=$dir/test.db

[seltobat_pg]
Driver=PostgreSQL ANSI
Servername=127.0.0.1
Port=$port
Database=seltobat
SSLMode=disable
UseDeclareFetch=1
INI

  cat >"$dir/testenv.env" <<ENV
ODBCSYSINI=$dir
ODBCINI=$dir/odbc.ini
SQLITE_DSN=seltobat_sqlite
PG_DSN=seltobat_pg
PG_USER=seltobat
PG_PASSWORD=$password
PG_PORT=$port
PG_BIN=$pg_bin
ENV
  chmod 600 "$dir/testenv.env"
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
