#!/usr/bin/env bash
# Greywell: the intro and ending cutscenes. Each is a camera move through
# the courtyard scene rendered frame by frame (640 x 360, 12.5 frames a
# second, to keep the renders affordable), then brought to 800 x 450 and
# 25 frames a second by ffmpeg's motion-compensated interpolation, with the
# film's score and a little ambience, encoded as Ogg Theora video with
# Vorbis sound, and its subtitles as SRT beside it.
#
#   films.sh WORK OUT SCENES
# Frames already rendered are kept, so an interrupted run resumes.
set -euo pipefail
work=$1
out=$2
scenes=$3
frames=$work/frames
wav=$work/wav
seconds=10
count=$((seconds * 25 / 2))

film() {   # film NAME VIEW VARIANT AMBIENCE
  local name=$1 view=$2 variant=$3 ambience=$4 i t
  mkdir -p "$frames/$name"
  for ((i = 0; i < count; i++)); do
    local frame
    frame=$(printf '%s/%s/%04d.png' "$frames" "$name" "$i")
    [ -s "$frame" ] && continue
    t=$(python3 -c "print('%.5f' % ($i / ($count - 1)))")
    (cd "$scenes" && nice -n 19 povray +Icourtyard.pov +O"$frame.tmp.png" +W640 +H360 +MV3.7 +L"$work" \
      Declare=View="$view" Declare=Variant="$variant" Declare=Time="$t" Declare=Radiosity=0 \
      +A0.3 +AM1 +R2 +WT1 -D -V -GA >"$work/povray.log" 2>&1) || { tail -5 "$work/povray.log" >&2; exit 1; }
    mv "$frame.tmp.png" "$frame"
  done
  # The score with the place's ambience under it, cut to the film's length.
  nice -n 19 sox -q -m -v 1.0 "$wav/music_$name.wav" -v 0.5 "$wav/$ambience.wav" "$work/film_$name.wav" \
    trim 0 "$seconds" fade t 0.3 "$seconds" 1.5 gain -n -2
  rm -f "$out/$name.ogg"
  nice -n 19 ffmpeg -loglevel error -y -framerate 12.5 -i "$frames/$name/%04d.png" -i "$work/film_$name.wav" \
    -map 0:v -map 1:a \
    -vf "minterpolate=fps=25:mi_mode=mci:mc_mode=aobmc:me_mode=bidir,scale=800:450:flags=lanczos" \
    -c:v libtheora -q:v 5 -pix_fmt yuv420p -c:a libvorbis -q:a 3 -ac 2 \
    -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1 "$out/$name.ogg"
}

film intro 21 0 amb_yard
film ending 22 2 amb_wind

# Subtitles: the engine reads them from the game's folder by name.
cat >"$out/intro.srt" <<'SRT'
1
00:00:00,500 --> 00:00:03,400
Greywell. For fifty years my grandmother
kept a lamp burning in its tower.

2
00:00:03,700 --> 00:00:06,300
The night she died, it went dark.

3
00:00:06,600 --> 00:00:09,600
Her letter asked me to light it once more.
SRT
cat >"$out/ending.srt" <<'SRT'
1
00:00:00,500 --> 00:00:03,300
The lamp burns over Greywell again.

2
00:00:03,600 --> 00:00:06,400
Far out at sea, a small light answers it.

3
00:00:06,700 --> 00:00:09,600
Some promises are kept by those who stay.
SRT
