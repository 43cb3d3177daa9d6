// Textures made of surfaces in strips of rows (platform/texture_upload.h): the same texture SDL's
// SDL_CreateTextureFromSurface makes, the pixels sent by SDL_UpdateTexture a strip at a time.
#include "platform/texture_upload.h"

#include <SDL.h>

#include <algorithm>
#include <span>

namespace quorvane::platform::backend {

namespace {

// The format SDL_CreateTextureFromSurface gives a texture of a surface without a palette or a
// colour key: the surface's own where the renderer has it, else the renderer's first plain format
// with alpha as the surface has it or not.
Uint32 textureFormat(SDL_Renderer* renderer, const SDL_PixelFormat& surface) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.num_texture_formats == 0) return SDL_PIXELFORMAT_UNKNOWN;
  const std::span<const Uint32> formats(info.texture_formats, info.num_texture_formats);
  if (std::find(formats.begin(), formats.end(), surface.format) != formats.end()) return surface.format;
  const bool alpha = surface.Amask != 0;
  for (Uint32 format : formats) {
    if (!SDL_ISPIXELFORMAT_FOURCC(format) && SDL_ISPIXELFORMAT_ALPHA(format) == alpha) return format;
  }
  return formats[0];
}

bool uploadInStrips(SDL_Texture* texture, const SDL_Surface& pixels, std::size_t stripBytes) {
  const std::size_t rowBytes = static_cast<std::size_t>(pixels.w) * pixels.format->BytesPerPixel;
  const int rows = static_cast<int>(std::clamp<std::size_t>(stripBytes / rowBytes, 1, pixels.h));
  for (int y = 0; y < pixels.h; y += rows) {
    const SDL_Rect strip{0, y, pixels.w, std::min(rows, pixels.h - y)};
    if (SDL_UpdateTexture(texture, &strip, static_cast<const Uint8*>(pixels.pixels) + y * pixels.pitch, pixels.pitch) !=
        0)
      return false;
  }
  return true;
}

// What SDL_CreateTextureFromSurface carries over from the surface besides its pixels.
void copyLook(SDL_Surface* surface, SDL_Texture* texture) {
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetSurfaceColorMod(surface, &r, &g, &b);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_GetSurfaceAlphaMod(surface, &a);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(surface, &blend);
  SDL_SetTextureBlendMode(texture, blend);
}

}  // namespace

SDL_Texture* createTexture(SDL_Renderer* renderer, SDL_Surface* surface, std::size_t stripBytes) {
  if (!renderer || !surface) return nullptr;
  // Paletted, colour-keyed and run-length encoded surfaces SDL turns into a texture its own way;
  // the game's pictures and texts are none of them.
  if (stripBytes == 0 || surface->format->palette || SDL_HasColorKey(surface) || SDL_MUSTLOCK(surface))
    return SDL_CreateTextureFromSurface(renderer, surface);
  const Uint32 format = textureFormat(renderer, *surface->format);
  const std::size_t bytes = static_cast<std::size_t>(surface->w) * surface->h * SDL_BYTESPERPIXEL(format);
  if (bytes <= stripBytes) return SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
  if (!texture) return nullptr;
  SDL_Surface* pixels = format == surface->format->format ? surface : SDL_ConvertSurfaceFormat(surface, format, 0);
  const bool sent = pixels && uploadInStrips(texture, *pixels, stripBytes);
  if (pixels != surface) SDL_FreeSurface(pixels);
  if (!sent) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  copyLook(surface, texture);
  return texture;
}

}  // namespace quorvane::platform::backend
