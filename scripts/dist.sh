#!/usr/bin/env bash
# Writes the release files into dist/, named with the project version:
#   seltobat-VERSION-windows.zip         x64/ and x86/: seltobat.exe, seltobat-check.exe;
#                                        example/, LIESMICH.txt, README.txt
#   seltobat-VERSION-linux-ARCH.tar.gz   cmake --install output of the native build
#     scripts/dist.sh NATIVE_BUILD WINDOWS_BUILD WINDOWS_X86_BUILD
# The three builds must be there (make dist builds them first).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
native=$(cd "${1:?native build folder}" && pwd)
win64=$(cd "${2:?64-bit Windows build folder}" && pwd)
win32=$(cd "${3:?32-bit Windows build folder}" && pwd)

# The version as CMake read it from project(... VERSION ...).
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$native/CMakeCache.txt")
[ -n "$version" ] || { echo "dist: no project version in $native/CMakeCache.txt" >&2; exit 1; }

dist=$root/dist
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$dist"

# Text files for Windows end their lines in CR LF.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
# The guides also begin with a UTF-8 byte order mark: without one, older
# Notepads read them in the ANSI code page. (The example's files stay ASCII
# without one: the tool reads them in the ANSI code page, and the credentials
# reader takes no byte order mark.)
bom_crlf() { { printf '\357\273\277'; sed 's/\r*$/\r/' "$1"; } >"$2"; }

# --- Windows: both executables, the example folder, the README as text ---
win=$stage/windows
mkdir -p "$win/x64" "$win/x86" "$win/example"
for exe in seltobat.exe seltobat-check.exe; do
  cp "$win64/$exe" "$win/x64/$exe"
  cp "$win32/$exe" "$win/x86/$exe"
done
bom_crlf "$root/release/LIESMICH.txt" "$win/LIESMICH.txt"
bom_crlf "$root/README.md" "$win/README.txt"
for f in KARMODINE.INI seltobat.SQLITE.INI customers.sql; do
  crlf "$root/examples/$f" "$win/example/$f"
done
# The example database, ready for an SQLite ODBC data source.
sqlite3 "$win/example/karmodine.db" <"$root/examples/customers.sql"

zip=$dist/seltobat-$version-windows.zip
rm -f "$zip"
(cd "$win" && cmake -E tar cf "$zip" --format=zip LIESMICH.txt README.txt x64 x86 example)
echo "dist: $zip"

# --- Linux: what cmake --install puts under a prefix, in a folder of its name ---
name=seltobat-$version-linux-$(uname -m)
cmake --install "$native" --prefix "$stage/$name" --strip >/dev/null
tarball=$dist/$name.tar.gz
tar -C "$stage" --owner=0 --group=0 --numeric-owner -czf "$tarball" "$name"
echo "dist: $tarball"
