#!/usr/bin/env bash
# Plays the demo's self-running tour on a virtual display of its own: the
# walkthrough from the menu to the ending, through real X input, with a
# picture of every step. Needs a built tree (scripts/build.sh).
#
#   scripts/tour-demo.sh [DIR]     pictures and contact sheet into DIR
#                                  (default build/tour)
#
# Writes DIR/NN_step.bmp for each step, DIR/contact-sheet.jpg with all of
# them (ImageMagick montage) and DIR/kestrum.log, the game's log. Ends with
# status 0 only when the tour reached the end after the ending film and the
# log shows what the tour went through.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${KESTRUM_BUILD_DIR:-build}
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac
out=${1:-$build_dir/tour}
case "$out" in /*) ;; *) out="$root/$out" ;; esac

kestrum="$build_dir/bin/kestrum"
demo="$build_dir/demo"
for needed in "$kestrum" "$demo/main.ks" "$demo/game.res"; do
  [ -e "$needed" ] || { echo "tour-demo.sh: $needed is missing; run scripts/build.sh" >&2; exit 1; }
done

# The tour plays in a copy of the game folder, so its log and saved games
# stay out of the one the player uses.
mkdir -p "$out"
rm -rf "$out/game" "$out"/*.bmp "$out/contact-sheet.jpg" "$out/kestrum.log"
mkdir "$out/game"
for file in "$demo"/*; do
  case "$(basename "$file")" in
    kestrum.log | kestrum.0*) ;;
    game.res) ln -s "$file" "$out/game/game.res" ;;
    *) cp "$file" "$out/game/" ;;
  esac
done

source scripts/virtual-display.sh
start_virtual_display
echo "Touring the demo on virtual display $DISPLAY..."
start=$(date +%s)
status=0
LIBGL_ALWAYS_SOFTWARE=1 KESTRUM_NONINTERACTIVE=1 ALSOFT_DRIVERS=null KESTRUM_TOUR="$out" \
  timeout 420 "$kestrum" "$out/game" >"$out/tour.txt" 2>&1 || status=$?
seconds=$(($(date +%s) - start))
cp "$out/game/kestrum.log" "$out/kestrum.log" 2>/dev/null || true

pictures=("$out"/*.bmp)
count=0
[ -e "${pictures[0]}" ] && count=${#pictures[@]}
if [ "$count" -gt 0 ]; then
  montage -label '%t' "${pictures[@]}" -tile 6x -geometry 320x240+3+3 -background '#202020' \
    -fill '#e0e0e0' -pointsize 14 "$out/contact-sheet.jpg"
fi
echo "$count pictures in $seconds s; contact sheet: $out/contact-sheet.jpg"

# What the tour must have gone through, as the game's log tells it.
failed=0
expect() {
  if ! grep -qF -- "$1" "$out/kestrum.log" 2>/dev/null; then
    echo "tour-demo.sh: the log lacks \"$1\"" >&2
    failed=1
  fi
}
expect "Entering main loop..."
expect "Loading cutscene intro.ogg..."
expect "Clicked on gate_well"
expect "Switching to ZOOM shaft..."
expect "Zooming back..."
expect "Switching to OVERLAY photo..."
expect "Executing local timer with id 2..."
expect "Executing global timer with id 1..."
expect "Clicked on study_phone"
expect "Clicked on well_bucket"
expect "Switching to ROOM 'tower'"
expect "Saving game..."
expect "Loading game..."
expect "Loading journal_open.ogg"
expect "Loading cutscene ending.ogg..."
expect "End of cutscene ending.ogg"
expect "*** Log file finished ***"
if ! grep -q "^tour: the end" "$out/tour.txt"; then
  echo "tour-demo.sh: the tour did not reach the end (exit status $status); see $out/tour.txt" >&2
  failed=1
fi
[ "$status" -eq 0 ] || failed=1
exit "$failed"
