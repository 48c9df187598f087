#!/usr/bin/env bash
# Builds and runs every test under AddressSanitizer with UndefinedBehaviorSanitizer
# (build-asan/) and under ThreadSanitizer (build-tsan/). Pass "address" or
# "thread" to run only one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

source scripts/virtual-display.sh
start_virtual_display if-none

# Leaks are checked at every program's exit; the system libraries' own are
# suppressed by name in engine/base/sanitizer_suppressions.cpp.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

for kind in ${1:-address thread}; do
  case "$kind" in
    address) dir=build-asan ;;
    thread) dir=build-tsan ;;
    *) echo "usage: scripts/sanitize.sh [address|thread]" >&2; exit 2 ;;
  esac
  KESTRUM_BUILD_DIR="$dir" scripts/build.sh -DKESTRUM_SANITIZE="$kind" -DCMAKE_BUILD_TYPE=Debug
  # A second run for a test upset by a stall, as in scripts/test.sh.
  (cd "$dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 --repeat until-pass:2)
done
