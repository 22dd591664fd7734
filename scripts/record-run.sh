#!/usr/bin/env bash
# Put in front of the tool (SELTOBAT_RUNNER): runs it as given, passes on
# its output and exit status, and keeps a copy of what it printed and of every
# file it created or changed below its working folder and beside the batch
# file, in a folder of its own below SELTOBAT_RECORD_DIR. The password check
# (scripts/check-password.sh) reads them.
set -u
record=$(mktemp -d "${SELTOBAT_RECORD_DIR:?}/run-XXXXXX")

# The folders the tool may write to: its working folder and the batch file's.
folders=("$PWD")
if [ $# -ge 3 ]; then
  batch_dir=$(dirname -- "$3")
  [ -d "$batch_dir" ] && folders+=("$(cd "$batch_dir" && pwd)")
fi
state() { find "${folders[@]}" -maxdepth 3 -type f -printf '%i %s %T@ %p\n' 2>/dev/null | sort -u; }

before=$(state)
"$@" >"$record/stdout" 2>"$record/stderr"
status=$?
cat "$record/stdout"
cat "$record/stderr" >&2

# Every file that is new or changed (a file put in place by rename is new).
comm -13 <(echo "$before") <(state) | while read -r _ _ _ path; do
  mkdir -p "$record/files"
  cp -- "$path" "$record/files/$(echo "$path" | tr / _)" 2>/dev/null
done
exit "$status"
