#!/usr/bin/env bash
# Builds the SDL2 family for the browser from Debian's source packages with Debian's emscripten:
# SDL2, FreeType, SDL2_image (its own PNG and JPEG loaders), SDL2_ttf (on FreeType) and SDL2_mixer
# (its own Ogg Vorbis decoder), each as a static library installed into one prefix.
# Usage: scripts/web_libs.sh PREFIX SOURCE:VERSION...   (scripts/web.sh calls it with the versions
# of the desktop build's packages; this file's text and the check answers below are part of the
# cache key, so any change to them rebuilds the libraries.)
#
# Check answers: each configure check runs emcc, a second or two each, one at a time; SDL's 159 of
# them took five minutes of a core. scripts/web_check_answers/ keeps, for each source version and
# emscripten version, the results a full configure found (the cache's internal entries that are
# neither CMake's own nor paths), given to cmake with -C so the checks are not run again; a
# library at a version without answers is configured in full. QUORVANE_WEB_RECORD_ANSWERS=1
# records the answers of every library configured in full into that folder, to be committed.
set -euo pipefail
prefix=$1
shift
work=$(mktemp -d)
# Each of SDL's few hundred configure checks runs emcc; its start-up check of the toolchain (which
# Debian's package keeps consistent) would double the time of each.
export EMCC_SKIP_SANITY_CHECK=1
trap 'rm -rf "$work"' EXIT
answers_dir=$(cd "$(dirname "$0")" && pwd)/web_check_answers
emscripten_version=$(emcc -dumpversion)

# record_answers LIBRARY VERSION CACHE: the configure's check results, as an initial cache for `cmake -C`.
record_answers() {
  echo "# The configure checks' results for $1 $2 with emscripten $emscripten_version (scripts/web_libs.sh)"
  grep -E '^[A-Za-z0-9_]+:INTERNAL=' "$3" | grep -vE '^(CMAKE_|FIND_PACKAGE_MESSAGE_DETAILS_|_)' |
    grep -v '=.*/' | sed -E 's/^([^:]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' || true
}

# Each C file is compiled by emcc's clang with emcc's own flags, without emcc's Python start-up
# (scripts/emcc_compile.sh): the same object files, in under a third of the CPU time.
llvm_version=$(em-config LLVM_ADD_VERSION)
QUORVANE_EMCC_CLANG=$(em-config LLVM_ROOT)/clang${llvm_version:+-$llvm_version}
QUORVANE_EMCC_CFLAGS=$(emcc --cflags)
export QUORVANE_EMCC_CLANG QUORVANE_EMCC_CFLAGS

# The emscripten ports would download their own copies of these libraries: every option that
# could reach for one stays off, and each library is found in the prefix by path.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_C_FLAGS="-O2" -DCMAKE_C_COMPILER_LAUNCHER="$(dirname "$answers_dir")/emcc_compile.sh")

declare -A options=(
  [libsdl2]="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_CCACHE=OFF"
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
  answers=$answers_dir/${name}_${version}_emcc-$emscripten_version.cmake
  seed=()
  [ ! -f "$answers" ] || seed=(-C "$answers")
  # shellcheck disable=SC2086
  emcmake cmake "${seed[@]}" -S "$source" -B "$work/build-$name" "${common[@]}" ${options[$name]} >"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log"; exit 1; }
  if [ ! -f "$answers" ] && [ "${QUORVANE_WEB_RECORD_ANSWERS:-}" = 1 ]; then
    mkdir -p "$answers_dir"
    record_answers "$name" "$version" "$work/build-$name/CMakeCache.txt" >"$work/answers"
    # A library whose checks left no answers (they are all CMake's own) gets no file.
    if grep -q '^set(' "$work/answers"; then
      mv "$work/answers" "$answers"
      echo "web libraries: recorded $answers"
    fi
  fi
  cmake --build "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; exit 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; exit 1; }
  echo "web libraries: $name $version built in $((SECONDS - started)) s${seed:+ (check answers given)}"
done
