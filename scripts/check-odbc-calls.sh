#!/usr/bin/env bash
# ODBC's functions are called in the ODBC layer's own files only
# (src/db/odbc*.cpp): there every call goes through the one checked path, or
# says beside it why it need not. Lists any call elsewhere and fails.
#   scripts/check-odbc-calls.sh
set -uo pipefail
cd "$(dirname "$0")/.."
calls=$(grep -rnE '(^|[^A-Za-z0-9_])SQL[A-Z][A-Za-z]*[[:space:]]*\(' src --include='*.cpp' --include='*.h' |
  grep -vE '^src/db/odbc[a-z_]*\.(cpp|h):' |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*//')
if [ -n "$calls" ]; then
  echo "ODBC called outside the ODBC layer (src/db/odbc*.cpp):" >&2
  echo "$calls" >&2
  exit 1
fi
echo "check odbc calls: only in the ODBC layer"
