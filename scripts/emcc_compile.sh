#!/usr/bin/env bash
# A compiler launcher for the browser's libraries (scripts/web_libs.sh): CMake calls it as
#   emcc_compile.sh /usr/bin/emcc ARGS...
# A plain compile (-c, none of emcc's own options) runs emcc's clang with the flags emcc itself
# adds to every compile (`emcc --cflags`, given in QUORVANE_EMCC_CLANG and QUORVANE_EMCC_CFLAGS),
# which makes the same object file without emcc's Python start-up: about 0.4 s a file, and SDL
# alone compiles 155 files, many of them empty on this platform. Anything else goes to emcc.
set -euo pipefail
emcc=$1
shift
compile=false
args=()
for arg in "$@"; do
  case $arg in
    -c) compile=true ;;
    # emcc's settings and long options change what it passes on: emcc handles those calls.
    -s | -s[A-Z]* | --*) exec "$emcc" "$@" ;;
    # A warning option of emcc's own, which clang does not know.
    -Wno-warn-absolute-paths) continue ;;
  esac
  args+=("$arg")
done
$compile || exec "$emcc" "$@"
read -r -a cflags <<<"$QUORVANE_EMCC_CFLAGS"
exec "$QUORVANE_EMCC_CLANG" "${cflags[@]}" "${args[@]}"
