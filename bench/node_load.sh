#!/usr/bin/env bash
# A node switch beside the in-process decode of its six faces, node loading
# beside djpeg, and node-view frames per second, under the software
# renderer. Starts a virtual display when there is none.
# Usage: bench/node_load.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-bench}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BENCHMARKS=ON -DKESTRUM_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target node_load_bench -j2 >/dev/null

source scripts/virtual-display.sh
start_virtual_display if-none

export LIBGL_ALWAYS_SOFTWARE=1 KESTRUM_NONINTERACTIVE=1
cd "$(mktemp -d)"
"$OLDPWD/$build_dir/bin/node_load_bench" --benchmark_counters_tabular=true \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | tee report.txt
# Medians: the machine may be shared, so single runs wander.
load=$(awk '/^BM_NodeSwitchLoad.*_median/ {print $2}' report.txt)
switch=$(awk '/^BM_NodeSwitch\/.*_median/ {print $2}' report.txt)
decode=$(awk '/^BM_DecodeSixFaces.*_median/ {print $2}' report.txt)
node=$(awk '/^BM_LoadNode.*_median/ {print $2}' report.txt)
djpeg=$(awk '/^BM_DjpegSixFaces.*_median/ {print $2}' report.txt)
awk -v s="$load" -v d="$decode" 'BEGIN { printf "node switch load / in-process decode: %.2f (goal: at most 0.75)\n", s / d }'
awk -v s="$switch" -v d="$decode" 'BEGIN { printf "whole node switch, with its two frames / in-process decode: %.2f\n", s / d }'
awk -v n="$node" -v d="$decode" 'BEGIN { printf "one-by-one node load / in-process decode: %.2f\n", n / d }'
awk -v n="$node" -v d="$djpeg" 'BEGIN { printf "one-by-one node load / djpeg decode: %.2f\n", n / d }'
