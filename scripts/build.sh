#!/usr/bin/env bash
# Configures and builds Kestrum into build/ (or $KESTRUM_BUILD_DIR).
# Extra arguments go to CMake, e.g. -DKESTRUM_SANITIZE=address.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KESTRUM_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${KESTRUM_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
