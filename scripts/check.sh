#!/usr/bin/env bash
# The quick loop while editing (make check): the unit tests, and the SQLite
# cases of the database layer, of the whole runs and of the injection corpus,
# all at once. Their test environment is SQLite's alone (testenv.sh down: no
# server is started); make test runs everything.
#   scripts/check.sh [BUILD]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
env=$PWD/$build/check-env
logs=$build/check-logs

# Made once, and again when the script that makes it changed.
if ! [ "$env/testenv.env" -nt tests/env/testenv.sh ]; then
  tests/env/testenv.sh down "$env" >/dev/null || exit 1
fi
export SELTOBAT_TESTENV=$env
rm -rf "$logs"
mkdir -p "$logs"

pids=()
names=()
run() {  # NAME PROGRAM [ARGS...]
  local name=$1
  shift
  "$@" >"$logs/$name.log" 2>&1 &
  pids+=("$!")
  names+=("$name")
}

tests=$build/tests
run sql "$tests/sql_tests"
run unit "$tests/unit_tests"
run db "$tests/db_tests" '--gtest_filter=*/sqlite:DataModule.*'
run e2e "$tests/e2e_tests" '--gtest_filter=*/sqlite:*_sqlite:*BadCredentials*'
run corpus "$tests/corpus_tests" '--gtest_filter=*_sqlite'

failed=0
scripts/check-odbc-calls.sh || failed=1
for i in "${!pids[@]}"; do
  log=$logs/${names[$i]}.log
  if wait "${pids[$i]}"; then
    echo "check ${names[$i]}: $(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$log")"
  else
    failed=1
    echo "check ${names[$i]}: FAILED"
    grep -E '^\[  FAILED  \]|Failure|error' "$log" | head -n 40
  fi
done
[ "$failed" -eq 0 ] || echo "check: failures; the logs are in $logs/" >&2
exit "$failed"
