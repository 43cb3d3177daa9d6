#!/usr/bin/env bash
# Builds a release, installs it into a staging folder, checks the desktop entry and the AppStream
# metainfo with their validators, and makes the Debian package.
# Usage: scripts/package.sh [build-dir] [extra cmake arguments...]
#        (default build-release; CC and CXX pick the compiler)
# Then:  sudo apt install ./build-release/quorvane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-release}
shift || true
bash scripts/setup.sh release
# Only the game and its assets: what the package holds (the screenshot tool is the plain build's).
QUORVANE_BUILD_TARGET=quorvane bash scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@"
rm -rf "$dir/stage"
cmake --install "$dir" --prefix "$dir/stage" --strip >/dev/null
desktop-file-validate "$dir"/stage/share/applications/*.desktop
appstreamcli validate --no-net "$dir"/stage/share/metainfo/*.metainfo.xml
rm -f "$dir"/quorvane_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
echo "installed size: $(du -sh "$dir/stage" | cut -f1), package: $(du -h "$dir"/quorvane_*.deb | cut -f1)"
