// Circles are drawn from small textures rasterised once per look (radius, outline and colours):
// every pixel gets its exact coverage, so edges are smooth at any density, and drawing a circle
// costs one textured quad, also on the software renderer. Radii are rounded to half pixels up to
// 100 pixels and to 2 % steps above (drawn scaled by the rest), so a circle that grows or a map
// that zooms reuses a handful of textures. While a circle's size keeps changing from frame to
// frame, sizes not rasterised yet are drawn from the nearest raster of the same colours, scaled:
// a first pinch of the galaxy map makes a few rasters rather than one a frame. A size asked for
// kStandInRestFrames in a row gets its own raster, so a circle at rest is as sharp as ever.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/sdl_backend.h"
#include "platform/timer.h"

namespace quorvane::platform::backend {

namespace {

constexpr float kExactUpTo = 100;  // pixels
constexpr float kStep = 1.02f;
constexpr float kLargestRaster = 512;  // larger circles are drawn scaled up from this
constexpr std::size_t kCacheEntries = 64;
constexpr std::uint64_t kKeepFrames = 120;
// A raster stands in for radii up to this factor from its own while the size is changing.
constexpr float kStandInRatio = 1.25f;

struct CircleKey {
  float radius;
  float stroke;
  Color fill;
  Color line;
  auto tie() const { return std::tie(radius, stroke, fill.r, fill.g, fill.b, fill.a, line.r, line.g, line.b, line.a); }
  bool operator<(const CircleKey& o) const { return tie() < o.tie(); }
  bool sameColours(const CircleKey& o) const {
    return std::tie(fill.r, fill.g, fill.b, fill.a, line.r, line.g, line.b, line.a) ==
           std::tie(o.fill.r, o.fill.g, o.fill.b, o.fill.a, o.line.r, o.line.g, o.line.b, o.line.a);
  }
};

struct CircleEntry {
  SDL_Texture* texture = nullptr;
  int size = 0;
  std::uint64_t lastUsed = 0;
};

// A size drawn by a stand-in: the frames it was first and last asked for in a row.
struct StandIn {
  std::uint64_t since = 0;
  std::uint64_t last = 0;
};

struct CircleCache {
  std::map<CircleKey, CircleEntry> entries;
  std::map<CircleKey, StandIn> standIns;  // sizes drawn by a stand-in
  std::uint64_t frame = 0;
};

CircleCache& cache() {
  static CircleCache c;
  return c;
}

float rasterRadius(float radius) {
  if (radius <= kExactUpTo) return std::max(0.5f, std::round(radius * 2) / 2);
  const float steps = std::round(std::log(radius / kExactUpTo) / std::log(kStep));
  return std::min(kLargestRaster, kExactUpTo * std::pow(kStep, steps));
}

float coverage(float edge, float distance) { return std::clamp(edge - distance + 0.5f, 0.0f, 1.0f); }

Uint32 shade(const SDL_PixelFormat* format, const CircleKey& key, float distance) {
  const float whole = coverage(key.radius, distance);
  const float inner = key.stroke > 0 ? coverage(key.radius - key.stroke, distance) : whole;
  const float fillAlpha = static_cast<float>(key.fill.a) / 255 * inner;
  const float lineAlpha = static_cast<float>(key.line.a) / 255 * (whole - inner);
  const float alpha = fillAlpha + lineAlpha;
  if (alpha <= 0) return SDL_MapRGBA(format, 0, 0, 0, 0);
  const auto mix = [&](std::uint8_t f, std::uint8_t l) {
    return static_cast<Uint8>(
        std::lround((static_cast<float>(f) * fillAlpha + static_cast<float>(l) * lineAlpha) / alpha));
  };
  return SDL_MapRGBA(format, mix(key.fill.r, key.line.r), mix(key.fill.g, key.line.g), mix(key.fill.b, key.line.b),
                     static_cast<Uint8>(std::lround(alpha * 255)));
}

// The shade of every pixel of a row from x0 to x1 (exclusive) at the row's squared height dy2.
void shadeRow(Uint32* row, int x0, int x1, float dy2, const CircleKey& key, const SDL_PixelFormat* format, float centre,
              float outsideSquared, float insideSquared, Uint32 filled) {
  for (int x = x0; x < x1; ++x) {
    const float dx = static_cast<float>(x) + 0.5f - centre;
    const float squared = dx * dx + dy2;
    row[x] = squared >= outsideSquared  ? 0u  // transparent, as the new surface already is
             : squared <= insideSquared ? filled
                                        : shade(format, key, std::sqrt(squared));
  }
}

// Only the pixels near the edge and the outline need their coverage worked out: the rest is
// fully inside the fill (its shade at the centre, written a span at a time) or fully outside
// (left transparent). A pixel a whole pixel or more from either boundary is decided by the span;
// the pixels between get the exact test.
CircleEntry rasterise(const CircleKey& key) {
  CircleEntry entry;
  entry.size = static_cast<int>(std::ceil(2 * key.radius)) + 2;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, entry.size, entry.size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return entry;
  const float centre = static_cast<float>(entry.size) / 2;
  const float outside = key.radius + 0.5f;                              // coverage 0 from here out
  const float inside = key.radius - std::max(key.stroke, 0.0f) - 0.5f;  // every coverage 1 up to here
  const float outsideSquared = outside * outside;
  const float insideSquared = inside > 0 ? inside * inside : -1;
  const Uint32 filled = shade(surface->format, key, 0);
  const auto column = [&](float offset) { return std::clamp(static_cast<int>(centre + offset), 0, entry.size); };
  for (int y = 0; y < entry.size; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    const float dy = static_cast<float>(y) + 0.5f - centre;
    const float dy2 = dy * dy;
    if (dy2 >= outsideSquared) continue;
    const float outer = std::sqrt(outsideSquared - dy2) + 1;
    const float inner = insideSquared > dy2 ? std::sqrt(insideSquared - dy2) - 1 : 0;
    const int x0 = column(-outer), x3 = column(outer) + 1;
    const int x1 = inner > 0 ? column(-inner) + 1 : x3, x2 = inner > 0 ? column(inner) - 1 : x3;
    shadeRow(row, x0, std::min(x1, x3), dy2, key, surface->format, centre, outsideSquared, insideSquared, filled);
    if (x2 > x1) std::fill(row + x1, row + x2, filled);
    shadeRow(row, std::max(x2, x1), std::min(x3, entry.size), dy2, key, surface->format, centre, outsideSquared,
             insideSquared, filled);
  }
  // Sent whole, not in strips as pictures and texts are (texture_upload.h): a circle's strips left
  // WebGL's transfer buffer as large on the map, and the first pinch's longest frame with a phone's
  // CPU read 20 to 44 ms in three runs against 20 to 28 ms in five sent whole.
  entry.texture = SDL_CreateTextureFromSurface(renderer(), surface);
  SDL_FreeSurface(surface);
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  }
  return entry;
}

// The raster of the same colours nearest in size to key, within the stand-in ratio, among those
// drawn in the frame before (a circle whose size is changing): circles shown together anew are
// drawn exactly from their first frame, whatever their sizes.
std::map<CircleKey, CircleEntry>::iterator nearestStandIn(CircleCache& c, const CircleKey& key) {
  auto best = c.entries.end();
  float bestRatio = kStandInRatio;
  for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
    if (!it->second.texture || !it->first.sameColours(key) || it->second.lastUsed + 1 != c.frame) continue;
    const float ratio = std::max(it->first.radius / key.radius, key.radius / it->first.radius);
    if (ratio <= bestRatio) {
      best = it;
      bestRatio = ratio;
    }
  }
  return best;
}

