#!/usr/bin/env bash
# make test: every build and every suite, with the time of each phase. Builds
# that need cores run beside suites that mostly wait: the clang tree beside
# the main suite (most of its tests wait on a database), the release files
# and the fuzz targets (which run for a fixed time, FUZZ_TEST_TIME seconds
# each, as make test-fuzz) beside the sanitized tests.
#   scripts/test-all.sh        (MAKE names the make to call)
set -uo pipefail
cd "$(dirname "$0")/.."
make=(${MAKE:-make} --no-print-directory)
clang_build=${CLANG_BUILD:-build-clang}
dist_build=${DIST_BUILD:-build-dist}
begin=$SECONDS

say() { echo "make test: $*"; }

# The whole machine's CPU seconds so far (servers and Wine included), for
# the CPU time of each phase: on two cores, make test's time is mostly the
# sum of its CPU time over two.
hz=$(getconf CLK_TCK)
cpu() { awk -v hz="$hz" '/^cpu / {print int(($2 + $3 + $4 + $7 + $8) / hz)}' /proc/stat; }
cpu_begin=$(cpu)

# NAME COMMAND...: runs it and prints its time; a failure ends make test.
phase() {
  local name=$1 start=$SECONDS cpu_start
  cpu_start=$(cpu)
  shift
  if ! "$@"; then
    say "$name FAILED after $((SECONDS - start)) s" >&2
    exit 1
  fi
  say "$name $((SECONDS - start)) s (CPU $(($(cpu) - cpu_start)) s)"
}

# NAME LOG COMMAND...: starts it in the background, its output into LOG.
background() {
  local name=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  ("$@" >"$log" 2>&1) &
  eval "${name}_pid=$! ${name}_start=$SECONDS ${name}_log=$log"
}

# NAME: waits for it; a failure shows its log and ends make test.
finish() {
  local name=$1 pid start log
  eval "pid=\$${name}_pid start=\$${name}_start log=\$${name}_log"
  if ! wait "$pid"; then
    cat "$log" >&2
    say "$name FAILED after $((SECONDS - start)) s" >&2
    exit 1
  fi
  say "$name (in the background) $((SECONDS - start)) s"
}

# Only what compiling needs comes first; servers, Wine, the cross compilers
# and clang are unpacked beside the native build.
phase "packages for compiling" scripts/install-deps.sh --compile
background packages "${BUILD:-build}/packages.log" scripts/install-windows-deps.sh ${CLANG_PACKAGES:-}
phase "native build" "${make[@]}" build NO_DEPS=1
finish packages
phase "Windows builds" "${make[@]}" windows
background clang_build "$clang_build/build.log" "${make[@]}" build-clang
phase "main suite and Windows suite" "${make[@]}" test-main
finish clang_build
# The release files carry the executables that the suites ran.
background dist_build "$dist_build/build.log" "${make[@]}" dist DIST_NATIVE="${BUILD:-build}"
# The script itself, not make test-fuzz: that would configure the clang tree
# again at the same time as test-sanitize does.
background fuzz "$clang_build/fuzz.log" env CLANG_BUILD="$clang_build" \
  scripts/fuzz.sh "${FUZZ_TEST_TIME:-30}" "$clang_build/artifacts"
phase "sanitized tests" "${make[@]}" test-sanitize
# The Wine prefix in which test-dist follows the guides, started after the
# sanitized tests (whose login timeouts a booting Wine starves of the CPU)
# and removed at the end.
dist_wine=$PWD/$dist_build/wine.env  # absolute: the guides run in folders of their own
trap 'tests/windows/wine-prefix.sh stop "$dist_wine"' EXIT
background dist_wine "$dist_build/wine.log" tests/windows/wine-prefix.sh start "$dist_wine"
finish dist_build
finish fuzz
finish dist_wine
grep '^fuzz_' "$clang_build/fuzz.log" || true
phase "release files" "${make[@]}" test-dist DIST_NATIVE="${BUILD:-build}" \
  DIST_WINE_STATE="$dist_wine"
say "everything $((SECONDS - begin)) s (CPU $(($(cpu) - cpu_begin)) s)"
