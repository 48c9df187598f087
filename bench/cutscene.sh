#!/usr/bin/env bash
# The cutscene player: decoding and colour conversion of a 640 x 480,
# 25 frames a second Theora file with sound beside ffmpeg decoding the same
# file (CPU time), then the same file played by the real program at
# 1024 x 768 under the software renderer: how many frames were shown,
# dropped (overtaken before their turn) and late (shown more than one frame
# after their time). Starts a virtual display when there is none.
# Usage: bench/cutscene.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-bench}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BENCHMARKS=ON -DKESTRUM_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target cutscene_decode_bench kestrum kestrum_default_archive -j2 >/dev/null

"$build_dir/bin/cutscene_decode_bench" --benchmark_counters_tabular=true | tee /dev/stderr |
  awk '/^BM_DecodeAndConvert/ { for (i = 1; i <= NF; ++i) last = $i; r = last }
       END { printf "decode and convert / ffmpeg: %.2f (goal: at most 1.2)\n", r }'

source scripts/virtual-display.sh
start_virtual_display if-none
export LIBGL_ALWAYS_SOFTWARE=1 KESTRUM_NONINTERACTIVE=1 ALSOFT_DRIVERS=null
game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
ffmpeg -v error -y -f lavfi -i testsrc2=size=640x480:rate=25 -f lavfi -i sine=frequency=440 -t 20 \
  -c:v libtheora -q:v 7 -c:a libvorbis "$game/cutscene.ogg"
cat >"$game/kestrum.cfg" <<'CFG'
LOG 1 FULLSCREEN 0 WIDTH 1024 HEIGHT 768
CFG
cat >"$game/main.ks" <<'LUA'
ksDisable(1013)
ksInit()
function play() ksCutscene('cutscene.ogg') ksTerminate() end
ksTimerCreateGlobal(1, 1, 'play')
ksRun()
LUA
(cd "$game" && "$OLDPWD/$build_dir/bin/kestrum" >/dev/null 2>&1)
line=$(grep -o 'End of cutscene cutscene.ogg.*' "$game/kestrum.log" || true)
echo "playback under the software renderer: ${line:-no end line in the log}"
echo "$line" | awk '{ for (i = 1; i <= NF; ++i) { if ($(i+1) == "frames") shown = $i; if ($(i+1) == "dropped,") dropped = $i; if ($(i+1) == "late") late = $i } }
  END { if (shown + dropped > 0) printf "frames dropped: %.1f%%, late by more than one frame: %d (goal: none late)\n", 100 * dropped / (shown + dropped), late }'
