#pragma once
// Textures made of surfaces, their pixels sent to the renderer a strip of rows at a time. In the
// browser every upload passes through WebGL's transfer buffer, shared memory of the page's process
// that Chromium grows to hold the upload asked for and those queued before it that the GPU process
// has not read yet, and keeps: a whole picture at once (a 1280×725 one is 3.7 MB) grew it to 8 to
// 10 MiB at the loading screen; in strips it grows only with what is queued unread, to about 4.
// Waiting for the GPU process before each strip kept it at 1 MiB, but the program then waits for
// every frame's drawing queued before it too: the market's scroll and the map's pinch took half as
// long again and more a frame, so nothing waits. Only platform/ sources include this.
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
