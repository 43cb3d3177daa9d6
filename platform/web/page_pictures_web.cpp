// The program's side of the pictures the page decoded (index.html starts them, pre.js keeps
// their pixels by path until the program asks).
#include "platform/web/page_pictures_web.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstddef>

namespace quorvane::platform {

namespace {

// Writes the decoded picture's size, or returns false when the page has none for the path.
EM_JS(int, page_picture_size, (const char* path, int* width, int* height), {
  var pixels = pageDecodedPictures[UTF8ToString(path)];
  if (!pixels) return 0;
  HEAP32[width >> 2] = pixels.width;
  HEAP32[height >> 2] = pixels.height;
  return 1;
});

// Copies the picture's pixels (four bytes each, red first, rows packed) to `to`, and lets the
// page's copy go at once: its buffer is detached (ArrayBuffer's transfer to no length), which frees
// it now rather than at a garbage collection, which may come only once the second package's buffer
// has been made, the two then held together at the page's peak.
EM_JS(void, page_picture_take, (const char* path, void* to), {
  var name = UTF8ToString(path);
  var pixels = pageDecodedPictures[name].data;
  HEAPU8.set(pixels, to);
  delete pageDecodedPictures[name];
  if (pixels.buffer.transfer) pixels.buffer.transfer(0);
});

EM_JS(void, page_picture_used, (const char* path), { pageDecodedPicturesUsed.push(UTF8ToString(path)); });

bool everyPixelOpaque(const SDL_Surface& surface) {
  const auto* bytes = static_cast<const Uint8*>(surface.pixels);
  const std::size_t size = static_cast<std::size_t>(surface.pitch) * static_cast<std::size_t>(surface.h);
  for (std::size_t alpha = 3; alpha < size; alpha += 4)
    if (bytes[alpha] != 0xff) return false;
  return true;
}

}  // namespace

SDL_Surface* takePageDecodedPicture(const std::string& path) {
  int width = 0;
  int height = 0;
  if (!page_picture_size(path.c_str(), &width, &height)) return nullptr;
  // Red, green, blue and a byte not read as alpha, as the page's pixels lie: opaque pictures are
  // drawn without alpha, as SDL_image's red-green-blue ones are. The pixels are the surface's own
  // (freed with it), not cleared first as a new surface's would be.
  void* pixels = SDL_malloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  SDL_Surface* surface =
      pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_XBGR8888)
             : nullptr;
  if (!surface) {
    SDL_free(pixels);
    return nullptr;
  }
  surface->flags &= ~SDL_PREALLOC;
  page_picture_take(path.c_str(), pixels);
  if (!everyPixelOpaque(*surface)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  page_picture_used(path.c_str());
  return surface;
}

}  // namespace quorvane::platform
