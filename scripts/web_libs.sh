#!/usr/bin/env bash
# Builds the SDL2 family for the browser from Debian's source packages with Debian's emscripten:
# SDL2, FreeType, SDL2_image (its own PNG and JPEG loaders), SDL2_ttf (on FreeType) and SDL2_mixer
# (its own Ogg Vorbis decoder), each as a static library installed into one prefix.
# Usage: scripts/web_libs.sh PREFIX SOURCE:VERSION...   (scripts/web.sh calls it with the versions
# of the desktop build's packages; this file's text is part of the cache key, so any change here
# rebuilds the libraries.)
set -euo pipefail
prefix=$1
shift
work=$(mktemp -d)
# Each of SDL's few hundred configure checks runs emcc; its start-up check of the toolchain (which
# Debian's package keeps consistent) would double the time of each.
export EMCC_SKIP_SANITY_CHECK=1
trap 'rm -rf "$work"' EXIT

# The emscripten ports would download their own copies of these libraries: every option that
# could reach for one stays off, and each library is found in the prefix by path.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_C_FLAGS="-O2")

declare -A options=(
  [libsdl2]="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF"
  [freetype]="-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
  [libsdl2-image]="-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF"
  [libsdl2-ttf]="-DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF"
  [libsdl2-mixer]="-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF"
)

for package in "$@"; do
  name=${package%%:*}
  version=${package#*:}
  started=$SECONDS
  mkdir "$work/$name"
  (cd "$work/$name" && apt-get source -qq "$name=$version" >/dev/null 2>&1) || { echo "apt-get source $name=$version failed"; exit 1; }
  source=$(find "$work/$name" -mindepth 1 -maxdepth 1 -type d)
  # shellcheck disable=SC2086
  emcmake cmake -S "$source" -B "$work/build-$name" "${common[@]}" ${options[$name]} >"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log"; exit 1; }
  cmake --build "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; exit 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; exit 1; }
  echo "web libraries: $name $version built in $((SECONDS - started)) s"
done
