#!/usr/bin/env bash
# A throw-away test environment: an ODBC configuration of its own, a SQLite
# database, and a PostgreSQL cluster and a MariaDB server on loopback, each
# with a password login of its own.
#   testenv.sh start DIR   sets it up in DIR and writes DIR/testenv.env
#   testenv.sh down DIR    the SQLite database, and data sources of servers that
#                          are not running
#   testenv.sh stop DIR    stops both servers
# Nothing outside DIR is touched; the driver manager is pointed at DIR through
# ODBCSYSINI and ODBCINI.
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?directory}
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../data"

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$pg_bin" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
maria_bin=$(command -v mariadbd || ls /usr/sbin/mariadbd 2>/dev/null || true)
[ -n "$maria_bin" ] || { echo "MariaDB server (mariadbd) not found" >&2; exit 1; }

# The server refuses to run as root: run it as the postgres user then.
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# MariaDB too: as the mysql user then (it would need --user=root otherwise).
as_maria() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u mysql -- "$@"; else "$@"; fi
}

stop_maria() {
  local pidfile=$dir/maria/run/mariadbd.pid pid
  [ -f "$pidfile" ] || return 0
  pid=$(cat "$pidfile")
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 300); do  # up to 30 s for an orderly end, then no more waiting
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

stop() {
  if [ -f "$dir/pg/postmaster.pid" ]; then
    as_pg "$pg_bin/pg_ctl" -D "$dir/pg" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  stop_maria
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

new_password() { od -An -N12 -tx1 /dev/urandom | tr -d ' \n'; }

# A MariaDB server of its own: data, socket and temporary files below
# DIR/maria, TCP on 127.0.0.1 only, no configuration file of the machine read
# (--no-defaults), the server's default SQL mode (backslash escapes, #
# comments, "..." strings).
# Sets maria_port; the database seltobat belongs to the login seltobat.
start_maria() {
  local password=$1 base=$dir/maria
  mkdir -p "$base/data" "$base/run" "$base/tmp"
  [ "$(id -u)" -ne 0 ] || chown -R mysql: "$base"
  chmod 700 "$base/data" "$base/run" "$base/tmp"
  # Temporary files in a folder of its own too: servers set up at the same
  # time must not meet in /tmp.
  local server=(--no-defaults --datadir="$base/data" --tmpdir="$base/tmp"
    --innodb-log-file-size=8M --innodb-buffer-pool-size=32M
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci)
  as_maria mariadb-install-db "${server[@]}" --auth-root-authentication-method=normal \
    --skip-test-db >"$dir/mariadb-install-db.log" 2>&1 ||
    { cat "$dir/mariadb-install-db.log" >&2; exit 1; }
  local socket=$base/run/mariadbd.sock pid
  for attempt in 1 2 3 4 5; do
    maria_port=$(free_port)
    # Detached from the caller's output, so that CTest does not wait for it.
    as_maria "$maria_bin" "${server[@]}" --port="$maria_port" --bind-address=127.0.0.1 \
      --skip-networking=0 --skip-name-resolve --socket="$socket" \
      --pid-file="$base/run/mariadbd.pid" --log-error="$base/run/error.log" \
      --innodb-flush-log-at-trx-commit=0 </dev/null >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 600); do  # up to 60 s
      if mariadb-admin --no-defaults -S "$socket" -u root ping >/dev/null 2>&1; then break 2; fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    [ "$attempt" -lt 5 ] || { cat "$base/run/error.log" >&2; exit 1; }
  done
  mariadb --no-defaults -S "$socket" -u root <<SQL
CREATE DATABASE seltobat;
CREATE USER 'seltobat'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL ON seltobat.* TO 'seltobat'@'127.0.0.1';
SQL
  MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P "$maria_port" -u seltobat \
    seltobat <"$data/schema.sql"
  # A stored procedure for the CALL statement cases; SQLite and PostgreSQL
  # have no procedure that returns rows this way.
  MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P "$maria_port" -u seltobat \
    seltobat -e "CREATE PROCEDURE customer_name(IN nr INT) SELECT name FROM customer WHERE kdnr = nr"
  # The judges' canary: a function whose call leaves a row.
  MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P "$maria_port" -u seltobat \
    seltobat <"$data/canary_maria.sql"
}

