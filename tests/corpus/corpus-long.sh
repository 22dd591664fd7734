#!/usr/bin/env bash
# The generated corpus for a long time: every data source at once, each
# generating statements until the time is up, on an environment of its own;
# the judges (judges_test.cpp) beside them on the same data sources.
#   corpus-long.sh BUILD SECONDS [SEED]
# Without SEED a new one; each failing case is kept in tests/corpus/regressions/.
set -euo pipefail

build=$(cd "${1:?build directory}" && pwd)  # the servers need absolute paths
seconds=${2:?seconds}
seed=${3:-}
[ -n "$seed" ] || seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
here=$(cd "$(dirname "$0")" && pwd)
program=$build/tests/generated_tests
envdir=$build/corpus-long/testenv
logs=$build/corpus-long

mkdir -p "$logs"
"$here/../env/testenv.sh" start "$envdir" >/dev/null
trap '"$here/../env/testenv.sh" stop "$envdir"' EXIT

# The data sources as the program lists them: "  Statements/NAME  # ...".
sources=$("$program" --gtest_list_tests --gtest_filter='*Statements/*' |
  sed -n 's/^  Statements\/\([a-z0-9_]*\).*/\1/p')
echo "generated corpus: seed $seed, $seconds s on each of $(echo $sources | wc -w) data sources"
pids=()
for source in $sources; do
  SELTOBAT_TESTENV=$envdir SELTOBAT_CORPUS_SEED=$seed SELTOBAT_CORPUS_TIME=$seconds \
    "$program" --gtest_filter="*Statements/$source" >"$logs/$source.log" 2>&1 &
  pids+=($!)
done
# The judges of what arrives at the servers (judged_tests), beside them.
judges=$build/tests/judged_tests
if [ -x "$judges" ]; then
  echo "judges: seed $seed, $seconds s on each data source"
  for source in $sources; do
    SELTOBAT_TESTENV=$envdir SELTOBAT_JUDGES_SEED=$seed SELTOBAT_JUDGES_TIME=$seconds \
      "$judges" --gtest_filter="*Statements/$source" >"$logs/judged-$source.log" 2>&1 &
    pids+=($!)
  done
fi
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
# A data source whose filter selected nothing has not been tried at all.
if empty=$(grep -l 'Running 0 tests' "$logs"/*.log); then
  echo "no case ran in: $empty" >&2
  status=1
fi
grep -h '^\[ generated \]' "$logs"/*.log || true
grep -h '^\[ judged \]' "$logs"/*.log || true
[ "$status" -eq 0 ] || echo "failing cases: see $logs/*.log and tests/corpus/regressions/ (judged/)"
exit "$status"
