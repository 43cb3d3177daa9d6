#!/usr/bin/env bash
# Installs the Debian packages the game, its asset generator and its tests need.
# Only packages that are missing are installed; runs as root or through sudo.
# Usage: scripts/setup.sh [clang] [format] [release] [web]
#   clang    also the Clang compiler (CI's second compiler)
#   format   also clang-format (scripts/format.sh)
#   release  also the desktop-entry and AppStream validators (CI's install checks)
#   web      also the browser build's and its tests' packages (emscripten, Chromium, Node)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev
  nlohmann-json3-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libvorbis-dev libogg-dev libjpeg-dev
  fonts-bebas-neue fonts-play fonts-dejavu-core
)
for extra in "$@"; do
  case "$extra" in
    clang) packages+=(clang) ;;
    format) packages+=(clang-format) ;;
    release) packages+=(desktop-file-utils appstream) ;;
    web)
      packages+=(emscripten dpkg-dev fontconfig chromium nodejs)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *) echo "setup.sh: unknown extra '$extra' (clang, format, release, web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
