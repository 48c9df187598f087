#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Windowed tests get a
# virtual X display when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
build_dir=${KESTRUM_BUILD_DIR:-build}

source scripts/virtual-display.sh
start_virtual_display if-none

cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
