#!/usr/bin/env bash
# Installs what is needed, builds, and runs the sample game.
#
#   scripts/run-demo.sh            play in a window (needs a display)
#   scripts/run-demo.sh --tour [DIR]
#
# Without a display, or with --tour, the game shows itself on a virtual
# display: it faces every side of both places in turn, saves a picture of
# each view into DIR (default build/tour) and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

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
game="$root/$build_dir/sample"
kestrum="$root/$build_dir/bin/kestrum"

if [ -z "$tour" ]; then
  exec "$kestrum" "$game"
fi

case "$tour" in
  /*) ;;
  *) tour="$root/$tour" ;;
esac
mkdir -p "$tour"
rm -f "$tour"/*.bmp

source scripts/virtual-display.sh
start_virtual_display
echo "Touring the sample game on virtual display $DISPLAY..."
LIBGL_ALWAYS_SOFTWARE=1 KESTRUM_NONINTERACTIVE=1 \
  ALSOFT_DRIVERS=null KESTRUM_TOUR="$tour" timeout 120 "$kestrum" "$game"
count=$(find "$tour" -name '*.bmp' | wc -l)
echo "Saved $count views of the sample game into $tour"
[ "$count" -eq 12 ]
