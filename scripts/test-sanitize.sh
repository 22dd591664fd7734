#!/usr/bin/env bash
# The tests of the clang tree (build-clang/, AddressSanitizer and
# UndefinedBehaviorSanitizer): the unit, database layer and corpus tests and a
# handful of whole runs of the sanitized executable. Any AddressSanitizer,
# LeakSanitizer or UndefinedBehaviorSanitizer report ends the process that
# made it with status 86 and fails its test. Every run of the tool goes
# through scripts/record-run.sh; afterwards no test database password may
# show in anything the tool printed or wrote.
#   scripts/test-sanitize.sh [BUILD] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-clang}
jobs=${2:-8}
here=$PWD/scripts

# The fast unwinder: a report's stack is rebuilt with the slow one below.
asan=exitcode=86:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export ASAN_OPTIONS=$asan
export LSAN_OPTIONS=exitcode=86:suppressions=$here/sanitize.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SELTOBAT_RUNNER=$here/record-run.sh
export SELTOBAT_RECORD_DIR=$PWD/$build/tool-output
rm -rf "$SELTOBAT_RECORD_DIR"
mkdir -p "$SELTOBAT_RECORD_DIR"
chmod 755 "$SELTOBAT_RECORD_DIR"

if ! ctest --test-dir "$build" --output-on-failure -j "$jobs"; then
  # Again with the slow unwinder, whose stacks of allocations are whole.
  echo "test-sanitize: the failed tests once more with fast_unwind_on_malloc=0" >&2
  ASAN_OPTIONS=$asan:fast_unwind_on_malloc=0 \
    ctest --test-dir "$build" --output-on-failure --rerun-failed || true
  exit 1
fi
scripts/check-password.sh "$build"
