#!/usr/bin/env bash
# Runs the whole test suite of a sanitizer build (`make test-sanitize`):
#   scripts/run-sanitized-tests.sh BUILD_DIR [ctest options]
# Every AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report
# ends its process with an error, so the test fails and its output holds the
# report. Leaks inside system libraries are listed in tests/sanitize/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD_DIR [ctest options]}
shift

supp=$(pwd)/tests/sanitize/lsan.supp
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_init_order=1:check_initialization_order=1:print_summary=1
export LSAN_OPTIONS=suppressions=$supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Every test runs, install.* too: the installed copy and the package start
# the sanitized programs as well.
exec ctest --test-dir "$build" --output-on-failure "$@"
