#!/usr/bin/env bash
# Installs everything Kestrum needs to build, run and test, from Debian's packages.
# Quiet and quick when all of it is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri
  liblua5.1-0-dev libluajit-5.1-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs
  libogg-dev libvorbis-dev libtheora-dev libopenal-dev
  libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils
  sox libsox-fmt-all vorbis-tools ffmpeg imagemagick
  fonts-dejavu-core bc
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
