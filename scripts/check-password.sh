#!/usr/bin/env bash
# The passwords of the test databases must never show in what the tool
# printed or wrote. Reads every test environment below BUILD (its testenv.env
# holds the random PostgreSQL and MariaDB passwords), then searches the tool's recorded
# output and files (BUILD/tool-output, see scripts/record-run.sh) and the
# test logs of the last ctest run.
#   scripts/check-password.sh BUILD
set -euo pipefail
build=${1:?build folder}
records=$build/tool-output

mapfile -t passwords < <(find "$build" -name testenv.env -exec sed -n 's/^\(PG\|MARIA\)_PASSWORD=//p' {} + | sort -u)
runs=$(find "$records" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | wc -l)
if [ ${#passwords[@]} -eq 0 ] || [ "$runs" -eq 0 ]; then
  echo "password check: nothing to check (${#passwords[@]} passwords, $runs runs recorded)" >&2
  exit 1
fi

found=0
for password in "${passwords[@]}"; do
  [ ${#password} -ge 8 ] || { echo "password check: password too short to search for" >&2; exit 1; }
  if grep -rlaF -- "$password" "$records" "$build/Testing/Temporary" 2>/dev/null; then found=1; fi
done
files=$(find "$records" -path '*/files/*' -type f | wc -l)
if [ "$found" -ne 0 ]; then
  echo "password check: a test database password shows in the files above" >&2
  exit 1
fi
echo "password check: ${#passwords[@]} passwords, $runs tool runs, $files files written: none shows a password"
