#!/usr/bin/env bash
# Builds the browser version into build-web/: index.html, quorvane.js, quorvane.wasm, the two
# asset packages with their indexes, the title picture, the music tracks, the app's manifest and
# icons, and the service worker (sw.js) that keeps them all for offline play; to be served as
# static files.
#
# The toolchain is Debian's emscripten; the SDL2 family is compiled with it from Debian's source
# packages at the versions the desktop build uses, once, into a cache keyed by those versions, the
# compiler's version, scripts/web_libs.sh and its compiler launcher (QUORVANE_WEB_CACHE, default
# ~/.cache/quorvane-web).
# A second build only compiles the game. Nothing is downloaded but Debian packages.
# Usage: scripts/web.sh [--libraries]   (--libraries: only fill the library cache; CI builds it in
# the background while the desktop builds run)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# The desktop packages: the asset generator runs natively, and the libraries' versions are theirs.
bash scripts/setup.sh

missing=()
for p in emscripten dpkg-dev ninja-build cmake fontconfig fonts-bebas-neue fonts-play fonts-dejavu-core; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten needs its JavaScript modules (acorn) on node's path.
export NODE_PATH=/usr/share/nodejs

# Source package and version of each library, as the desktop build has them installed.
library_packages=(libsdl2-dev freetype:libfreetype-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev)
versions=()
for entry in "${library_packages[@]}"; do
  binary=${entry#*:}
  versions+=("$(dpkg-query -W -f='${source:Package}:${source:Version}' "$binary")")
done

cache=${QUORVANE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane-web}
key=$( (printf '%s\n' "${versions[@]}"; emcc --version | sed -n 1p; cat scripts/web_libs.sh scripts/emcc_compile.sh; cat scripts/web_check_answers/*.cmake 2>/dev/null || true) | sha256sum | cut -c1-16)
prefix=$cache/sdl2-$key

if [ ! -f "$prefix/.complete" ]; then
  # apt-get source needs a deb-src entry for the release the packages come from.
  if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n' \
      http://deb.debian.org/debian "$codename $codename-updates" \
      http://deb.debian.org/debian-security "$codename-security" |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/quorvane-deb-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  rm -rf "$prefix.partial"
  mkdir -p "$cache"
  bash scripts/web_libs.sh "$prefix.partial" "${versions[@]}"
  rm -rf "$prefix"
  mv "$prefix.partial" "$prefix"
  touch "$prefix/.complete"
fi
[ "${1:-}" = "--libraries" ] && exit 0

# The assets are drawn by the native generator, into the desktop build's folder.
QUORVANE_BUILD_TARGET=quorvane_assets bash scripts/build.sh build

emcmake cmake -S . -B build-web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVANE_WEB_PREFIX="$prefix" -DQUORVANE_ASSET_DIR="$root/build/assets" \
  -DQUORVANE_WEB_OUTPUT="$root/build-web" >/dev/null
cmake --build build-web-cmake -j "$(nproc)"

# The service worker keeps every file of the build for offline play: its list is the files now in
# build-web/, its cache's version a hash of their contents, so a new build is a new cache.
files=$(cd build-web && find . -type f ! -name sw.js -printf '%P\n' | LC_ALL=C sort)
version=$(cd build-web && printf '%s\n' "$files" | xargs -d '\n' sha256sum | sha256sum | cut -c1-16)
list=$(printf '%s\n' "$files" | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[$list]|" platform/web/sw.js > build-web/sw.js
echo "build-web/ is ready: serve it over http, e.g. python3 -m http.server -d build-web 8000"
