#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/: a
# few small valid files of each kind, made with the usual tools (ImageMagick,
# libjpeg-turbo's programs, sox, ffmpeg) and the respack of a build. The
# saved-game corpus comes from the real program (tests/persist) and is kept
# as it is. They are small
# enough to commit; run this again only to change them.
#   fuzz/make-corpus.sh [BUILD_DIR]     (default: build, for bin/respack)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
respack=$root/${1:-build}/bin/respack
[ -x "$respack" ] || { echo "make-corpus: no $respack; build first" >&2; exit 1; }
corpus=$root/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() { rm -rf "${corpus:?}/$1"; mkdir -p "$corpus/$1"; echo "$corpus/$1"; }

# kestrum.cfg: the sample game's, the writer's canonical form, every key
# with odd spacing, and keys that are not keys or lack numbers.
dir=$(fresh settings)
cp games/sample/kestrum.cfg "$dir/sample.cfg"
printf 'SCRIPT\t\t\tmain\r\nPATH\t\t\t.\r\nWIDTH\t\t\t1024\r\nHEIGHT\t\t\t768\r\nDEPTH\t\t\t32\r\nQUALITY\t\t3\r\nFULLSCREEN\t\t1\r\nSURROUND\t\t1\r\nLOG\t\t\t0\r\nVSYNC\t\t\t1\r\nRATE\t\t\t0\r\nAUDIO_DEVICE\t0\r\nBUFFER_SIZE\t32768\r\nNUM_BUFFERS\t4\r\nDEBUG      \t0\r\nLANGUAGE\t\ten\r\n' >"$dir/canonical.cfg"
printf 'RESOURCE game.res PATH media LANGUAGE de\nWIDTH -640 HEIGHT +480 LOG 1 LOG 0\n' >"$dir/text-keys.cfg"
printf 'width 800 WIDTH x12 QUALITY 7 DEPTH 99999999999 PATH\n' >"$dir/odd.cfg"

# Archives: a few loose-named files, an empty archive, and one patched by a
# merge (an entry replaced, its old bytes left unreferenced).
mkdir -p "$work/files"
printf 'JPEG bytes' >"$work/files/hall.jpg"
printf 'TGA' >"$work/files/cursor.tga"
printf 'OggS' >"$work/files/step.ogg"
printf '1\n00:00:01,000 --> 00:00:02,000\nHello\n' >"$work/files/intro.srt"
printf 'other' >"$work/files/hall.jpg.bak"
(cd "$work/files" && "$respack" --create "$work/four.res" hall.jpg cursor.tga step.ogg intro.srt) >/dev/null
(cd "$work/files" && "$respack" --create "$work/one.res" hall.jpg.bak) >/dev/null
head -c 256 /dev/zero >"$work/empty.res" && printf '\0\0\0\0' >>"$work/empty.res"
cp "$work/four.res" "$work/patched.res"
printf 'new hall' >"$work/files/hall.jpg"
(cd "$work/files" && "$respack" --create "$work/patch.res" hall.jpg hall.jpg.bak) >/dev/null
"$respack" "$work/patched.res" "$work/patch.res" >/dev/null
dir=$(fresh archive)
cp "$work/four.res" "$work/one.res" "$work/empty.res" "$work/patched.res" "$dir/"

# respack's input is two archives: four bytes giving the length of the
# target, the target, then the source.
pair() {
  local target=$1 source=$2 out=$3 n
  n=$(stat -c %s "$target")
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((n & 255)) $((n >> 8 & 255)) $((n >> 16 & 255)) $((n >> 24 & 255)))" >"$out"
  cat "$target" "$source" >>"$out"
}
dir=$(fresh respack)
pair "$work/four.res" "$work/patch.res" "$dir/update-and-add"
pair "$work/empty.res" "$work/four.res" "$dir/into-empty"
pair "$work/patched.res" "$work/empty.res" "$dir/empty-source"
pair "$work/one.res" "$work/one.res" "$dir/same-name"

# TGA: every type and depth the decoder takes.
dir=$(fresh tga)
convert -size 4x3 gradient:red-blue -type TrueColor "$dir/true-24.tga"
convert -size 4x3 'gradient:rgba(255,0,0,0.5)-blue' -type TrueColorAlpha -compress None "$dir/true-32.tga"
convert -size 4x3 gradient:red-blue -compress RLE "$dir/rle-24.tga"
convert -size 4x3 'gradient:rgba(255,0,0,0.5)-blue' -compress RLE "$dir/rle-32.tga"
convert -size 4x3 gradient: -colorspace Gray -compress RLE "$dir/rle-grey-8.tga"

# JPEG: baseline colour and grey, progressive, restart markers, arithmetic
# coding, and subsampled chroma.
dir=$(fresh jpeg)
convert -size 16x16 gradient:red-blue -strip -quality 50 "$dir/baseline.jpg"
convert -size 16x16 gradient: -colorspace Gray -strip "$dir/grey.jpg"
convert -size 24x16 gradient:green-yellow -strip -interlace JPEG "$dir/progressive.jpg"
convert -size 17x9 gradient:red-blue -strip -sampling-factor 2x2 "$dir/subsampled.jpg"
jpegtran -restart 1 "$dir/baseline.jpg" >"$dir/restart.jpg"
jpegtran -arithmetic "$dir/baseline.jpg" >"$dir/arithmetic.jpg"

# Ogg Vorbis: mono and stereo, and two streams chained with different
# channel counts.
dir=$(fresh vorbis)
sox -n -r 8000 -c 1 "$dir/mono.ogg" synth 0.1 sine 440
sox -n -r 11025 -c 2 "$dir/stereo.ogg" synth 0.05 sine 440 sine 660
cat "$dir/mono.ogg" "$dir/stereo.ogg" >"$dir/chained.ogg"

# Subtitles: a plain file, one with a byte-order mark, CRLF, tags and UTF-8,
# and one with cues out of order, overlapping and malformed.
dir=$(fresh subtitles)
printf '1\n00:00:01,000 --> 00:00:02,500\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo\nlines\n' >"$dir/plain.srt"
printf '\xef\xbb\xbf1\r\n00:00:00,500 --> 00:00:01,000\r\n<i>caf\xc3\xa9</i> \xe2\x80\x94 {b}bold{/b}\r\n\r\n' >"$dir/bom-crlf-utf8.srt"
printf '3\n00:00:05,000 --> 00:00:06,000\nlate\n\n1\n00:00:01,000 --> 00:00:09,000\nlong\n\nx\n00:00:0a,000 --> 1\nbad\n\n00:00:02,000 --> 00:00:02,000\nempty span\n' >"$dir/disorder.srt"

# Cutscenes: Theora with Vorbis sound; odd picture sizes in 4:4:4 and 4:2:2.
dir=$(fresh cutscene)
ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=32x24:rate=5 \
  -f lavfi -i sine=frequency=440:sample_rate=8000 -t 0.6 -c:v libtheora -q:v 3 \
  -c:a libvorbis -ac 1 -ar 8000 "$dir/with-sound.ogg"
ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=18x14:rate=4 -t 0.5 \
  -c:v libtheora -pix_fmt yuv444p "$dir/odd-444.ogg"
ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=20x12:rate=4 -t 0.5 \
  -c:v libtheora -pix_fmt yuv422p "$dir/422.ogg"

du -sh "$corpus"/* | sed 's|'"$root"'/||'
