#!/usr/bin/env bash
# Runs every fuzz target of the clang tree (build-clang/) for SECONDS each, two
# at a time.
#   scripts/fuzz.sh SECONDS [ARTIFACTS]
# First each target replays its seed corpus (fuzz/corpus/TARGET) and its kept
# regression cases (fuzz/regressions/TARGET); then it fuzzes, growing a
# working corpus in build-clang/corpus/TARGET. An input that fails is kept in
# ARTIFACTS/TARGET/ (default fuzz/regressions, so that it stays a regression
# case once committed). Ends non-zero when any target failed.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?seconds per target}
artifacts=${2:-fuzz/regressions}
build=${CLANG_BUILD:-build-clang}
targets=(credentials ini placeholder batch_encoding)

run_target() {
  local t=$1 log=$build/logs/$1.log
  mkdir -p "$build/corpus/$t" "$artifacts/$t"
  local kept=()
  mapfile -t kept < <(find "fuzz/regressions/$t" -type f ! -name '.*' 2>/dev/null)
  {
    if [ ${#kept[@]} -gt 0 ]; then
      "$build/fuzz/fuzz_$t" "${kept[@]}" || return 1
    fi
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -dict="fuzz/$t.dict" -artifact_prefix="$artifacts/$t/" -print_final_stats=1 \
      "$build/corpus/$t" "fuzz/corpus/$t"
  } >"$log" 2>&1
}

mkdir -p "$build/logs"
failed=()
pids=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=("$!:$t")
  if [ ${#pids[@]} -eq 2 ]; then
    for p in "${pids[@]}"; do wait "${p%%:*}" || failed+=("${p#*:}"); done
    pids=()
  fi
done
for p in "${pids[@]}"; do wait "${p%%:*}" || failed+=("${p#*:}"); done

for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$')
  echo "fuzz_$t: ${runs:-?} inputs in ${seconds}s"
done
if [ ${#failed[@]} -gt 0 ]; then
  for t in "${failed[@]}"; do
    echo "fuzz_$t FAILED; input kept in $artifacts/$t/:" >&2
    tail -n 40 "$build/logs/$t.log" >&2
  done
  exit 1
fi
