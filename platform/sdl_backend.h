#pragma once
// The seam between the toolkit and SDL: loading images, rasterising text, the renderer and the
// drawing of the tree. Only platform/ sources include this.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/renderer_choice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace quorvane::platform::backend {

// One image file, read once and shared by every image that shows it.
struct ImageResource {
  std::string path;  // where it was looked for
  int width = 0;     // in pixels, which are units at the images' content scale of 1
  int height = 0;
  bool ok = false;                 // false: missing or unreadable, drawn as the placeholder
  bool opaque = false;             // every pixel fully opaque: drawn without blending when not faded
  SDL_Texture* texture = nullptr;  // made on first draw
  // For the cache's trimming: the count of loads and draws at its last one, and the frame it was
  // last drawn in.
  std::uint64_t lastUse = 0;
  std::uint64_t lastDrawnFrame = 0;
};
using ImageResourcePtr = std::shared_ptr<ImageResource>;

// The resource for a file in the asset directory; never null (ok tells whether it could be read).
ImageResourcePtr loadImage(const std::string& file);
// Its texture on the current renderer, made on first use (from the file again when its pixels
// were trimmed); null without a renderer or for a placeholder.
SDL_Texture* imageTexture(ImageResource& image);
// The pixels the image cache holds, decoded and as textures, whoever holds the images. Once they
// pass this, the pictures not drawn in the last frame give theirs up, least recently used first
// (after a frame is drawn, and when a new file is read). The pictures a game in play shows (the
// station's screens, the map, the encounters) take about this much, so screens come back without
// reading their files again; at 24 MB they were read again at nearly every change of screen.
constexpr std::size_t kImageCacheBytes = 32u << 20;
std::size_t imageCacheBytes();

// A text rasterised in white at one font pixel size (drawn in colour through the texture's colour
// modulation, so a colour change costs nothing).
struct TextRaster {
  int width = 0;  // in pixels
  int height = 0;
  int fontPixels = 0;
  SDL_Texture* texture = nullptr;  // null when only measured (no renderer yet), empty or failed
  // Rasterised with a renderer: final, whether or not it gave a texture. A text that renders to
  // nothing (all line breaks) or fails to render is kept as it is, never tried again each frame.
  bool rendered = false;
};
using TextRasterPtr = std::shared_ptr<TextRaster>;

struct TextKey {
  std::string text;
  std::string font;
  int fontPixels = 0;
  int wrapPixels = 0;  // 0: lines break only at "\n"
  TextAlign align = TextAlign::Left;
  bool operator==(const TextKey&) const = default;
};
// Rasterises (or finds in the cache) a text; never null.
TextRasterPtr rasterText(const TextKey& key);
// The text's raster when the cache holds it rendered already, else null (nothing is rasterised).
TextRasterPtr cachedText(const TextKey& key);
// The texture bytes of every rasterised text the cache holds, shown or not. Once they pass this
// (or the cache holds too many texts), trimming drops every text nothing shows.
constexpr std::size_t kTextCacheBytes = 16u << 20;
std::size_t textCacheBytes();
// The text cache's own upkeep (trimCaches and clearCaches call these).
void trimTextCache();
void clearTextCache();
// The font file a family resolves to ("" when no font at all is found).
std::string fontFile(const std::string& family);

// While a text's or a circle's size keeps changing (a pinch of the galaxy map), sizes not
// rasterised yet are drawn from a raster of a near size, scaled; a size gets its own raster once it
// has been drawn this many frames in a row (a tenth of a second). Two frames were too few: sizes
// come rounded, so a slow pinch keeps one size for two frames again and again, and each of those
// rasters was a long frame on a phone (a circle of the map's range is up to a megapixel).
constexpr std::uint64_t kStandInRestFrames = 6;

// Draws a circle (centre and radii in pixels) from a cached texture of its look.
void drawCircleTexture(float centreX, float centreY, float radius, float stroke, Color fill, Color line,
                       std::uint8_t alpha);
void trimCircleCache();  // once a frame
void clearCircleCache();

// The render driver to draw with, chosen before the window is made: the window is created with
// windowFlags so the renderer can draw into it as it is. A driver index of -1 is SDL's software
// renderer (headless, asked for, or when no accelerated driver exists). Reads QUORVANE_RENDERER
// and SDL_RENDER_DRIVER (renderer_choice.h).
struct RendererChoice {
  int driverIndex = -1;
  std::uint32_t windowFlags = 0;
  RendererWish wish = RendererWish::software;  // what the player asked for
};
RendererChoice chooseRenderer(bool software);
// The renderer everything is drawn with; textures die with it. Falls back to software rendering
// when the chosen driver cannot start, or (nothing asked for) when its OpenGL is a software rasteriser.
bool openRenderer(SDL_Window* window, const RendererChoice& choice);
// The renderer's driver name ("opengl", "software", ...); "" without a renderer.
std::string rendererName();
void closeRenderer();
SDL_Renderer* renderer();
// Drops cached textures no object uses any more once the caches grow large.
void trimCaches();
// Forgets everything cached (closing the renderer or starting a test afresh).
void clearCaches();

// The letter-box: pixels per unit and where the virtual screen's top-left lands in the window.
struct LetterBox {
  float pixelsPerUnit = 1;
  float offsetX = 0, offsetY = 0;
};
LetterBox letterBoxFor(int pixelWidth, int pixelHeight);

// Draws the whole tree into the current renderer target (without presenting it).
void drawStage(const Group& stage, int pixelWidth, int pixelHeight);
// How many times drawStage has run: the frame being drawn, for caches that watch changes between
// frames.
std::uint64_t framesDrawn();

}  // namespace quorvane::platform::backend
