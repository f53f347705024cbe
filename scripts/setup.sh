#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Safe to run twice: packages already present are skipped, so a warm machine pays nothing.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

PKGS=(
  cmake ninja-build g++ pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libminizip-dev zlib1g-dev libarchive-dev libpng-dev libfreetype-dev fonts-dejavu-core python-cartopy-data
  libsquish-dev liblapack-dev libdw-dev
  xvfb xauth xfonts-base x11-xserver-utils x11-utils xdotool imagemagick
  nginx tinyproxy netcat-openbsd 7zip zenity unzip zip curl python3 openssl xclip
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  clang libclang-rt-14-dev lld
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}" >/dev/null
echo "setup: done"
