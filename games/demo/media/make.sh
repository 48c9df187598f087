#!/usr/bin/env bash
# Greywell's media, made from the scene files and generators in this folder.
#
#   games/demo/media/make.sh          everything, then games/demo/game.res
#   games/demo/media/make.sh STEP...  only some steps: pictures, icons,
#                                     hotspots, ui, sound, voices, films,
#                                     pack, sheet
#
# Needs these Debian packages (this script installs nothing):
#   povray povray-includes imagemagick python3 g++ espeak-ng sox
#   vorbis-tools ffmpeg fonts-urw-base35 fonts-dejavu-core
# and respack, built by scripts/build.sh (build/bin/respack, or $RESPACK).
#
# Every step is deterministic: renders run single-threaded with fixed
# seeds, the sound generator and the encoders get fixed seeds and serial
# numbers, so the same inputs give the same files. Renders and encoders run
# under `nice -n 19`.
#
# ONLY="name ..." limits the pictures step to the nodes, changed faces and
# zooms whose names start with one of the words (for trying a change).
#
# Work files go to games/demo/media/build (not kept in git); the finished
# files go to games/demo/media/build/out and are packed into
# games/demo/game.res. The subtitles are also copied beside the game
# (games/demo/*.srt), where the engine reads them.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
demo=$(dirname "$here")
root=$(cd "$demo/../.." && pwd)
work=$here/build
out=$work/out
scenes=$here/scenes
tools=$here/tools

for tool in povray convert montage python3 g++ espeak-ng sox oggenc ffmpeg; do
  if ! command -v "$tool" >/dev/null; then
    echo "make.sh: $tool is missing; install the Debian packages listed at the top of this script" >&2
    exit 1
  fi
done
letter_font=/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf
title_font=/usr/share/fonts/opentype/urw-base35/C059-Bold.otf
label_font=/usr/share/fonts/opentype/urw-base35/C059-Roman.otf
for font in "$letter_font" "$title_font" "$label_font"; do
  [ -f "$font" ] || { echo "make.sh: $font is missing (fonts-urw-base35)" >&2; exit 1; }
done

mkdir -p "$work"/{faces,ids,masks,zooms,items,ui,wav,frames} "$out"
low() { nice -n 19 "$@"; }
wanted() {   # wanted NAME: is NAME in the ONLY list (or is there none)?
  [ -z "${ONLY:-}" ] && return 0
  local word
  for word in $ONLY; do [[ $1 == "$word"* ]] && return 0; done
  return 1
}

# pov SCENE OUTPUT WIDTH HEIGHT [Declare=...]: one render of a scene.
# Pictures are antialiased and sRGB-encoded; masks (Mode=1) are
# antialiased and linear; hot-spot maps (Mode=2) are neither, so their
# colours are exact.
pov() {
  local scene=$1 output=$2 width=$3 height=$4
  shift 4
  local quality=(+A0.3 +AM1 +R2)
  local format=(+FN)
  case " $* " in
    *" Declare=Mode=1 "*) quality=(+A0.1 +AM1 +R2); format=(+FN File_Gamma=1.0) ;;
    *" Declare=Mode=2 "*) quality=(-A); format=(+FP File_Gamma=1.0) ;;
  esac
  (cd "$scenes" && low povray +I"$scene" +O"$output" +W"$width" +H"$height" +MV3.7 \
    +L"$work" "${quality[@]}" "${format[@]}" "$@" +WT1 -D -V -GA >"$work/povray.log" 2>&1) ||
    { tail -5 "$work/povray.log" >&2; echo "make.sh: povray failed on $scene $*" >&2; exit 1; }
}

# Face pictures are 1024 x 1024 JPEG (the engine's face slot is 1280 and
# shows a smaller picture from its corner); masks are 512 x 512 grey TGA.
jpeg() { low convert "$1" -strip -sampling-factor 2x2 -quality "${3:-86}" "$2"; }
grey_tga() {
  local size
  size=$(identify -format '%w %h' "$1")
  low convert "$1" -colorspace Gray -depth 8 gray:"$work/tmp.raw"
  python3 "$tools/tga.py" grey $size "$work/tmp.raw" "$2"
}
rgba_tga() {
  local size
  size=$(identify -format '%w %h' "$1")
  low convert "$1" -depth 8 rgba:"$work/tmp.raw"
  python3 "$tools/tga.py" rgba $size "$work/tmp.raw" "$2"
}

