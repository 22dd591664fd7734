#!/usr/bin/env bash
# Installs what the Windows builds and their tests need, on top of the
# native build's packages, and only when something is missing.
#   scripts/install-windows-deps.sh [PACKAGE...]   and the further ones named
#   g++-mingw-w64-x86-64   the cross compilers (64-bit and 32-bit), with the
#   g++-mingw-w64-i686     Windows ODBC import library and windres
#   wine wine64            runs the 64-bit .exe; its ODBC passes calls to the
#   libodbc2               host's unixODBC, so the test data sources serve both builds
#   python3-pefile         reads machine type, imports and version resource of both
#   locales                the sources of the Japanese locale that the Wine tests build
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/install-deps.sh" g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 libodbc2 \
  python3-pefile locales "$@"
