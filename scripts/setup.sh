#!/usr/bin/env bash
# Installs every Debian package Vizaro needs to build, run and test.
# Returns at once when they are all present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev zlib1g-dev libexif-dev
  libdlib-dev libheif-dev libwebp-dev liblapack-dev python-matplotlib-data libzxing-dev
  libgtest-dev googletest
  fonts-liberation fonts-dejavu-core fontconfig
  xvfb xauth qpdf poppler-utils imagemagick zbar-tools
  qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
  librsvg2-bin desktop-file-utils appstream man-db file dpkg-dev
  clang libclang-rt-14-dev llvm clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), then run this again." >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