// The raster to draw key with: its own when cached; otherwise, until the size has stayed for
// kStandInRestFrames, a stand-in, and the next frame is asked for.
std::map<CircleKey, CircleEntry>::iterator rasterFor(CircleCache& c, const CircleKey& key) {
  auto found = c.entries.find(key);
  if (found != c.entries.end()) return found;
  auto asked = c.standIns.find(key);
  const bool askedBefore = asked != c.standIns.end() && asked->second.last + 1 == c.frame;
  const bool stayed = askedBefore && c.frame - asked->second.since >= kStandInRestFrames;
  if (!stayed) {
    auto standIn = nearestStandIn(c, key);
    if (standIn != c.entries.end()) {
      c.standIns[key] = {askedBefore ? asked->second.since : c.frame, c.frame};
      addTimer(0, [] {});  // frames follow until the size has its own raster
      return standIn;
    }
  }
  c.standIns.erase(key);
  return c.entries.emplace(key, rasterise(key)).first;
}

// Copies only the texels of a circle that fall inside the clip. A circle far larger than the
// screen (the galaxy map's range zoomed in) would otherwise be stretched whole, megapixels of it,
// by the software renderer before the clip throws most of it away.
void copyVisiblePart(SDL_Texture* texture, int size, const SDL_FRect& dest) {
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer(), &clip);
  if (SDL_RectEmpty(&clip)) {
    clip.x = clip.y = 0;
    SDL_GetRendererOutputSize(renderer(), &clip.w, &clip.h);
  }
  const float texel = dest.w / static_cast<float>(size);  // pixels per texel
  const auto first = [&](float edge, float origin) {
    return std::clamp(static_cast<int>(std::floor((edge - origin) / texel)), 0, size);
  };
  const auto last = [&](float edge, float origin) {
    return std::clamp(static_cast<int>(std::ceil((edge - origin) / texel)), 0, size);
  };
  const int x0 = first(static_cast<float>(clip.x), dest.x), x1 = last(static_cast<float>(clip.x + clip.w), dest.x);
  const int y0 = first(static_cast<float>(clip.y), dest.y), y1 = last(static_cast<float>(clip.y + clip.h), dest.y);
  if (x1 <= x0 || y1 <= y0) return;
  const SDL_Rect source{x0, y0, x1 - x0, y1 - y0};
  const SDL_FRect part{dest.x + static_cast<float>(x0) * texel, dest.y + static_cast<float>(y0) * texel,
                       static_cast<float>(source.w) * texel, static_cast<float>(source.h) * texel};
  SDL_RenderCopyF(renderer(), texture, &source, &part);
}

}  // namespace

