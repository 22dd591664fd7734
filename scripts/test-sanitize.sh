#!/usr/bin/env bash
# The whole test suite against the sanitizer build (build-asan/): any
# AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report ends
# the process that made it with status 86 and fails its test. Every run of
# the tool goes through scripts/record-run.sh; afterwards no test database
# password may show in anything the tool printed or wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
here=$PWD/scripts

export ASAN_OPTIONS=exitcode=86:detect_leaks=1:fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=exitcode=86:suppressions=$here/sanitize.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SELTOBAT_RUNNER=$here/record-run.sh
export SELTOBAT_RECORD_DIR=$PWD/$build/tool-output
rm -rf "$SELTOBAT_RECORD_DIR"
mkdir -p "$SELTOBAT_RECORD_DIR"
chmod 755 "$SELTOBAT_RECORD_DIR"

# The injection corpus (Corpus/*) runs in the main suite only: its 6,000 runs
# of the tool take over an hour under the sanitizers, and the code it drives
# is fuzzed under the same sanitizers by fuzz_placeholder.
ctest --test-dir "$build" --output-on-failure -j 2 -E '^Corpus/'
scripts/check-password.sh "$build"
