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
  # The compilers by their full paths: CMake keeps a compiler given by name as its full path, takes
  # the name given again for a new compiler, and then empties the cache, the sanitizers' option with it.
  QUORVANE_BUILD_TARGET=quorvane_tests bash scripts/build.sh "$dir" \
    -DCMAKE_C_COMPILER="$(command -v clang)" -DCMAKE_CXX_COMPILER="$(command -v clang++)" \
    -DQUORVANE_SANITIZE=ON -DQUORVANE_BENCHMARKS=OFF -DQUORVANE_ASSETS_FROM="$PWD/build/assets"
  if ! grep -qx 'QUORVANE_SANITIZE:BOOL=ON' "$dir/CMakeCache.txt"; then
    echo "$dir is not configured with QUORVANE_SANITIZE=ON: remove the folder and run again" >&2
    exit 1
  fi
else
  bash scripts/setup.sh
  dir=build
  bash scripts/build.sh "$dir"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Twice as many tests as cores: a test spends part of its time starting up and waiting on the
# system (its process, its save files), so two a core keep the cores busy.
status=0
ctest --test-dir "$dir" --output-on-failure -j "$(($(nproc) * 2))" --timeout 300 || status=$?
# CTest runs a suite a process, so a case that skipped itself (GTEST_SKIP: for example under root,
# whom permissions do not bind) passes with its suite: name each one here, as CTest would name a
# skipped test.
grep -ho '^\[  SKIPPED \] [^ ]* ([0-9]* ms)$' "$dir/Testing/Temporary/LastTest.log" 2>/dev/null |
  sed 's/^\[  SKIPPED \] \([^ ]*\) .*/skipped: \1/' | sort -u || true
exit "$status"