void drawCircleTexture(float centreX, float centreY, float radius, float stroke, Color fill, Color line,
                       std::uint8_t alpha) {
  if (!renderer() || radius <= 0) return;
  const float r = rasterRadius(radius);
  const float scale = radius / r;
  const CircleKey key{r, std::round(std::min(stroke / scale, r) * 4) / 4, fill, line};
  CircleCache& c = cache();
  auto found = rasterFor(c, key);
  CircleEntry& entry = found->second;
  entry.lastUsed = c.frame;
  if (!entry.texture) return;
  const float half = static_cast<float>(entry.size) * (radius / found->first.radius) / 2;
  const SDL_FRect dest{centreX - half, centreY - half, 2 * half, 2 * half};
  SDL_SetTextureAlphaMod(entry.texture, alpha);
  copyVisiblePart(entry.texture, entry.size, dest);
}

void trimCircleCache() {
  CircleCache& c = cache();
  ++c.frame;
  std::erase_if(c.standIns, [&](const auto& asked) { return asked.second.last + 1 < c.frame; });
  if (c.entries.size() <= kCacheEntries) return;
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    if (c.frame - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = c.entries.erase(it);
  }
}

void clearCircleCache() {
  for (auto& [key, entry] : cache().entries) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  cache().entries.clear();
  cache().standIns.clear();
}

}  // namespace quorvane::platform::backend
