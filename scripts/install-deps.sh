#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the demo need,
# and only when one of them is missing.
#   scripts/install-deps.sh [PACKAGE...]    those and the further ones named
#   scripts/install-deps.sh --compile       only what compiling the native tree needs
# (make test installs the rest beside the first build: most of the time an
# install takes is unpacking servers, Wine and compilers, not the cores.)
set -euo pipefail

compile=(cmake ninja-build g++ make pkg-config googletest libgtest-dev unixodbc-dev)
if [ "${1:-}" = --compile ]; then
  packages=("${compile[@]}")
else
  packages=(
    "${compile[@]}"
    unixodbc odbcinst
    libsqliteodbc sqlite3
    odbc-postgresql postgresql
    odbc-mariadb mariadb-server mariadb-client
    "$@"
  )
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
