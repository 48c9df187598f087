#!/usr/bin/env bash
# Greywell: the pictures of the interface, drawn with ImageMagick (and one
# render for the menu's background): the letter overlay, the menu's
# background, title and buttons, the journal's book, and the cursors. All
# TGA files are written top row first, as the engine reads them.
#
#   ui.sh WORK OUT LETTER_FONT TITLE_FONT LABEL_FONT
set -euo pipefail
work=$1
out=$2
letter_font=$3
title_font=$4
label_font=$5
tools=$(cd "$(dirname "$0")" && pwd)
scenes=$(dirname "$tools")/scenes
ui=$work/ui
mkdir -p "$ui"
im() { nice -n 19 convert "$@"; }
tga() {   # tga PNG OUT.tga: 32-bit RLE TGA
  local size
  size=$(identify -format '%w %h' "$1")
  im "$1" -depth 8 rgba:"$ui/tmp.raw"
  python3 "$tools/tga.py" rgba $size "$ui/tmp.raw" "$2"
}

# ------------------------------------------------------------ the letter
# Grandmother's letter, mended from its two torn halves, held up over the
# view: a parchment sheet with a visible seam, handwritten, on a
# transparent 1024 x 704 overlay (the picture area is the top 640 rows).
# paper W H SEED DARK LIGHT OUT: smooth, blotchy paper; the colour levels
# are posterised so that the run-length encoded TGA stays small.
paper() {
  im -size "$1x$2" -seed "$3" plasma:grey50-grey50 -colorspace Gray -blur 0x10 -auto-level \
    +level-colors "$4,$5" -posterize 20 "$6"
}
paper 560 600 7 '#d6c294' '#f1e5c6' "$ui/parchment.png"
im "$ui/parchment.png" \
  -stroke '#8a6a40' -strokewidth 1 -fill none -draw "polyline 282,0 276,60 286,130 274,200 284,270 277,340 287,410 275,480 283,550 279,600" \
  -font "$letter_font" -fill '#2b1d12' -stroke none -pointsize 25 \
  -annotate +48+70 'My dear,' \
  -annotate +48+122 'If you are reading this, the lamp in the' \
  -annotate +48+156 'tower has gone dark, and so have I.' \
  -annotate +48+208 'Light it once more, for me. The oil is' \
  -annotate +48+242 'where I write, the flame is where we sat,' \
  -annotate +48+276 'and the key is where the water keeps' \
  -annotate +48+310 'its secrets.' \
  -annotate +48+362 'Light the lamp once more, and Greywell' \
  -annotate +48+396 'will give back what it keeps.' \
  -annotate +48+460 'With all my love,' \
  -pointsize 34 -annotate +300+520 'Grandmother' \
  "$ui/letter_sheet.png"
# Ragged edges: the alpha of a slightly blurred, noisy rectangle.
im -size 560x600 xc:black -fill white -draw "rectangle 6,6 553,593" \
  \( -size 560x600 -seed 9 plasma:grey50-grey50 -colorspace Gray -blur 0x1 \) \
  -compose overlay -composite -blur 0x1.2 -threshold 45% -blur 0x0.8 "$ui/letter_alpha.png"
im "$ui/letter_sheet.png" "$ui/letter_alpha.png" -alpha off -compose copy_opacity -composite \
  -background none -rotate -2 "$ui/letter_cut.png"
im "$ui/letter_cut.png" \( +clone -background black -shadow 60x8+10+12 \) +swap \
  -background none -layers merge +repage "$ui/letter_shadowed.png"
im -size 1024x704 xc:none "$ui/letter_shadowed.png" -gravity north -geometry +0+6 -composite \
  "$ui/letter.png"
tga "$ui/letter.png" "$out/letter.tga"

# ------------------------------------------------------------ the menu
# Background: Greywell from the lane at nightfall, the lamp burning.
(cd "$scenes" && nice -n 19 povray +Icourtyard.pov +O"$ui/menu_bg.png" +W1024 +H768 +MV3.7 \
  +L"$work" Declare=View=23 Declare=Variant=2 +A0.3 +AM1 +R2 +WT1 -D -V -GA >"$work/povray.log" 2>&1)
im "$ui/menu_bg.png" -alpha opaque "$ui/menu_bg_rgba.png"
tga "$ui/menu_bg_rgba.png" "$out/menu_bg.tga"

# Title (512 x 512): the name in warm capitals with a soft dark glow.
im -size 512x512 xc:none -font "$title_font" -pointsize 84 -gravity north \
  -fill '#1a120a' -annotate +0+132 'GREYWELL' -blur 0x7 \
  -fill '#f0ddb0' -stroke '#6a4a20' -strokewidth 1 -annotate +0+132 'GREYWELL' \
  -stroke none -fill '#d8c090' -font "$label_font" -pointsize 24 -annotate +0+236 'a night at the lamp tower' \
  "$ui/title.png"
tga "$ui/title.png" "$out/menu_title.tga"

# Buttons (128 x 128 each): the label centred on a transparent square.
button() {   # button NAME LABEL
  im -size 128x128 xc:none -font "$label_font" -pointsize 22 -gravity center \
    -fill '#000000' -annotate +1+1 "$2" -blur 0x2 \
    -fill '#f2e4c0' -annotate +0+0 "$2" "$ui/button_$1.png"
  tga "$ui/button_$1.png" "$out/menu_$1.tga"
}
button resume 'Continue'
button new 'New Game'
button settings 'Settings'
button load 'Load'
button save 'Save'
button quit 'Quit'