# The nodes: name, scene, node number in the scene.
nodes=(
  "gate courtyard.pov 1"
  "well courtyard.pov 2"
  "hearth house.pov 1"
  "study house.pov 2"
  "stair tower.pov 1"
  "belfry tower.pov 2"
)
# Changed faces: file name, scene, node, face, variant.
variants=(
  "well_1b courtyard.pov 2 1 1"
  "gate_1n courtyard.pov 1 1 2"
  "gate_4n courtyard.pov 1 4 2"
  "gate_5n courtyard.pov 1 5 2"
  "hearth_1b house.pov 1 1 1"
  "study_2b house.pov 2 2 2"
  "stair_1b tower.pov 1 1 1"
)
# Zooms: name, scene, view, variant (a name with a suffix is a variant
# picture of the zoom before it).
zooms=(
  "winch courtyard.pov 11 0"
  "winch_b courtyard.pov 11 1"
  "shaft courtyard.pov 12 0"
  "shaft_b courtyard.pov 12 1"
  "mantel house.pov 13 0"
  "mantel_b house.pov 13 1"
  "desk house.pov 14 0"
  "desk_b house.pov 14 2"
  "drawer house.pov 15 0"
  "drawer_b house.pov 15 4"
  "view tower.pov 16 0"
)

step_pictures() {
  echo "== photograph for the mantel"
  pov courtyard.pov "$work/photo.png" 400 500 Declare=View=22 Declare=Time=1 Declare=Variant=2
  low convert "$work/photo.png" -colorspace Gray -sepia-tone 82% -contrast-stretch 1%x1% \
    -vignette 0x60 "$work/photo_small.png"

  echo "== node faces, masks and hot-spot maps"
  local entry name scene node face
  for entry in "${nodes[@]}"; do
    read -r name scene node <<<"$entry"
    wanted "$name" || continue
    for face in 1 2 3 4 5 6; do
      echo "   $name face $face"
      pov "$scene" "$work/faces/${name}_$face.png" 1024 1024 Declare=Node="$node" Declare=View="$face"
      jpeg "$work/faces/${name}_$face.png" "$out/${name}_$face.jpg"
      pov "$scene" "$work/masks/${name}_$face.png" 512 512 Declare=Node="$node" Declare=View="$face" Declare=Mode=1
      grey_tga "$work/masks/${name}_$face.png" "$out/${name}_${face}_msk.tga"
      pov "$scene" "$work/ids/${name}_$face.ppm" 512 512 Declare=Node="$node" Declare=View="$face" Declare=Mode=2
    done
  done
  local file variant
  for entry in "${variants[@]}"; do
    read -r file scene node face variant <<<"$entry"
    wanted "$file" || continue
    echo "   variant $file"
    pov "$scene" "$work/faces/$file.png" 1024 1024 Declare=Node="$node" Declare=View="$face" Declare=Variant="$variant"
    jpeg "$work/faces/$file.png" "$out/$file.jpg"
    # The variant keeps the face's mask under its own name.
    cp "$out/${file%[a-z]}_msk.tga" "$out/${file}_msk.tga"
    pov "$scene" "$work/ids/$file.ppm" 512 512 Declare=Node="$node" Declare=View="$face" Declare=Variant="$variant" Declare=Mode=2
  done

  echo "== zooms"
  local view
  for entry in "${zooms[@]}"; do
    read -r name scene view variant <<<"$entry"
    wanted "$name" || continue
    echo "   $name"
    pov "$scene" "$work/zooms/$name.png" 1024 640 Declare=View="$view" Declare=Variant="$variant"
    # Rows 0-639 fill the picture area; the 64 rows under it lie below the
    # interface band and stay black.
    low convert "$work/zooms/$name.png" -background black -extent 1024x704 "$work/zooms/${name}_full.png"
    jpeg "$work/zooms/${name}_full.png" "$out/$name.jpg" 88
    pov "$scene" "$work/ids/$name.ppm" 1024 640 Declare=View="$view" Declare=Variant="$variant" Declare=Mode=2
  done
  if wanted view; then
  # The view from the lamp room lets the storm through its mask. The zoom
  # mask is drawn over 1312 x 1389 pixels from the picture's corner, so the
  # 1024 x 704 picture maps onto its first 400 x 260 texels.
  pov tower.pov "$work/zooms/view_msk.png" 1024 640 Declare=View=16 Declare=Mode=1
  low convert "$work/zooms/view_msk.png" -background white -extent 1024x704 -resize '400x260!' "$work/zooms/view_msk_small.png"
  grey_tga "$work/zooms/view_msk_small.png" "$out/view_msk.tga"
  fi

}

