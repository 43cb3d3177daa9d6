#!/usr/bin/env bash
# Configures and builds the game, its assets, tests and tools.
# Usage: scripts/build.sh [build-dir] [extra cmake arguments...]
# QUORVANE_BUILD_TARGET=name builds that target (and what it needs) instead of everything.
set -euo pipefail
cd "$(dirname "$0")/.."
# Ninja, where installed, for a new build folder (an existing one keeps the generator it was made with).
command -v ninja >/dev/null && export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)" ${QUORVANE_BUILD_TARGET:+--target "$QUORVANE_BUILD_TARGET"}
