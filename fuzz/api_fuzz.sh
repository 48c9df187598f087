#!/usr/bin/env bash
# Runs the script-level fuzzer (fuzz/api_fuzz.lua) in the real program, one
# run per seed, and judges how each run ended:
#   done      the script reached its end (or, in the ending mode, ended
#             itself through ksTerminate): fine;
#   halt      exit status 1 with one of the engine's fatal messages (a failed
#             world check, a full timer or reaction table): fine, the calls
#             asked for it; the next run starts with the next seed;
#   finding   anything else: a signal, a sanitizer report, a ks* function
#             that raised a Lua error, another exit status, or a hang (the
#             program neither makes progress nor ends when its window is
#             closed). The run's folder is kept.
# A run that stops making progress gets Escape first (which ends every
# blocking wait, as it would for a player), then its window closed (which
# ends the main loop); only a program that ignores both is hung.
#
# Usage: fuzz/api_fuzz.sh KESTRUM [--seed N] [--runs N] [--seconds S]
#                         [--calls N] [--ticks N] [--ending] [--keep DIR]
#   --seed N     first seed (default: random); run i uses seed N + i
#   --runs N     number of runs (default 1, or unbounded with --seconds)
#   --seconds S  stop starting runs after S seconds
#   --calls N    random calls per phase (default 200)
#   --ending     also call ksTerminate and ksRun at random
#   --keep DIR   where the folders of findings go (default: a temporary one)
#   --learn DIR  where the signatures of calls that returned and of calls a
#                halt followed are kept (files passed and halted), so later
#                runs get further (default: a folder for this session)
#   --from DIR   signatures to start from (files passed and halted, e.g.
#                fuzz/corpus/api), added to those in the --learn folder
#   --expect-done  a halt counts as a finding too (with --calls 0 this checks
#                that the fuzzer's own game runs to its end)
# Exit status 0 when no run found anything, 1 otherwise, 2 on bad usage.
set -uo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)

kestrum=${1:-}
[ -n "$kestrum" ] && [ -x "$kestrum" ] || { echo "usage: fuzz/api_fuzz.sh KESTRUM [options]" >&2; exit 2; }
kestrum=$(cd "$(dirname "$kestrum")" && pwd)/$(basename "$kestrum")
shift
seed=$(( (RANDOM << 15 | RANDOM) + 1 ))
runs=""
seconds=""
calls=200
ticks=3
ending=0
keep=""
expect_done=0
learn=""
from=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --calls) calls=$2; shift 2 ;;
    --ticks) ticks=$2; shift 2 ;;
    --ending) ending=1; shift ;;
    --keep) keep=$2; shift 2 ;;
    --expect-done) expect_done=1; shift ;;
    --learn) learn=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    *) echo "api_fuzz: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -z "$runs" ] && [ -z "$seconds" ] && runs=1

# Seconds without a new line of output before Escape, then before closing
# the window, then before calling the program hung. Sanitizer builds start
# slowly, so the first wait is generous.
idle_limit=${KESTRUM_API_FUZZ_IDLE:-20}
close_limit=10
hang_limit=20

if [ -z "${DISPLAY:-}" ]; then
  source "$here/../scripts/virtual-display.sh"
  start_virtual_display
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "$keep" ] || keep=$work/findings
mkdir -p "$keep"
[ -n "$learn" ] || learn=$work/learnt
mkdir -p "$learn"
learn=$(cd "$learn" && pwd)
touch "$learn/passed" "$learn/halted"
if [ -n "$from" ]; then
  for f in passed halted; do
    [ -f "$from/$f" ] && sort -u -o "$learn/$f" "$learn/$f" "$from/$f"
  done
fi

corpus=$here/corpus
make_game() {
  local game=$1
  mkdir -p "$game"
  cp "$here/api_fuzz.lua" "$game/"
  printf 'SCRIPT api_fuzz\nWIDTH 320\nHEIGHT 240\nFULLSCREEN 0\nLOG 1\n' >"$game/kestrum.cfg"
  cp "$corpus/jpeg/baseline.jpg" "$game/face.jpg"
  cp "$corpus/tga/true-32.tga" "$game/icon.tga"
  cp "$corpus/vorbis/mono.ogg" "$game/sound.ogg"
  printf '1\n00:00:00,000 --> 00:00:01,000\nfuzz\n' >"$game/subtitles.srt"
}

# The window of the process, if it has one.
window_of() { xdotool search --pid "$1" 2>/dev/null | head -1; }

