#!/usr/bin/env bash
# Installs what is needed, builds, and plays Greywell, the demo adventure.
#
#   scripts/run-demo.sh            play in a window (needs a display)
#   scripts/run-demo.sh --tour [DIR]
#
# Without a display, or with --tour, the game plays itself on a virtual
# display: it walks the whole solution from the menu to the ending film,
# saves and loads a game on the way, and leaves a picture of every step and
# a contact sheet of them all in DIR (default build/tour); see
# scripts/tour-demo.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

tour=""
if [ "${1:-}" = "--tour" ]; then
  tour=${2:-build/tour}
elif [ $# -gt 0 ]; then
  echo "usage: scripts/run-demo.sh [--tour [DIR]]" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "$tour" ]; then
  tour=build/tour
fi

scripts/install-deps.sh
scripts/build.sh
build_dir=${KESTRUM_BUILD_DIR:-build}

if [ -z "$tour" ]; then
  exec "$build_dir/bin/kestrum" "$build_dir/demo"
fi
exec scripts/tour-demo.sh "$tour"
