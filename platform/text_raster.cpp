// Text through SDL_ttf: the game's font families found with fontconfig, fonts opened per pixel
// size, and each text rasterised once per pixel size into a texture shared by every label
// showing it.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/console.h"
#include "platform/sdl_backend.h"

namespace quorvane::platform::backend {

namespace {

// Rasterised texts nothing shows any more are dropped once the cache holds more than this.
constexpr std::size_t kTextCacheEntries = 1500;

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
};

struct TextCache {
  std::map<std::string, std::string> fontFiles;               // family -> file ("" none)
  std::map<std::string, OpenFont> fonts;                      // by file
  std::unordered_map<std::string, TextRasterPtr> rasters;     // by cacheKey
};

TextCache& cache() {
  static TextCache texts;
  return texts;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The file of an installed family; with exact, only when fontconfig's best match is that family.
std::string matchFamily(const std::string& family, bool exact) {
  if (!FcInit()) return "";
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return "";
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return "";
  std::string file;
  FcChar8* matchedFamily = nullptr;
  FcChar8* matchedFile = nullptr;
  const bool named = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch;
  if (FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch &&
      (!exact || (named && lower(reinterpret_cast<const char*>(matchedFamily)) == lower(family)))) {
    file = reinterpret_cast<const char*>(matchedFile);
  }
  FcPatternDestroy(match);
  return file;
}

std::string resolveFont(const std::string& family) {
  std::string wanted = family;
  for (const FontAlias& alias : kFontAliases) {
    if (family == alias.family) wanted = alias.installed;
  }
  const std::string installed = matchFamily(wanted, true);
  std::string file = installed;
  if (file.empty()) file = matchFamily(kFallbackFamily, true);
  if (file.empty()) file = matchFamily("sans-serif", false);
  if (file.empty()) {
    consoleError("No font found for the family (" + family + ") in rasterText, platform/text_raster");
  } else if (installed.empty()) {
    consoleError("Font family not installed (" + wanted + ") for (" + family + "), using " + file +
                 " in rasterText, platform/text_raster");
  }
  return file;
}

TTF_Font* fontAt(const std::string& family, int pixels) {
  const std::string file = fontFile(family);
  if (file.empty()) return nullptr;
  auto found = cache().fonts.find(file);
  if (found == cache().fonts.end()) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (!font) consoleError("Cannot open the font (" + file + ") in rasterText, platform/text_raster");
    cache().fonts[file] = {font, pixels};
    return font;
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

void rasterise(TextRaster& raster, const TextKey& key) {
  raster.fontPixels = key.fontPixels;
  TTF_Font* font = fontAt(key.font, key.fontPixels);
  if (!font) return;
  raster.height = TTF_FontLineSkip(font);
  if (key.text.empty()) return;
  TTF_SetFontWrappedAlign(font, wrappedAlign(key.align));
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(key.wrapPixels));
  if (!surface) return;
  raster.width = surface->w;
  raster.height = surface->h;
  if (renderer()) {
    raster.texture = SDL_CreateTextureFromSurface(renderer(), surface);
    if (raster.texture) SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(surface);
}

void destroyRaster(TextRaster& raster) {
  if (raster.texture) SDL_DestroyTexture(raster.texture);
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
  TextRasterPtr& slot = cache().rasters[id];
  const bool complete = slot && (slot->texture || key.text.empty() || !renderer());
  if (complete) return slot;
  if (slot && slot.use_count() > 1) slot = std::make_shared<TextRaster>();  // keep the measured one intact
  if (!slot) slot = std::make_shared<TextRaster>();
  destroyRaster(*slot);
  rasterise(*slot, key);
  return slot;
}

void trimTextCache() {
  if (cache().rasters.size() <= kTextCacheEntries) return;
  auto& rasters = cache().rasters;
  for (auto it = rasters.begin(); it != rasters.end();) {
    if (it->second.use_count() > 1) {
      ++it;
      continue;
    }
    destroyRaster(*it->second);
    it = rasters.erase(it);
  }
}

void clearTextCache() {
  for (auto& [id, raster] : cache().rasters) destroyRaster(*raster);
  cache().rasters.clear();
  for (auto& [file, open] : cache().fonts) {
    if (open.font) TTF_CloseFont(open.font);
  }
  cache().fonts.clear();
}

}  // namespace quorvane::platform::backend
