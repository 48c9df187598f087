#!/usr/bin/env bash
# Soak run: plays the soak game (games/soak/main.ks) in the real program under
# AddressSanitizer with UndefinedBehaviorSanitizer for MINUTES (default 30),
# and reports its resident memory at the start and the end, what it did, and
# the growth per cycle. Besides the game's own cycle (a switch there and
# back, a zoom, the inventory filled and emptied, sounds, a save or a load,
# once a second), it clicks the way to the other place with real X input, as
# a player would. Leak reports are on at exit; a save or load the engine
# refused fails the run too.
#   scripts/soak.sh [MINUTES]
# Builds into build-asan/ (or $KESTRUM_SOAK_BUILD_DIR). Exit status 1 on a
# sanitizer report, a crash, or a run that did not end by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
minutes=${1:-30}

scripts/install-deps.sh
build=${KESTRUM_SOAK_BUILD_DIR:-build-asan}
cmake -S . -B "$build" -DKESTRUM_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target kestrum kestrum_default_archive sample_game

source scripts/virtual-display.sh
start_virtual_display if-none

game=$(mktemp -d)
trap 'rm -rf "$game"; [ -n "${virtual_display_pid:-}" ] && kill "$virtual_display_pid" 2>/dev/null || true' EXIT
cp games/soak/main.ks "$game/"
cp "$build"/sample/*.jpg "$build"/bin/effects/*.tga "$game/"
convert -size 64x64 'gradient:rgba(255,200,0,1)-rgba(255,0,0,0.5)' "$game/lamp.tga"
convert -size 64x64 gradient:grey-white "$game/key.tga"
sox -n -r 22050 -c 1 "$game/step.ogg" synth 0.3 brownnoise fade 0 0.3 0.2
sox -n -r 22050 -c 2 "$game/theme.ogg" synth 4 sine 220 sine 330 fade 0.5 4 0.5
printf 'SCRIPT main\nWIDTH 640\nHEIGHT 480\nFULLSCREEN 0\nLOG 1\n' >"$game/kestrum.cfg"

# A small quarantine, so that freed memory comes back and the resident size
# follows what the program holds rather than the sanitizer's bookkeeping.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
seconds=$((minutes * 60))
(cd "$game" && exec env KESTRUM_NONINTERACTIVE=1 LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null \
   KESTRUM_SOAK_SECONDS="$seconds" "$root/$build/bin/kestrum" </dev/null >"$game/out" 2>"$game/err") &
pid=$!

rss() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0; }
cycle() { grep -o '^soak: cycle [0-9]*' "$game/out" | tail -1 | awk '{ print $3 }' || true; }
window=""
clicks=0
samples=()
deadline=$((SECONDS + seconds + 300))
last_cycle=""
last_change=$SECONDS
while kill -0 "$pid" 2>/dev/null; do
  sleep 5
  [ -n "$window" ] || window=$(xdotool search --pid "$pid" 2>/dev/null | head -1 || true)
  c=$(cycle)
  r=$(rss)
  [ -n "$c" ] && [ "${r:-0}" -gt 0 ] && samples+=("$c:$r")
  [ "$c" != "$last_cycle" ] && { last_cycle=$c; last_change=$SECONDS; }
  if [ -n "$c" ] && [ $((SECONDS - last_change)) -gt 120 ]; then
    echo "soak: no cycle for 2 minutes after cycle $c" >&2
    kill -ABRT "$pid" 2>/dev/null || true
    break
  fi
  if [ -n "$window" ]; then
    xdotool mousemove --window "$window" 320 240 click 1 >/dev/null 2>&1 && clicks=$((clicks + 1))
  fi
  if [ "$SECONDS" -gt "$deadline" ]; then
    echo "soak: the game did not end by itself" >&2
    kill -ABRT "$pid" 2>/dev/null || true
    break
  fi
done
status=0
wait "$pid" || status=$?

echo "== soak: $minutes minutes"
tail -1 "$game/out" | sed 's/^/last line: /'
last=$(grep '^soak: cycle' "$game/out" | tail -1 || true)
echo "counts: ${last#soak: }"
echo "player: $clicks clicks"
saved=$(grep -c 'Saving game' "$game/kestrum.log" || true)
loaded=$(grep -c 'Loading game' "$game/kestrum.log" || true)
refused=$(grep -c 'Could not' "$game/kestrum.log" || true)
echo "log: $saved saves, $loaded loads, $refused refused"
if [ "${#samples[@]}" -ge 2 ]; then
  first=${samples[0]}
  # The first minute warms caches and pools; growth is measured after it.
  warm=${samples[$(( ${#samples[@]} > 12 ? 12 : 1 ))]}
  end=${samples[-1]}
  echo "resident memory: ${first#*:} kB at cycle ${first%%:*}, ${warm#*:} kB at cycle ${warm%%:*}, ${end#*:} kB at cycle ${end%%:*}"
  cycles=$(( ${end%%:*} - ${warm%%:*} ))
  if [ "$cycles" -gt 0 ]; then
    growth=$(( ${end#*:} - ${warm#*:} ))
    echo "growth after warm-up: $growth kB over $cycles cycles, $(echo "scale=2; $growth / $cycles" | bc) kB per cycle"
  fi
fi
if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$game/err"; then
  echo "soak: sanitizer report:"
  grep -m 40 -E 'ERROR|SUMMARY|#[0-9]+ |runtime error' "$game/err" | sed 's/^/  /'
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "soak: the program ended with status $status"
  tail -5 "$game/err" | sed 's/^/  /'
  exit 1
fi
grep -q '^soak: time is up' "$game/out" || { echo "soak: the game did not reach its end"; exit 1; }
[ "$refused" -eq 0 ] || { grep -A1 'Could not' "$game/kestrum.log" | head -6; exit 1; }
echo "soak: no sanitizer report, no leak"
