#!/usr/bin/env bash
# Runs a Windows program in the tests' Wine prefix:
#   wine-run.sh STATE PROGRAM [ARGS...]
# Exit status and stderr pass through. A Windows console program ends its
# lines in CR LF (stdout in text mode); they come back as the LF that the
# program wrote, and a line end without CR is a fault of its own.
set -uo pipefail

state=${1:?state file}
shift
WINEPREFIX=$(sed -n 's/^WINEPREFIX=//p' "$state")
[ -d "$WINEPREFIX" ] || { echo "wine-run: no Wine prefix in $state" >&2; exit 125; }
export WINEPREFIX WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$@" >"$out"
status=$?
perl -0777 -ne '
  if (/(?<!\r)\n/) { print STDERR "wine-run: line end without CR in the output\n"; exit 1 }
  s/\r\n/\n/g;
  print;
' "$out" || exit 125
exit "$status"
