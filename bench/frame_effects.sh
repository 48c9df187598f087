#!/usr/bin/env bash
# Node-view frames per second with each effect, beside a bare textured cube,
# under the software renderer. Starts a virtual display when there is none.
# Usage: bench/frame_effects.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-bench}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BENCHMARKS=ON -DKESTRUM_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target frame_effects_bench kestrum_default_archive -j2 >/dev/null

source scripts/virtual-display.sh
start_virtual_display if-none

export LIBGL_ALWAYS_SOFTWARE=1 KESTRUM_NONINTERACTIVE=1
cd "$(mktemp -d)"
"$OLDPWD/$build_dir/bin/frame_effects_bench" --benchmark_counters_tabular=true \
  --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true | tee report.txt
# Medians of interleaved repetitions: the machine may be shared, so single
# runs wander.
for variant in plain sky storm flash gamma3; do
  cube=$(awk -v v="$variant" 'index($1, "BM_BareCube/" v "/") == 1 && $1 ~ /_median$/ {print $2}' report.txt)
  node=$(awk -v v="$variant" 'index($1, "BM_NodeView/" v "/") == 1 && $1 ~ /_median$/ {print $2}' report.txt)
  goal=2.5
  [ "$variant" = plain ] && goal=1.2
  awk -v v="$variant" -v n="$node" -v c="$cube" -v g="$goal" \
    'BEGIN { printf "%-7s node view %.2f ms, bare cube %.2f ms: %.2f times (goal: at most %s)\n", v, n, c, n / c, g }'
done
