#!/usr/bin/env bash
# Runs a Windows program in the tests' Wine prefix:
#   wine-run.sh STATE PROGRAM [ARGS...]
# With SELTOBAT_WINE_LOCALE=ja_JP.UTF-8 in the environment the program runs in
# that locale (Japanese: code page 932).
# Exit status and stderr pass through. A Windows console program ends its
# lines in CR LF (stdout in text mode); they come back as the LF that the
# program wrote, and a line end without CR is a fault of its own.
set -uo pipefail

state=${1:?state file}
shift
WINEPREFIX=$(sed -n 's/^WINEPREFIX=//p' "$state")
[ -d "$WINEPREFIX" ] || { echo "wine-run: no Wine prefix in $state" >&2; exit 125; }
export WINEPREFIX WINEDEBUG=-all
# A locale of the prefix's own (wine-prefix.sh builds it): Wine takes its code
# pages from the Unix locale.
# Given to Wine alone: this shell does not know the locale.
locale=()
if [ -n "${SELTOBAT_WINE_LOCALE:-}" ]; then
  locale=(LOCPATH="$WINEPREFIX/locale" LANG="$SELTOBAT_WINE_LOCALE" LC_ALL="$SELTOBAT_WINE_LOCALE")
fi
unset DISPLAY WAYLAND_DISPLAY

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
# Wine sometimes fails to run the program at all under a full machine (seen
# twice in a full suite): status 1 with nothing on stdout and stderr, or
# Wine's own complaint ("wine: ...", "wineserver: ..."). The programs under
# test never end so: their status 1 comes with a message on stdout. Such a
# run is tried once more; each retry is noted in STATE.retries.
for attempt in 1 2; do
  env "${locale[@]}" wine "$@" >"$out" 2>"$err"
  status=$?
  not_started=false
  if [ "$status" -ne 0 ] && [ ! -s "$out" ]; then
    if grep -qE '^(wine|wineserver):' "$err" || { [ "$status" -eq 1 ] && [ ! -s "$err" ]; }; then
      not_started=true
    fi
  fi
  $not_started || break
  { date; echo "status $status: $*"; cat "$err"; } >>"$state.retries"
  sleep 1
done
cat "$err" >&2
perl -0777 -ne '
  if (/(?<!\r)\n/) { print STDERR "wine-run: line end without CR in the output\n"; exit 1 }
  s/\r\n/\n/g;
  print;
' "$out" || exit 125
exit "$status"
