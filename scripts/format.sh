#!/usr/bin/env bash
# Formats the C++ sources with clang-format and the tree's .clang-format.
# Usage: scripts/format.sh [--check]
#   --check  changes nothing: names every file that is not formatted, and fails when there is one
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || bash scripts/setup.sh format
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.cc')
if [ "${1:-}" != "--check" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" clang-format -i
  exit 0
fi
unformatted=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$(nproc)" sh -c 'clang-format "$1" | cmp -s - "$1" || echo "$1"' sh | sort)
if [ -n "$unformatted" ]; then
  echo "Not formatted as .clang-format asks ($(clang-format --version)); run bash scripts/format.sh:" >&2
  echo "$unformatted" >&2
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format asks"
