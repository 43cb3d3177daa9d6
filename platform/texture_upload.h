#pragma once
// Textures made of surfaces, their pixels sent to the renderer a strip of rows at a time. In the
// browser every upload passes through WebGL's transfer buffer, shared memory of the page's process
// that Chromium grows to hold the upload asked for and those queued before it that the GPU process
// has not read yet, and keeps: a whole picture at once (a 1280×725 one is 3.7 MB) grew it to 8 or
// 16 MiB. Sent in strips, each after the GPU process has read the one before, it stays at a strip's
// size. The wait is for everything queued before, a frame's drawing included, so it suits the
// pictures and texts, made at the loading screen and on a change of screen; the galaxy map's range
// circle, rasterised anew during a pinch, keeps SDL's upload at once (waiting there doubled the
// pinch's frame times). Only platform/ sources include this.
#include <cstddef>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace quorvane::platform::backend {

// The most bytes of pixels sent to the renderer in one upload: in the browser a quarter of a
// megabyte (51 rows of a 1280-pixel picture); on the desktop 0, a whole surface at once, as
// SDL_CreateTextureFromSurface sends it.
constexpr std::size_t kWebGlUploadStripBytes = 256u << 10;
#ifdef __EMSCRIPTEN__
constexpr std::size_t kUploadStripBytes = kWebGlUploadStripBytes;
#else
constexpr std::size_t kUploadStripBytes = 0;
#endif

// A static texture of the surface's pixels, as SDL_CreateTextureFromSurface makes it (the same
// format, colour and alpha modulation and blend mode), uploaded in strips of at most stripBytes
// (at least a row each; 0, or a surface that fits in one: at once, by SDL itself). Null on
// failure; the surface stays the caller's.
SDL_Texture* createTexture(SDL_Renderer* renderer, SDL_Surface* surface, std::size_t stripBytes = kUploadStripBytes);

}  // namespace quorvane::platform::backend
