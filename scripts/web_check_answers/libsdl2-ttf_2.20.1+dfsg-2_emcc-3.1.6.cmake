# The configure checks' results for libsdl2-ttf 2.20.1+dfsg-2 with emscripten 3.1.6 (scripts/web_libs.sh)
set(LIBC_IS_GLIBC "" CACHE INTERNAL "")