# ------------------------------------------------------------ the journal
# An open notebook filling the window (1024 x 768): leather cover, two
# cream pages either side of a shaded gutter. The engine writes the lines
# at x 32 and 512, from y 84 to 704; the pages leave room round them.
paper 1024 768 11 '#dccb9e' '#efe4c4' "$ui/paper.png"
im -size 1024x768 xc:black -fill white -draw "roundrectangle 18,56 1006,736 6,6" "$ui/pages_mask.png"
im "$ui/paper.png" "$ui/pages_mask.png" -alpha off -compose copy_opacity -composite "$ui/pages.png"
# Gutter shade down the middle and faint ruled lines.
im -size 1024x768 xc:none -fill '#3a1e10' -draw "roundrectangle 6,44 1018,748 18,18" \
  "$ui/pages.png" -composite \
  \( -size 688x40 gradient:'rgba(40,20,8,0)-rgba(40,20,8,0.6)' -rotate -90 \) -geometry +456+56 -composite \
  \( -size 688x40 gradient:'rgba(40,20,8,0.6)-rgba(40,20,8,0)' -rotate -90 \) -geometry +496+56 -composite \
  -stroke 'rgba(120,100,150,0.25)' -strokewidth 1 \
  -draw "$(for y in $(seq 86 16 702); do printf 'line 30,%d 450,%d line 514,%d 990,%d ' "$y" "$y" "$y" "$y"; done)" \
  "$ui/journal.png"
tga "$ui/journal.png" "$out/journal_bg.tga"

# ------------------------------------------------------------ cursors
# 64 x 64 pictures. The engine puts the hot point at (24, 24) for slots 19,
# 22 and 23 (the pointer, the look and the back cursors), at (8, 8) for
# slots 18, 20 and 21 (the menu, go and take cursors), and in the centre
# for the turn arrows (slots 58 to 61); each picture points there.
cursor() {   # cursor NAME DRAW-COMMANDS...
  local name=$1
  shift
  im -size 64x64 xc:none -stroke '#1a1208' -strokewidth 3 -fill '#1a1208' "$@" \
    -stroke none -fill '#f4e8c8' "$@" "$ui/cur_$name.png"
  tga "$ui/cur_$name.png" "$out/cur_$name.tga"
}
cursor arrow -draw "polygon 24,24 24,52 31,45 36,56 40,54 35,43 45,43"
cursor menu -draw "polygon 8,8 8,36 15,29 20,40 24,38 19,27 29,27"
# Go: a broad arrow pointing up and left, its tip on the hot point.
cursor go -draw "polygon 8,8 30,12 23,19 40,36 34,42 17,25 10,32"
# Take: a pointing hand, the fingertip on the hot point.
cursor take -draw "polygon 8,8 12,6 16,9 17,24 21,22 25,24 29,23 33,26 36,26 38,30 38,42 33,50 20,50 14,42 9,32 8,28 11,26 13,28 13,22"
# Look: a magnifying glass, the lens centred on the hot point.
cursor look -draw "circle 24,24 24,11" -draw "polygon 32,35 35,32 52,49 49,52"
im "$ui/cur_look.png" -fill 'rgba(170,200,220,0.6)' -draw "circle 24,24 24,15" "$ui/cur_look.png"
tga "$ui/cur_look.png" "$out/cur_look.tga"
# Back: a turning arrow round the hot point.
im -size 64x64 xc:none -fill none -stroke '#1a1208' -strokewidth 9 -draw "arc 12,12 36,36 200,450" \
  -stroke '#f4e8c8' -strokewidth 5 -draw "arc 12,12 36,36 200,450" \
  -stroke '#1a1208' -strokewidth 2 -fill '#f4e8c8' -draw "polygon 3,22 23,22 13,34" "$ui/cur_back.png"
tga "$ui/cur_back.png" "$out/cur_back.tga"
cursor left -draw "polygon 18,32 38,14 44,20 30,32 44,44 38,50"
cursor right -draw "polygon 46,32 26,14 20,20 34,32 20,44 26,50"
cursor up -draw "polygon 32,18 14,38 20,44 32,30 44,44 50,38"
cursor down -draw "polygon 32,46 14,26 20,20 32,34 44,20 50,26"

# ------------------------------------------------------------ the photograph
# Grandmother's photograph from the mantel, held up close: the sepia print
# the pictures step made, in a white border with a pencilled caption.
im "$work/photo_small.png" -resize 420x525 -bordercolor '#efe8d8' -border 22x22 \
  -gravity south -background '#efe8d8' -splice 0x54 \
  -font "$letter_font" -fill '#4a3a2a' -pointsize 30 -annotate +0+12 'The first night. Greywell.' \
  -background none -rotate 3 "$ui/photo_print.png"
im "$ui/photo_print.png" \( +clone -background black -shadow 60x8+10+12 \) +swap \
  -background none -layers merge +repage "$ui/photo_shadowed.png"
im -size 1024x704 xc:none "$ui/photo_shadowed.png" -gravity north -geometry +0+8 -composite "$ui/photo.png"
tga "$ui/photo.png" "$out/photo.tga"
rm -f "$ui/tmp.raw"
