// Text through SDL_ttf: the game's font families found as files (platform/font_files.h), fonts
// opened per pixel size, and each text rasterised once per pixel size into a texture shared by every label
// showing it.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/console.h"
#include "platform/font_files.h"
#include "platform/sdl_backend.h"
#include "platform/texture_upload.h"

namespace quorvane::platform::backend {

namespace {

// Rasterised texts nothing shows any more are dropped once the cache holds more than this many,
// or their textures more than kTextCacheBytes: a long game shows tens of thousands of different
// texts (every credits line, price and mission text), and a wrapped paragraph's texture alone is
// a megabyte or more, so a count by itself let the cache grow to gigabytes.
constexpr std::size_t kTextCacheEntries = 1500;

// The longest text rasterised, in bytes. SDL_ttf's line wrapping costs the square of the length
// (a 100 KB text takes seconds); the game's longest texts are a few hundred characters, and texts
// read from a save are held far below this, so only a runaway text is cut.
constexpr std::size_t kMaxRasterBytes = 4096;

// The game's display fonts stand in for free fonts of the same character: "Nakki LDR" is a tall
// condensed display face, "Tektrron" a squared technical one. Every family falls back to
// DejaVu Sans, then to whatever sans font the system has.
struct FontAlias {
  const char* family;
  const char* installed;
};
constexpr FontAlias kFontAliases[] = {
    {"Nakki LDR", "Bebas Neue"},
    {"Tektrron", "Play"},
};
constexpr const char* kFallbackFamily = "DejaVu Sans";

// One font per file, set to the pixel size last asked for: each open size would hold a face and a
// glyph cache of its own, megabytes at the sizes of a high-density window. Texts are rasterised
// once per size into textures, so changing sizes costs little.
struct OpenFont {
  TTF_Font* font = nullptr;
  int pixels = 0;
  std::vector<char> file;  // the font's file, where it is opened from memory (the browser)
};

struct CachedRaster {
  TextRasterPtr raster;
  std::uint64_t lastUse = 0;
};

struct TextCache {
  std::map<std::string, std::string> fontFiles;           // family -> file ("" none)
  std::map<std::string, OpenFont> fonts;                  // by file
  std::unordered_map<std::string, CachedRaster> rasters;  // by cacheKey
  std::size_t textureBytes = 0;                           // of the rasters' textures
  std::uint64_t uses = 0;                                 // rasterText calls so far
  // Trimming starts above these; after a trim they stand a quarter of the limits above what the
  // shown texts keep, so a screen whose own texts pass the limits is not trimmed at every text.
  std::size_t trimAtBytes = kTextCacheBytes;
  std::size_t trimAtEntries = kTextCacheEntries;
};

TextCache& cache() {
  static TextCache texts;
  return texts;
}

std::string resolveFont(const std::string& family) {
  std::string wanted = family;
  for (const FontAlias& alias : kFontAliases) {
    if (family == alias.family) wanted = alias.installed;
  }
  const std::string installed = findFontFile(wanted, true);
  std::string file = installed;
  if (file.empty()) file = findFontFile(kFallbackFamily, true);
  if (file.empty()) file = findFontFile("sans-serif", false);
  if (file.empty()) {
    consoleError("No font found for the family (" + family + ") in rasterText, platform/text_raster");
  } else if (installed.empty()) {
    consoleError("Font family not installed (" + wanted + ") for (" + family + "), using " + file +
                 " in rasterText, platform/text_raster");
  }
  return file;
}

// In the browser the file system is the page's memory, and each of FreeType's many small reads
// of a file crossed into JavaScript: opening the fonts took about 100 ms before the first frame
// with a phone's CPU. There the file is read whole once and the font opened from that copy, which
// lives as long as the font. On the desktop the font reads its file.
TTF_Font* openFont(const std::string& file, int pixels, std::vector<char>& bytes) {
#ifdef __EMSCRIPTEN__
  std::size_t size = 0;
  void* read = SDL_LoadFile(file.c_str(), &size);
  if (!read) return nullptr;
  bytes.assign(static_cast<const char*>(read), static_cast<const char*>(read) + size);
  SDL_free(read);
  return TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixels);
#else
  (void)bytes;
  return TTF_OpenFont(file.c_str(), pixels);
#endif
}

TTF_Font* fontAt(const std::string& family, int pixels) {
  const std::string file = fontFile(family);
  if (file.empty()) return nullptr;
  auto found = cache().fonts.find(file);
  if (found == cache().fonts.end()) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    OpenFont& open = cache().fonts[file];
    open.font = openFont(file, pixels, open.file);
    open.pixels = pixels;
    if (!open.font) consoleError("Cannot open the font (" + file + ") in rasterText, platform/text_raster");
    return open.font;
  }
  OpenFont& open = found->second;
  if (open.font && open.pixels != pixels && TTF_SetFontSize(open.font, pixels) == 0) open.pixels = pixels;
  return open.pixels == pixels ? open.font : nullptr;
}

int wrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_LEFT;
  }
}

std::string cacheKey(const TextKey& key) {
  return key.font + '\x1f' + std::to_string(key.fontPixels) + '\x1f' + std::to_string(key.wrapPixels) + '\x1f' +
         std::to_string(static_cast<int>(key.align)) + '\x1f' + key.text;
}

// The text cut to kMaxRasterBytes, at a character boundary, with an "ERROR: " line when it is cut.
std::string cappedText(const std::string& text) {
  if (text.size() <= kMaxRasterBytes) return text;
  std::size_t end = kMaxRasterBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // inside a UTF-8 sequence
  consoleError("Text too long to rasterise (" + std::to_string(text.size()) + " bytes), cut to " + std::to_string(end) +
               " bytes in rasterText, platform/text_raster");
  return text.substr(0, end);
}

std::size_t textureBytes(const TextRaster& raster) {
  return 4u * static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height);
}

void rasterise(TextRaster& raster, const TextKey& key) {
  raster.fontPixels = key.fontPixels;
  raster.rendered = renderer() != nullptr;  // whatever comes of it below
  TTF_Font* font = fontAt(key.font, key.fontPixels);
  if (!font) return;
  raster.height = TTF_FontLineSkip(font);
  if (key.text.empty()) return;
  TTF_SetFontWrappedAlign(font, wrappedAlign(key.align));
  const std::string text = cappedText(key.text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(key.wrapPixels));
  if (!surface) return;
  raster.width = surface->w;
  raster.height = surface->h;
  if (renderer()) {
    raster.texture = createTexture(renderer(), surface);
    if (raster.texture) {
      SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
      cache().textureBytes += textureBytes(raster);
    }
  }
  SDL_FreeSurface(surface);
}

void destroyRaster(TextRaster& raster) {
  if (raster.texture) {
    cache().textureBytes -= textureBytes(raster);
    SDL_DestroyTexture(raster.texture);
  }
  raster.texture = nullptr;
}

}  // namespace

std::string fontFile(const std::string& family) {
  auto found = cache().fontFiles.find(family);
  if (found != cache().fontFiles.end()) return found->second;
  return cache().fontFiles[family] = resolveFont(family);
}

TextRasterPtr rasterText(const TextKey& key) {
  const std::string id = cacheKey(key);
  // A new text trims the cache first: texts are also measured and rasterised on frames that are
  // never drawn (a minimised window, a headless game), where the draw's own trimming never runs.
  if (!cache().rasters.contains(id)) trimTextCache();
  CachedRaster& entry = cache().rasters[id];
  entry.lastUse = ++cache().uses;
  TextRasterPtr& slot = entry.raster;
  const bool complete = slot && (slot->rendered || !renderer());
  if (complete) return slot;
  if (slot && slot.use_count() > 1) slot = std::make_shared<TextRaster>();  // keep the measured one intact
  if (!slot) slot = std::make_shared<TextRaster>();
  destroyRaster(*slot);
  rasterise(*slot, key);
  return slot;
}

TextRasterPtr cachedText(const TextKey& key) {
  auto found = cache().rasters.find(cacheKey(key));
  if (found == cache().rasters.end() || !found->second.raster || !found->second.raster->rendered) return nullptr;
  found->second.lastUse = ++cache().uses;
  return found->second.raster;
}

std::size_t textCacheBytes() { return cache().textureBytes; }

// Drops the texts nothing shows, least recently used first, to three quarters of the limits.
void trimTextCache() {
  TextCache& c = cache();
  if (c.rasters.size() <= c.trimAtEntries && c.textureBytes <= c.trimAtBytes) return;
  std::vector<std::pair<std::uint64_t, std::string>> unshown;
  for (const auto& [id, entry] : c.rasters)
    if (entry.raster.use_count() == 1) unshown.emplace_back(entry.lastUse, id);
  std::sort(unshown.begin(), unshown.end());
  for (const auto& [lastUse, id] : unshown) {
    if (c.rasters.size() <= kTextCacheEntries * 3 / 4 && c.textureBytes <= kTextCacheBytes * 3 / 4) break;
    auto found = c.rasters.find(id);
    destroyRaster(*found->second.raster);
    c.rasters.erase(found);
  }
  c.trimAtBytes = std::max(kTextCacheBytes, c.textureBytes + kTextCacheBytes / 4);
  c.trimAtEntries = std::max(kTextCacheEntries, c.rasters.size() + kTextCacheEntries / 4);
}

void clearTextCache() {
  for (auto& [id, entry] : cache().rasters) destroyRaster(*entry.raster);
  cache().rasters.clear();
  cache().textureBytes = 0;
  cache().trimAtBytes = kTextCacheBytes;
  cache().trimAtEntries = kTextCacheEntries;
  for (auto& [file, open] : cache().fonts) {
    if (open.font) TTF_CloseFont(open.font);
  }
  cache().fonts.clear();
}

}  // namespace quorvane::platform::backend
