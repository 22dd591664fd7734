#!/usr/bin/env bash
# Runs the tool on the bundled SQLite example and shows the batch file it wrote,
# then the check of the example's query definition file.
#   scripts/demo.sh BUILD_DIR
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo/out"

# The executables with their query definition file next to them.
cp "$build/seltobat" "$build/seltobat-check" "$demo/"
cp "$root/examples/seltobat.SQLITE.INI" "$root/examples/KARMODINE.INI" "$demo/"
sqlite3 "$demo/karmodine.db" <"$root/examples/customers.sql"

# An ODBC configuration of the demo's own: driver and data source KARMODINE_DEMO.
driver=$(find /usr/lib -path '*/odbc/*' -name libsqlite3odbc.so | head -n 1)
printf '[SQLite3]\nDriver=%s\n' "$driver" >"$demo/odbcinst.ini"
printf '[KARMODINE_DEMO]\nDriver=SQLite3\nDatabase=%s\nStepAPI=1\n' "$demo/karmodine.db" >"$demo/odbc.ini"
export ODBCSYSINI=$demo ODBCINI=$demo/odbc.ini

cd "$demo"
run() {
  local program=seltobat
  if [ "$1" = check ]; then program=seltobat-check; shift; fi
  echo "\$ $program $*"
  set +e
  "./$program" "$@"
  status=$?
  set -e
  echo "(exit status $status)"
  echo
}
run GETKUNDE out/KUNDE.BAT KARMODINE.INI 123
echo "out/KUNDE.BAT (every line ends with CR LF):"
tr -d '\r' <out/KUNDE.BAT | sed 's/^/    /'
echo
run GETKUNDE out/KUNDE.BAT KARMODINE.INI 125 /D
echo "out/KUNDE.BAT:"
tr -d '\r' <out/KUNDE.BAT | sed 's/^/    /'
echo
run GETKUNDE out/KUNDE.BAT KARMODINE.INI 999
run check KARMODINE.INI /D
echo "The demo lies in $demo."
