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
# Some tests listen to sound or count frames in real time; a stall of a shared
# machine can upset one. Such a test gets a second run, and fails only when
# both fail.
ctest --output-on-failure --parallel "$(nproc)" --timeout 900 --repeat until-pass:2
