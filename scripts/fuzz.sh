#!/usr/bin/env bash
# Builds the fuzz programs with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (into build-fuzz/, or $KESTRUM_FUZZ_BUILD_DIR)
# and runs them, one after the other at the lowest priority, printing the
# executions and findings of each.
#   scripts/fuzz.sh [TARGET] [SECONDS]
# TARGET is one of settings, archive, tga, jpeg, vorbis, respack,
# saved_game, subtitles, cutscene, api, parsers (all but api), or all (the default: every target,
# SECONDS each, default 60). Each starts from the seed corpus in
# fuzz/corpus/<target>/ and keeps what it learns in
# build-fuzz/corpus/<target>/; KESTRUM_FUZZ_RUNS caps the executions of
# each. A finding's input is kept in build-fuzz/findings/<target>/; once
# fixed, it goes into fuzz/regressions/<target>/, where the test suite
# replays it. An input that was only slow (libFuzzer's slow-unit, over 10 s
# on a loaded machine) is listed but is no finding; one over 20 s is a
# timeout, which is.
# The target api is the script-level fuzzer (fuzz/api_fuzz.sh): the real
# program of the same build, run again and again with random seeds for
# SECONDS; what its runs learn about calls that return is kept in
# build-fuzz/corpus/api/.
# Exit status 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

targets="settings archive tga jpeg vorbis respack saved_game subtitles cutscene api"
target=${1:-all}
seconds=${2:-60}
case "$target" in
  all) selected=$targets ;;
  parsers) selected=${targets% api} ;;
  *)
    case " $targets " in
      *" $target "*) selected=$target ;;
      *) echo "usage: scripts/fuzz.sh [all|${targets// /|}] [SECONDS]" >&2; exit 2 ;;
    esac ;;
esac

scripts/install-deps.sh
build=${KESTRUM_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTRUM_FUZZ=ON \
  -DKESTRUM_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
build_targets=""
for t in $selected; do
  case "$t" in
    api) build_targets+=" kestrum kestrum_default_archive" ;;
    *) build_targets+=" fuzz_$t" ;;
  esac
done
mkdir -p "$build/findings"
# shellcheck disable=SC2086
if ! cmake --build "$build" --parallel "$(nproc)" --target $build_targets >"$build/findings/build.log" 2>&1; then
  tail -30 "$build/findings/build.log"
  exit 2
fi

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
# A single allocation this large is a finding: every parser bounds what it
# allocates by its input or by a fixed limit, and inputs are a few kB.
malloc_limit_mb=256
runs=${KESTRUM_FUZZ_RUNS:--1}

status=0
summary=""
# The script-level fuzzer over SECONDS, at the lowest priority.
run_api() {
  local findings=$root/$build/findings/api corpus=$root/$build/corpus/api
  local log=$root/$build/findings/api.log
  mkdir -p "$findings" "$corpus"
  echo "== api: ${seconds}s"
  nice -n 19 bash fuzz/api_fuzz.sh "$build/bin/kestrum" --seconds "$seconds" \
    --learn "$corpus" --from fuzz/corpus/api --keep "$findings" >"$log" 2>&1 || true
  local last found
  last=$(tail -1 "$log")
  found=$(echo "$last" | sed -n 's/.*, \([0-9]*\) findings$/\1/p')
  line="api: ${last#api_fuzz: } (at most ${seconds}s)"
  echo "$line"
  if [ "${found:-1}" != 0 ]; then
    status=1
    grep -a -A3 'FINDING' "$log" | head -20 | sed 's/^/  /'
  fi
}

status=0
summary=""
for t in $selected; do
  if [ "$t" = api ]; then
    run_api
    summary+="$line"$'\n'
    continue
  fi
  findings=$root/$build/findings/$t
  mkdir -p "$findings"
  corpus=$root/$build/corpus/$t
  mkdir -p "$corpus"
  echo "== $t: ${seconds}s"
  log=$root/$build/findings/$t.log
  before=$(ls "$findings")
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  nice -n 19 "$build/bin/fuzz_$t" "$corpus" "fuzz/corpus/$t" "${dict[@]}" \
    -max_total_time="$seconds" -runs="$runs" -timeout=20 -rss_limit_mb=2048 \
    -malloc_limit_mb=$malloc_limit_mb -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1 || true
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  new_inputs=$(comm -13 <(echo "$before") <(ls "$findings"))
  slow=$(echo -n "$new_inputs" | grep '^slow-unit-' || true)
  new_inputs=$(echo -n "$new_inputs" | grep -v '^slow-unit-' || true)
  found=$(echo -n "$new_inputs" | grep -c . || true)
  line="$t: ${executions:-0} executions (at most ${seconds}s), corpus of $(find "$corpus" -type f | wc -l), $found findings"
  echo "$line"
  [ -n "$slow" ] && echo "$slow" | sed "s|^|  slow only: $findings/|"
  if [ "$found" -gt 0 ]; then
    status=1
    grep -m 12 -E 'ERROR|SUMMARY|broken promise|#[0-9] ' "$log" | sed 's/^/  /'
    echo "$new_inputs" | sed "s|^|  input: $findings/|"
  fi
  summary+="$line"$'\n'
done
echo "== summary"
printf '%s' "$summary"
exit $status
