#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Windowed tests get a
# virtual X display when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
build_dir=${KESTRUM_BUILD_DIR:-build}

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
  xvfb_pid=$!
  read -r -u 3 display_number
  export DISPLAY=":$display_number"
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT

cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
