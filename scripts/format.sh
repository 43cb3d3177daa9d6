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
# clang-format reports each place that is not as it would format it ("FILE:LINE:COL: error: code
# should be clang-formatted"), twenty files a process; any other failure is reported as it is.
status=0
report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" clang-format --dry-run --Werror 2>&1) ||
  status=$?
unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [ -n "$unformatted" ]; then
  echo "Not formatted as .clang-format asks ($(clang-format --version)); run bash scripts/format.sh:" >&2
  echo "$unformatted" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "clang-format failed:" >&2
  echo "$report" >&2
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format asks"
