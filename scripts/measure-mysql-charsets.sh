#!/usr/bin/env bash
# Measures how the MariaDB server of the test environment reads the bytes
# 0x80 to 0xFF in each character set it takes as character_set_client, and
# prints the rows of the table in src/sql/mysql_charsets.cpp on standard
# output; the sets it refuses go to standard error.
#   scripts/measure-mysql-charsets.sh [DIR]
# DIR: a test environment that is running already (testenv.sh start DIR);
# without it, one is started in a temporary folder and stopped afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
testenv=$here/../tests/env/testenv.sh
work=$(mktemp -d)
chmod 755 "$work"  # the servers run as their own users and must reach their folders
env=${1:-}
started=
cleanup() {
  [ -z "$started" ] || "$testenv" stop "$env" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -Wall -Wextra -Wpedantic -o "$work/measure" "$here/measure_mysql_charsets.c" -lodbc
if [ -z "$env" ]; then
  env=$work/env
  started=1
  "$testenv" start "$env" >&2
fi
# shellcheck disable=SC1091
. "$env/testenv.env"
export ODBCSYSINI ODBCINI
"$work/measure" "DSN=$MARIA_DSN;UID=$MARIA_USER;PWD=$MARIA_PASSWORD"
