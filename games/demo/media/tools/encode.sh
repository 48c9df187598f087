#!/usr/bin/env bash
# Greywell: turns the generated WAV files into the Ogg Vorbis files the game
# ships. Music gets a hall reverb, effects a small room; side layers of the
# music are mono so that the engine can place them left and right.
#
#   encode.sh WAV_FOLDER OUT_FOLDER
set -euo pipefail
wav=$1
out=$2
tmp=$wav/tmp_encode.wav

encode() {   # encode IN OUT QUALITY SOX_EFFECTS...
  local in=$1 dst=$2 quality=$3
  shift 3
  nice -n 19 sox -q "$in" "$tmp" "$@"
  # A fixed serial number keeps the file the same from run to run.
  nice -n 19 oggenc -Q --serial 1 -q "$quality" -o "$dst" "$tmp"
}

for f in "$wav"/music_*_c.wav; do
  encode "$f" "$out/$(basename "$f" .wav).ogg" 2 gain -4 reverb 40 50 90 gain -n -1
done
for f in "$wav"/music_*_[lr].wav; do
  encode "$f" "$out/$(basename "$f" .wav).ogg" 0 gain -4 reverb 40 50 90 gain -n -3
done
encode "$wav/music_menu.wav" "$out/music_menu.ogg" 2 gain -4 reverb 40 50 90 gain -n -1
# The films' scores stay WAV: films.sh mixes them into the cutscenes.
for f in "$wav"/amb_*.wav; do
  encode "$f" "$out/$(basename "$f" .wav).ogg" 0 gain -n -2
done
for f in "$wav"/step_*.wav "$wav"/door_*.wav "$wav"/unlock.wav "$wav"/pickup.wav \
         "$wav"/zoom_*.wav "$wav"/crank.wav "$wav"/phone_*.wav "$wav"/paper.wav \
         "$wav"/oil_pour.wav "$wav"/lantern_light.wav "$wav"/lamp_ignite.wav \
         "$wav"/thunder.wav "$wav"/journal_*.wav "$wav"/bucket.wav; do
  encode "$f" "$out/$(basename "$f" .wav).ogg" 2 gain -4 reverb 20 50 30 gain -n -2
done
rm -f "$tmp"