step_icons() {
  echo "== inventory icons"
  local items=(journal note_a note_b letter crank key lantern oil lantern_full lantern_lit)
  local i
  for i in "${!items[@]}"; do
    pov items.pov "$work/items/${items[$i]}.png" 256 256 Declare=View=$((i + 1)) +UA
    low convert "$work/items/${items[$i]}.png" -filter Lanczos -resize 64x64 "$work/items/${items[$i]}_64.png"
    rgba_tga "$work/items/${items[$i]}_64.png" "$out/icon_${items[$i]}.tga"
  done
}

step_hotspots() {
  echo "== hot-spot rectangles"
  local args=() f
  for f in "$work"/ids/*.ppm; do
    args+=("$(basename "$f" .ppm)" "$f")
  done
  python3 "$tools/hotspots.py" "${args[@]}" >"$here/hotspots.txt"
  python3 "$tools/objects.py" "$here/objects.txt" "$here/hotspots.txt" "$demo/DESIGN.md"
}

step_ui() {
  echo "== overlay, menu, journal and cursors"
  bash "$tools/ui.sh" "$work" "$out" "$letter_font" "$title_font" "$label_font"
}

step_sound() {
  echo "== music, ambience, footsteps and effects"
  low g++ -O2 -std=c++17 -o "$work/synth" "$tools/synth.cpp"
  (cd "$work/wav" && low "$work/synth")
  bash "$tools/encode.sh" "$work/wav" "$out"
}

step_voices() {
  echo "== voices"
  python3 "$tools/voices.py" "$here/voices.txt" "$work/wav" "$out"
}

step_films() {
  echo "== cutscenes"
  bash "$tools/films.sh" "$work" "$out" "$scenes"
  cp "$out/intro.srt" "$out/ending.srt" "$demo/"
}

step_pack() {
  echo "== game.res"
  local respack=${RESPACK:-$root/build/bin/respack}
  [ -x "$respack" ] || { echo "make.sh: build respack first (scripts/build.sh)" >&2; exit 1; }
  rm -f "$demo/game.res"
  "$respack" --create "$demo/game.res" --from "$out" >/dev/null
  ls -l "$demo/game.res"
  python3 "$tools/filelist.py" "$out" "$demo/DESIGN.md"
}

step_sheet() {
  echo "== contact sheet"
  local files=() entry name scene node face
  for entry in "${nodes[@]}"; do
    read -r name scene node <<<"$entry"
    for face in 1 2 3 4 5 6; do files+=("$out/${name}_$face.jpg"); done
  done
  low montage "${files[@]}" -tile 6x -geometry 256x256+2+2 -background '#222' "$work/sheet_faces.jpg"
  low montage "$out"/*.jpg -tile 8x -geometry 200x200+2+2 -background '#222' "$work/sheet_all.jpg"
  # The hot spots drawn over their pictures, to check the rectangles.
  python3 "$tools/sheet.py" "$here/hotspots.txt" "$out" "$work/sheet"
  low montage -label '%t' "$work"/sheet/*.jpg -tile 6x -geometry 300x300+2+2 -background '#222' \
    -fill white "$work/sheet_hotspots.jpg"
}

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(pictures icons hotspots ui sound voices films pack sheet)
start=$(date +%s)
for s in "${steps[@]}"; do "step_$s"; done
echo "make.sh: done in $(( $(date +%s) - start )) s"
