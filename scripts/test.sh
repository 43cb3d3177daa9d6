#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
# Usage: scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  bash scripts/setup.sh clang
  dir=build-sanitize
  # The assets are the plain build's: the same bytes a sanitized generator would draw, a minute sooner.
  QUORVANE_BUILD_TARGET=quorvane_assets bash scripts/build.sh build
  # Set before building: the build lists the tests by running the sanitized test program.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
  # Only what the suite runs, the test program and the game it starts: the tools are compiled,
  # warnings as errors, by the plain build. Compiled by Clang, whose sanitizers compile the test
  # program in two thirds of GCC's time and run the suite a fifth faster (GCC builds the plain
  # suite, so both compilers see every file).
  QUORVANE_BUILD_TARGET=quorvane_tests bash scripts/build.sh "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQUORVANE_SANITIZE=ON -DQUORVANE_BENCHMARKS=OFF -DQUORVANE_ASSETS_FROM="$PWD/build/assets"
else
  bash scripts/setup.sh
  dir=build
  bash scripts/build.sh "$dir"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Twice as many cases as cores: a case spends part of its time starting up and waiting on the
# system (a process of its own, its save files), so two a core keep the cores busy.
ctest --test-dir "$dir" --output-on-failure -j "$(($(nproc) * 2))" --timeout 300
