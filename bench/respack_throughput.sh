#!/usr/bin/env bash
# respack's copying speed beside cp of the same bytes, in one run.
#
#   bench/respack_throughput.sh [BUILD_DIR] [MEGABYTES] [FILES]
#
# Generates FILES files of MEGABYTES in total (default 400 MB in 4000 files,
# sizes varying), then times: creating an archive from them beside `cp -r`
# of the folder, and merging that archive into a small canonical archive
# (which also moves the target's first file out of the growing table)
# beside `cp` of the archive file. Every input is read once beforehand so
# both sides start from the page cache; each figure is the best of 3 runs.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
megabytes=${2:-400}
files=${3:-4000}
respack=$(realpath "$build_dir/bin/respack")
[ -x "$respack" ] || { echo "no respack in $build_dir/bin; build first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/respack-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "Generating $files files, $megabytes MB in total..."
mkdir data
# Uneven sizes (5% to 195% of the mean) that add up to the total exactly.
awk -v total=$((megabytes * 1048576)) -v count="$files" 'BEGIN {
  srand(7)
  for (i = 0; i < count; i++) { w[i] = 0.05 + 1.9 * rand(); sum += w[i] }
  for (i = 0; i < count; i++) { s[i] = int(w[i] * total / sum); used += s[i] }
  s[count - 1] += total - used
  split(".jpg .tga .ogg .srt", kinds, " ")
  for (i = 0; i < count; i++) printf "%d data/f%05d%s\n", s[i], i, kinds[i % 4 + 1]
}' | while read -r size name; do head -c "$size" /dev/urandom > "$name"; done
bytes=$(cat data/* | wc -c)
cat data/* > /dev/null

seconds() { date +%s.%N; }
# Best of three: prints the shortest wall time of the command, in seconds.
best_of_3() {
  local best="" start end t
  for _ in 1 2 3; do
    "$1" prepare
    sync
    start=$(seconds)
    "$1" run
    end=$(seconds)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}
rate() { echo "scale=1; $bytes / 1048576 / $1" | bc -l; }

create() {
  case $1 in
    prepare) rm -f created.res ;;
    run) "$respack" --create created.res --from data > /dev/null ;;
  esac
}
copy_folder() {
  case $1 in
    prepare) rm -rf copied ;;
    run) cp -r data copied ;;
  esac
}
"$respack" --create source.res --from data > /dev/null
cat source.res > /dev/null
head -c 65536 /dev/urandom > first.jpg
"$respack" --create base.res first.jpg > /dev/null
merge() {
  case $1 in
    prepare) cp base.res target.res ;;
    run) "$respack" target.res source.res > /dev/null ;;
  esac
}
copy_archive() {
  case $1 in
    prepare) rm -f copied.res ;;
    run) cp source.res copied.res ;;
  esac
}

t_create=$(best_of_3 create)
t_copy_folder=$(best_of_3 copy_folder)
t_merge=$(best_of_3 merge)
t_copy_archive=$(best_of_3 copy_archive)
cmp -s <(cat data/*) <(tail -c "$bytes" created.res) || { echo "created archive differs" >&2; exit 1; }

printf '%-34s %8s %10s\n' "operation ($((bytes / 1048576)) MB, $files files)" "seconds" "MB/s"
printf '%-34s %8.2f %10s\n' "respack --create" "$t_create" "$(rate "$t_create")"
printf '%-34s %8.2f %10s\n' "cp -r of the files" "$t_copy_folder" "$(rate "$t_copy_folder")"
printf '%-34s %8.2f %10s\n' "respack merge (adds every file)" "$t_merge" "$(rate "$t_merge")"
printf '%-34s %8.2f %10s\n' "cp of the source archive" "$t_copy_archive" "$(rate "$t_copy_archive")"
printf 'create / cp -r: %.2f   merge / cp: %.2f  (time ratios, 1.00 = as fast as cp)\n' \
  "$(echo "$t_create / $t_copy_folder" | bc -l)" "$(echo "$t_merge / $t_copy_archive" | bc -l)"