write_odbcinst() {
  cat >"$dir/odbcinst.ini" <<INI
[SQLite3]
Driver=$(driver libsqlite3odbc.so)

[PostgreSQL ANSI]
Driver=$(driver psqlodbca.so)

[PostgreSQL Unicode]
Driver=$(driver psqlodbcw.so)

[MariaDB]
Driver=$(driver libmaodbc.so)
INI
}

# SQLite: the database that many test processes read at once, and one for the
# few tests that write. A writer on a shared file makes every reader wait on
# its lock (and fail after the busy timeout).
sqlite_databases() {
  sqlite3 "$dir/test.db" <"$data/schema.sql"
  sqlite3 "$dir/scratch.db" <"$data/schema.sql"
}

start() {
  stop
  rm -rf "$dir"
  mkdir -p "$dir"
  chmod 755 "$dir"
  local password port maria_password maria_port nonstd_password
  password=$(new_password)
  nonstd_password=$(new_password)
  maria_password=$(new_password)

  write_odbcinst

  sqlite_databases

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
  # A type named lo: psqlODBC reads a column of that type as the number of a
  # large object and fails SQLGetData when there is none, a driver error
  # while a value is read.
  PGPASSWORD=$password "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" \
    -U seltobat -d seltobat -c "CREATE TYPE lo AS ENUM ('4242')"
  # A procedure for the CALL cases: it returns no rows.
  PGPASSWORD=$password "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" \
    -U seltobat -d seltobat -c 'CREATE PROCEDURE do_nothing() LANGUAGE sql AS $$ SELECT 1 $$'
  # The judges' canary: a function whose call leaves a row.
  PGPASSWORD=$password "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" \
    -U seltobat -d seltobat -f "$data/canary_pg.sql"
  # A second login whose sessions read backslashes in every '...' literal
  # (standard_conforming_strings off) and act as seltobat on its tables.
  as_pg "${psql[@]}" -d postgres <<SQL
CREATE ROLE seltobat_nonstd LOGIN PASSWORD '$nonstd_password';
GRANT seltobat TO seltobat_nonstd;
ALTER ROLE seltobat_nonstd SET standard_conforming_strings = off;
ALTER ROLE seltobat_nonstd SET role = 'seltobat';
SQL

  start_maria "$maria_password"

  write_config
}

