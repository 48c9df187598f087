#!/usr/bin/env bash
# Checks every #include "..." of engine/, resource/ and tools/respack/
# against the layers: a folder may include itself and the folders listed for
# it below, nothing else. The build runs this before compiling, so a wrong
# include fails the build. Usage: scripts/check-layers.sh [source root]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

lower="engine/base"
declare -A allowed
allowed[engine/base]=""
allowed[resource]="$lower"
allowed[engine/platform]="$lower"
allowed[engine/world]="$lower engine/platform"
allowed[engine/audio]="$lower resource engine/platform engine/world"
allowed[engine/script]="$lower engine/platform engine/world engine/audio"
allowed[engine/render]="$lower resource engine/platform engine/world engine/audio engine/script"
allowed[engine/video]="${allowed[engine/render]} engine/render"
allowed[engine/ui]="${allowed[engine/video]} engine/video"
allowed[engine/persist]="${allowed[engine/ui]} engine/ui"
allowed[engine/script/api]="${allowed[engine/persist]} engine/persist"
allowed[engine/check]="${allowed[engine/script/api]} engine/script/api"
allowed[engine/core]="${allowed[engine/check]} engine/check"
# respack shares only the archive format with the engine.
allowed[tools/respack]="$lower resource/archive.h"

# Crossings allowed for now, as "<file> <included file>", each to go with the
# change that gives it a hook. Keep it empty: a lower folder reaches up
# through a hook that engine/core/wiring.cpp installs.
exceptions=()

declare -A used
failures=0
while IFS= read -r line; do
  file=${line%%:*}
  included=${line#*\"}
  included=${included%\"*}
  folder=${file%/*}
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "$file: folder $folder has no place in the layers (scripts/check-layers.sh)" >&2
    failures=$((failures + 1))
    continue
  fi
  # Includes name files from the source root; a bare name is a neighbour.
  [[ $included != */* ]] && continue
  target=${included%/*}
  if [[ $included != *..* ]]; then
    [[ $target == "$folder" ]] && continue
    ok=0
    for entry in ${allowed[$folder]}; do
      if [[ $target == "$entry" || $included == "$entry" ]]; then ok=1; break; fi
    done
    ((ok)) && continue
  fi
  key="$file $included"
  for exception in "${exceptions[@]}"; do
    if [[ $key == "$exception" ]]; then used[$key]=1; continue 2; fi
  done
  echo "$file: includes \"$included\", which $folder may not depend on" >&2
  failures=$((failures + 1))
done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' engine resource tools/respack \
           --include='*.cpp' --include='*.h')

for exception in "${exceptions[@]}"; do
  if [[ -z ${used[$exception]+set} ]]; then
    echo "scripts/check-layers.sh: the exception \"$exception\" is no longer needed; remove it" >&2
    failures=$((failures + 1))
  fi
done

if ((failures)); then
  echo "Layer check failed: $failures wrong include(s)" >&2
  exit 1
fi
