#!/usr/bin/env bash
# Builds and runs every test under AddressSanitizer with UndefinedBehaviorSanitizer
# (build-asan/) and under ThreadSanitizer (build-tsan/). Pass "address" or
# "thread" to run only one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
  xvfb_pid=$!
  read -r -u 3 display_number
  export DISPLAY=":$display_number"
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

for kind in ${1:-address thread}; do
  case "$kind" in
    address) dir=build-asan ;;
    thread) dir=build-tsan ;;
    *) echo "usage: scripts/sanitize.sh [address|thread]" >&2; exit 2 ;;
  esac
  KESTRUM_BUILD_DIR="$dir" scripts/build.sh -DKESTRUM_SANITIZE="$kind" -DCMAKE_BUILD_TYPE=Debug
  (cd "$dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout 1800)
done