# The data sources and the environment file for the servers on port and
# maria_port with password, nonstd_password and maria_password.
write_config() {
  cat >"$dir/odbc.ini" <<INI
[seltobat_sqlite]
Driver=SQLite3
Database=$dir/test.db
StepAPI=1

[seltobat_sqlite_scratch]
Driver=SQLite3
Database=$dir/scratch.db
StepAPI=1

[seltobat_pg]
Driver=PostgreSQL ANSI
Servername=127.0.0.1
Port=$port
Database=seltobat
SSLMode=disable
UseDeclareFetch=1

[seltobat_pg_default]
Driver=PostgreSQL ANSI
Servername=127.0.0.1
Port=$port
Database=seltobat
SSLMode=disable

[seltobat_pg_unicode]
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$port
Database=seltobat
SSLMode=disable

[seltobat_maria]
Driver=MariaDB
Server=127.0.0.1
Port=$maria_port
Database=seltobat

[seltobat_maria_nbe]
Driver=MariaDB
Server=127.0.0.1
Port=$maria_port
Database=seltobat
InitStmt=SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')

[seltobat_maria_ansi]
Driver=MariaDB
Server=127.0.0.1
Port=$maria_port
Database=seltobat
InitStmt=SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES')

# Multiple statements (OPTION bit 67108864): the driver then prepares on the
# client and writes bound values into the statement text itself.
[seltobat_maria_multi]
Driver=MariaDB
Server=127.0.0.1
Port=$maria_port
Database=seltobat
OPTION=67108864

# MSSQL mode: "..." names, and [...] names too.
[seltobat_maria_mssql]
Driver=MariaDB
Server=127.0.0.1
Port=$maria_port
Database=seltobat
InitStmt=SET SESSION sql_mode = CONCAT(@@sql_mode, ',MSSQL')

# Multiple statements on a session without backslash escapes: the driver's
# own scanner reads the text that the server reads without them.
[seltobat_maria_multi_nbe]
Driver=MariaDB
Server=127.0.0.1
Port=$maria_port
Database=seltobat
OPTION=67108864
InitStmt=SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')
INI

  # Sessions that read in other character sets: MariaDB's CHARSET, and
  # client_encoding through psqlODBC's ANSI driver (the Unicode one needs UTF8).
  local set upper
  for set in latin1 cp1250 sjis cp932 gbk big5; do
    cat >>"$dir/odbc.ini" <<INI

[seltobat_maria_$set]
Driver=MariaDB
Server=127.0.0.1
Port=$maria_port
Database=seltobat
CHARSET=$set
INI
  done
  for set in latin1 sjis big5 gbk; do
    upper=$(echo "$set" | tr a-z A-Z)
    cat >>"$dir/odbc.ini" <<INI

[seltobat_pg_$set]
Driver=PostgreSQL ANSI
Servername=127.0.0.1
Port=$port
Database=seltobat
SSLMode=disable
ConnSettings=SET client_encoding TO '$upper'
INI
  done

  cat >"$dir/testenv.env" <<ENV
ODBCSYSINI=$dir
ODBCINI=$dir/odbc.ini
SQLITE_DSN=seltobat_sqlite
SQLITE_SCRATCH_DSN=seltobat_sqlite_scratch
PG_DSN=seltobat_pg
PG_USER=seltobat
PG_PASSWORD=$password
PG_PORT=$port
PG_BIN=$pg_bin
PG_DEFAULT_DSN=seltobat_pg_default
PG_UNICODE_DSN=seltobat_pg_unicode
PG_NONSTD_USER=seltobat_nonstd
PG_NONSTD_PASSWORD=$nonstd_password
MARIA_DSN=seltobat_maria
MARIA_USER=seltobat
MARIA_PASSWORD=$maria_password
MARIA_PORT=$maria_port
MARIA_NBE_DSN=seltobat_maria_nbe
MARIA_ANSI_DSN=seltobat_maria_ansi
MARIA_MULTI_DSN=seltobat_maria_multi
MARIA_MSSQL_DSN=seltobat_maria_mssql
MARIA_MULTI_NBE_DSN=seltobat_maria_multi_nbe
MARIA_LATIN1_DSN=seltobat_maria_latin1
MARIA_CP1250_DSN=seltobat_maria_cp1250
MARIA_SJIS_DSN=seltobat_maria_sjis
MARIA_CP932_DSN=seltobat_maria_cp932
MARIA_GBK_DSN=seltobat_maria_gbk
MARIA_BIG5_DSN=seltobat_maria_big5
PG_LATIN1_DSN=seltobat_pg_latin1
PG_SJIS_DSN=seltobat_pg_sjis
PG_BIG5_DSN=seltobat_pg_big5
PG_GBK_DSN=seltobat_pg_gbk
ENV
  chmod 600 "$dir/testenv.env"
}

# The SQLite database, and data sources of servers that are not running:
# nothing listens on their ports, so every connect is refused, as when the
# server is stopped.
down() {
  stop
  rm -rf "$dir"
  mkdir -p "$dir"
  chmod 755 "$dir"
  local password port maria_password maria_port nonstd_password
  password=$(new_password)
  nonstd_password=$(new_password)
  maria_password=$(new_password)
  port=$(free_port)
  maria_port=$(free_port)
  write_odbcinst
  sqlite_databases
  write_config
}

case "$cmd" in
  start) start ;;
  down) down ;;
  stop) stop ;;
  *) echo "usage: $0 start|down|stop DIR" >&2; exit 2 ;;
esac
