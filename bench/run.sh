#!/usr/bin/env bash
# shellcheck disable=SC2016,SC2153  # $parm01 is INI text; PG_*, MARIA_* come from testenv.env
# The benchmark suite behind `make bench`: builds a Release binary, starts a
# throw-away database environment, fills it, measures and rewrites
# bench/RESULTS.md. The servers are stopped on every way out.
#   bench/run.sh            full run
#   BENCH_QUICK=1 bench/run.sh        few runs per command, to try the suite out
#   BENCH_SETUP_ONLY=1 bench/run.sh   build, fill and leave the servers running
set -euo pipefail
# Read as one block, so that editing this file during a run cannot change it.
{

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
env_dir="$build/env"
work="$build/work"
raw="$build/raw"
results="${BENCH_RESULTS:-$root/bench/RESULTS.md}"
# Debian's own interpreter: the report needs nothing beyond its standard library.
python=/usr/bin/python3

started=$(date +%s)
say() { printf '[bench %4ss] %s\n' $(($(date +%s) - started)) "$*"; }

say "Packages"
"$root/scripts/install-deps.sh" hyperfine time python3

say "Release build in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSELTOBAT_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 >/dev/null
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror "$root/bench/floor.cpp" -lodbc \
  -o "$build/floor"
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -shared -fPIC "$root/bench/no_fsync.cpp" \
  -o "$build/no_fsync.so"

say "Database environment"
trap '"$root/tests/env/testenv.sh" stop "$env_dir"' EXIT
"$root/tests/env/testenv.sh" start "$env_dir"
set -a
# shellcheck disable=SC1091
. "$env_dir/testenv.env"
set +a
export PGPASSWORD=$PG_PASSWORD
pg_port=$PG_PORT

# The same databases once more with the drivers' defaults of reading the whole
# result into memory (sqliteodbc without StepAPI, psqlODBC without
# UseDeclareFetch), and MariaDB with its option to stream the result.
cat >>"$env_dir/odbc.ini" <<INI

[seltobat_sqlite_nostep]
Driver=SQLite3
Database=$env_dir/test.db
StepAPI=0

[seltobat_pg_nodecl]
Driver=PostgreSQL ANSI
Servername=127.0.0.1
Port=$pg_port
Database=seltobat
SSLMode=disable
UseDeclareFetch=0

[seltobat_maria_nocache]
Driver=MariaDB
Server=127.0.0.1
Port=$MARIA_PORT
Database=seltobat
NO_CACHE=1
INI

say "Data: 1,000,000 rows, a 1 MB and a 100 MB value and 99 columns, in SQLite, PostgreSQL and MariaDB"
wide_cols=$(for i in $(seq -w 1 99); do printf 'c%s TEXT,' "$i"; done)
wide_vals=$(for i in $(seq -w 1 99); do printf "'Wert %s'," "$i"; done)
sqlite3 "$env_dir/test.db" <<SQL
CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, ort TEXT, plz TEXT);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO big SELECT i, 'Kunde ' || i, 'Ort ' || (i % 1000), printf('%05d', i % 100000) FROM n;
CREATE TABLE bigval (id INTEGER PRIMARY KEY, val TEXT);
INSERT INTO bigval VALUES (1, replace(hex(zeroblob(65536)), '00', '0123456789abcdef'));
INSERT INTO bigval VALUES (2, replace(hex(zeroblob(6250000)), '00', '0123456789abcdef'));
CREATE TABLE wide (id INTEGER PRIMARY KEY, ${wide_cols%,});
INSERT INTO wide VALUES (1, ${wide_vals%,});
SQL
"$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U "$PG_USER" -d seltobat <<SQL
CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, ort TEXT, plz TEXT);
INSERT INTO big SELECT i, 'Kunde ' || i, 'Ort ' || (i % 1000), lpad((i % 100000)::text, 5, '0')
  FROM generate_series(1, 1000000) AS i;
CREATE TABLE bigval (id INTEGER PRIMARY KEY, val TEXT);
INSERT INTO bigval VALUES (1, repeat('0123456789abcdef', 65536));
INSERT INTO bigval VALUES (2, repeat('0123456789abcdef', 6250000));
CREATE TABLE wide (id INTEGER PRIMARY KEY, ${wide_cols%,});
INSERT INTO wide VALUES (1, ${wide_vals%,});
VACUUM ANALYZE big, bigval, wide;
SQL
MYSQL_PWD=$MARIA_PASSWORD mariadb --no-defaults -h 127.0.0.1 -P "$MARIA_PORT" -u "$MARIA_USER" \
  seltobat >/dev/null <<SQL
CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, ort TEXT, plz TEXT);
INSERT INTO big SELECT seq, concat('Kunde ', seq), concat('Ort ', seq % 1000),
  lpad(seq % 100000, 5, '0') FROM seq_1_to_1000000;
CREATE TABLE bigval (id INTEGER PRIMARY KEY, val LONGTEXT);
INSERT INTO bigval VALUES (1, repeat('0123456789abcdef', 65536));
CREATE TABLE wide (id INTEGER PRIMARY KEY, ${wide_cols%,});
INSERT INTO wide VALUES (1, ${wide_vals%,});
ANALYZE TABLE big, bigval, wide;
SQL

say "Bench folder $work"
rm -rf "$work" "$raw"
mkdir -p "$work" "$raw"
cp "$build/seltobat" "$work/seltobat"
cp "$build/floor" "$work/floor"
cp "$build/no_fsync.so" "$work/no_fsync.so"

# The query definitions, alike for both database systems.
{
  field() { printf 'FELD%02d=%s\nFTYP%02d=C\nFLEN%02d=10\n' "$1" "$2" "$1" "$1"; }
  echo "[KUNDE]"
  echo 'SQL001=SELECT id, name, ort, plz FROM big'
  echo 'SQL002=WHERE id = $parm01'
  field 1 KDNR; field 2 NAME; field 3 ORT; field 4 PLZ
  echo
  echo "[ROWS]"
  echo 'SQL001=SELECT id, name, ort, plz FROM big'
  echo 'SQL002=WHERE id <= $parm01'
  field 1 KDNR; field 2 NAME; field 3 ORT; field 4 PLZ
  echo
  echo "[WERT1MB]"
  echo 'SQL001=SELECT id, val FROM bigval'
  echo 'SQL002=WHERE id = $parm01'
  field 1 KDNR; field 2 WERT
  echo
  echo "[WERT]"  # key 1: the 1 MB value, key 2: the 100 MB value
  echo 'SQL001=SELECT id, val FROM bigval'
  echo 'SQL002=WHERE id = $parm01'
  field 1 KDNR; field 2 WERT
  echo
  echo "[FELD99]"
  line=1
  cols=""
  for i in $(seq -w 1 99); do
    cols+="c$i, "
    if [ $((10#$i % 11)) -eq 0 ]; then
      if [ "$line" -eq 1 ]; then prefix="SELECT "; else prefix=""; fi
      if [ "$i" = 99 ]; then cols="${cols%, }"; fi
      printf 'SQL%03d=%s%s\n' "$line" "$prefix" "${cols% }"
      line=$((line + 1))
      cols=""
    fi
  done
  printf 'SQL%03d=FROM wide WHERE id = $parm01\n' "$line"
  for i in $(seq 1 99); do field "$i" "$(printf 'V%02d' "$i")"; done
} >"$work/seltobat.SQLITE.INI"
cp "$work/seltobat.SQLITE.INI" "$work/seltobat.PG.INI"
cp "$work/seltobat.SQLITE.INI" "$work/seltobat.MARIADB.INI"

cred() {  # user password dsn dbsys
  printf '1;KARMODINE;Anmeldung\n1;LOGIN;%s\n2;KARMODINE;Anmeldung\n2;PASS;%s\n' "$1" "$2"
  printf '3;KARMODINE;Anmeldung\n3;DATABASE;%s\n4;KARMODINE;Anmeldung\n4;DB_SYSTEM;%s\n' "$3" "$4"
}
cred bench bench "$SQLITE_DSN" SQLITE >"$work/cred_sqlite.txt"
cred bench bench seltobat_sqlite_nostep SQLITE >"$work/cred_sqlite_nostep.txt"
cred "$PG_USER" "$PG_PASSWORD" "$PG_DSN" PG >"$work/cred_pg.txt"
cred "$PG_USER" "$PG_PASSWORD" seltobat_pg_nodecl PG >"$work/cred_pg_nodecl.txt"
cred "$MARIA_USER" "$MARIA_PASSWORD" "$MARIA_DSN" MARIADB >"$work/cred_maria.txt"
cred "$MARIA_USER" "$MARIA_PASSWORD" seltobat_maria_nocache MARIADB >"$work/cred_maria_nocache.txt"
chmod 600 "$work"/cred_*.txt

if [ "${BENCH_SETUP_ONLY:-}" = 1 ]; then  # for profiling by hand; stop it with testenv.sh stop
  trap - EXIT
  say "Set up in $work; the servers keep running (tests/env/testenv.sh stop $env_dir)"
  exit 0
fi

say "Measuring"
BENCH_WORK=$work BENCH_RAW=$raw BENCH_RESULTS=$results BENCH_ENV=$env_dir \
  BENCH_STARTED=$started "$python" "$root/bench/measure.py"
say "Done: $results"
exit
}
