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
# The programs under test write nothing to stderr. A run that failed with
# nothing on stdout and Wine's own complaint on stderr ("wine: ...",
# "wineserver: ...") never reached the program: Wine could not start it, as
# seen once under a full machine. That run is tried once more; its complaint
# is passed on either way.
for attempt in 1 2; do
  env "${locale[@]}" wine "$@" >"$out" 2>"$err"
  status=$?
  cat "$err" >&2
  if [ "$status" -eq 0 ] || [ -s "$out" ] || ! grep -qE '^(wine|wineserver|err):' "$err"; then
    break
  fi
  echo "wine-run: Wine did not start the program (status $status), once more" >&2
  sleep 1
done
perl -0777 -ne '
  if (/(?<!\r)\n/) { print STDERR "wine-run: line end without CR in the output\n"; exit 1 }
  s/\r\n/\n/g;
  print;
' "$out" || exit 125
exit "$status"
