#!/usr/bin/env bash
# A Wine prefix of the tests' own in a temporary folder, with a wineserver that
# stays up for the whole test run, so that the first start (wineboot) happens
# once and not in every test. No display is needed.
#   wine-prefix.sh start STATE   creates the prefix; STATE gets WINEPREFIX=...
#   wine-prefix.sh stop STATE    stops its wineserver and removes it
set -euo pipefail

cmd=${1:?start or stop}
state=${2:?state file}

export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

stop() {
  [ -f "$state" ] || return 0
  local WINEPREFIX
  WINEPREFIX=$(sed -n 's/^WINEPREFIX=//p' "$state")
  export WINEPREFIX
  if [ -n "$WINEPREFIX" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  rm -f "$state"
}

start() {
  stop
  mkdir -p "$(dirname "$state")"
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/seltobat-wine-XXXXXX")
  export WINEPREFIX
  echo "WINEPREFIX=$WINEPREFIX" >"$state"
  # Mono and Gecko are not needed and would be offered for download.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  wineserver -p </dev/null >/dev/null 2>&1
  if ! wineboot -i </dev/null >"$WINEPREFIX/wineboot.log" 2>&1; then
    cat "$WINEPREFIX/wineboot.log" >&2
    exit 1
  fi
  wine cmd /c ver </dev/null
  # A Japanese and a German locale for the code page tests (wine-run.sh
  # SELTOBAT_WINE_LOCALE): Wine then reads batch files in code page 932 or 850.
  # localedef ends 1 on mere warnings: the locale's files decide.
  mkdir -p "$WINEPREFIX/locale"
  for locale in ja_JP de_DE; do
    localedef -i "$locale" -f UTF-8 "$WINEPREFIX/locale/$locale.UTF-8" >/dev/null 2>&1 ||
      [ -f "$WINEPREFIX/locale/$locale.UTF-8/LC_CTYPE" ]
  done
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE" >&2; exit 2 ;;
esac
