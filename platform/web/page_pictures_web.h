#pragma once
// Pictures the page had the browser decode: the title menu's picture is fetched and decoded by
// the browser off the main thread while the program compiles and starts (index.html), instead of
// by SDL_image on the main thread before the first frame.
#include <string>

struct SDL_Surface;

namespace quorvane::platform {

// The browser's pixels of the picture at path (an asset's full path), taken once: a surface the
// caller frees, or null when the page has none for it (another picture, a browser that cannot
// decode it, or one already taken) or when any of its pixels is not opaque, where the page's
// canvas (which keeps colours premultiplied by their alpha) may have changed it. Then SDL_image
// reads the file, which is in the file system either way.
SDL_Surface* takePageDecodedPicture(const std::string& path);

}  // namespace quorvane::platform