total_calls=0
in_loop=0
done_runs=0
halts=0
findings=0
started=$SECONDS
run=0
while :; do
  if [ -n "$runs" ] && [ "$run" -ge "$runs" ]; then break; fi
  if [ -n "$seconds" ] && [ $((SECONDS - started)) -ge "$seconds" ]; then break; fi
  this_seed=$((seed + run))
  run=$((run + 1))
  dir=$work/run-$this_seed
  make_game "$dir/game"

  (cd "$dir/game" && exec env KESTRUM_NONINTERACTIVE=1 LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null \
     KESTRUM_API_FUZZ_SEED="$this_seed" KESTRUM_API_FUZZ_CALLS="$calls" \
     KESTRUM_API_FUZZ_TICKS="$ticks" KESTRUM_API_FUZZ_ENDING="$ending" \
     KESTRUM_API_FUZZ_PASSED="$learn/passed" KESTRUM_API_FUZZ_HALTED="$learn/halted" \
     "$kestrum" </dev/null >"$dir/out" 2>"$dir/err") &
  pid=$!

  last_size=-1
  quiet=0
  stage=running
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.2
    size=$(stat -c %s "$dir/out" 2>/dev/null || echo 0)
    if [ "$size" != "$last_size" ]; then
      last_size=$size
      quiet=0
      continue
    fi
    quiet=$((quiet + 1))
    case "$stage" in
      running)
        if [ "$quiet" -ge $((idle_limit * 5)) ]; then
          window=$(window_of "$pid")
          [ -n "$window" ] && xdotool windowfocus --sync "$window" key Escape >/dev/null 2>&1
          echo "api_fuzz: seed $this_seed quiet for ${idle_limit}s, Escape sent" >>"$dir/watch"
          stage=escaped
          quiet=0
        fi ;;
      escaped)
        if [ "$quiet" -ge $((close_limit * 5)) ]; then
          window=$(window_of "$pid")
          [ -n "$window" ] && xdotool windowclose "$window" >/dev/null 2>&1
          echo "api_fuzz: seed $this_seed still quiet, window closed" >>"$dir/watch"
          stage=closed
          quiet=0
        fi ;;
      closed)
        if [ "$quiet" -ge $((hang_limit * 5)) ]; then
          echo "api_fuzz: seed $this_seed ignores its closed window: hung" >>"$dir/watch"
          kill -ABRT "$pid" 2>/dev/null
          sleep 2
          kill -KILL "$pid" 2>/dev/null
          stage=hung
        fi ;;
    esac
  done
  wait "$pid"
  status=$?

  made=$(grep -ac '^api_fuzz: call ' "$dir/out")
  total_calls=$((total_calls + made))
  grep -aq '^api_fuzz: ksRun' "$dir/out" && in_loop=$((in_loop + 1))
  verdict=finding
  why=""
  if [ "$stage" = hung ]; then
    why="hung"
  elif grep -aqE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|ERROR: ThreadSanitizer' "$dir/err"; then
    why="sanitizer report"
  elif grep -aq '^api_fuzz: FINDING' "$dir/out"; then
    why=$(grep '^api_fuzz: FINDING' "$dir/out" | head -1)
  elif [ "$status" -eq 0 ] && { grep -aq '^api_fuzz: done' "$dir/out" || [ "$ending" = 1 ]; }; then
    verdict=done
  elif [ "$status" -eq 1 ] && grep -aq '^Kestrum: ' "$dir/err" && [ "$expect_done" = 0 ]; then
    verdict=halt
  elif [ "$status" -gt 128 ]; then
    why="killed by signal $((status - 128))"
  else
    why="exit status $status"
  fi

  # Every call but one a halt followed returned.
  grep -a '^api_fuzz: call ' "$dir/out" | sed -n 's/.* #//p' |
    { if [ "$verdict" = halt ]; then sed '$d'; else cat; fi; } |
    sort -u | comm -13 "$learn/passed" - >"$dir/new-passed"
  sort -u -o "$learn/passed" "$learn/passed" "$dir/new-passed"

  case "$verdict" in
    done) done_runs=$((done_runs + 1)) ;;
    halt)
      halts=$((halts + 1))
      signature=$(grep -a '^api_fuzz: call ' "$dir/out" | tail -1 | sed -n 's/.* #//p')
      [ -n "$signature" ] && ! grep -qxF "$signature" "$learn/halted" && echo "$signature" >>"$learn/halted"
      [ -n "${KESTRUM_API_FUZZ_VERBOSE:-}" ] &&
        echo "api_fuzz: seed $this_seed halted ($(grep -a -o 'ERROR | .*' "$dir/game/kestrum.log" | tail -1)) after $(grep -a '^api_fuzz: call ' "$dir/out" | tail -1 | cut -c1-120)"
      ;;
    finding)
      findings=$((findings + 1))
      cp -r "$dir" "$keep/"
      echo "api_fuzz: FINDING with seed $this_seed: $why"
      echo "api_fuzz:   last call: $(grep -a '^api_fuzz: call ' "$dir/out" | tail -1 | cut -c1-200)"
      echo "api_fuzz:   kept in $keep/run-$this_seed"
      grep -a -m 20 -E 'ERROR:|runtime error|#[0-9] |SUMMARY' "$dir/err" | sed 's/^/api_fuzz:   /'
      ;;
  esac
  rm -rf "$dir"
done

echo "api_fuzz: $run runs (seeds $seed to $((seed + run - 1))), $total_calls calls," \
     "$in_loop reached the main loop, $done_runs ran to their end, $halts halted by the engine," \
     "$findings findings"
[ "$findings" -eq 0 ]
