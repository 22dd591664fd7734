#!/usr/bin/env bash
# Installs what the Windows build and its tests under Wine need, on top of the
# native build's packages, and only when something is missing.
#   g++-mingw-w64-x86-64   the cross compiler, with the Windows ODBC import library
#   wine wine64            runs the .exe; its ODBC passes calls to the host's
#   libodbc2               unixODBC, so the test data sources serve both builds
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/install-deps.sh" g++-mingw-w64-x86-64 wine wine64 libodbc2
