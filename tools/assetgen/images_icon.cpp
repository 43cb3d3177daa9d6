// The application icon: a ringed ocean world in deep space on a rounded tile with a cyan rim,
// painted once large and scaled down to each size the desktop's icon theme asks for. The browser
// build's home-screen icons are the same tile at Android's sizes, and the same scene filling the
// whole square (the phone cuts its own shape) with the planet and rings inside the middle 80%.
#include <algorithm>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/space.h"
#include "tools/assetgen/style.h"

namespace quorvane::assetgen {

namespace {

constexpr int kMasterSize = 512;
// The tile leaves a margin inside the icon's square, as desktop icons do.
constexpr double kTileInset = 0.05;
constexpr double kTileRadius = 0.2;

void tilePath(cairo_t* cr, double size) {
  const double inset = size * kTileInset;
  roundedPath(cr, inset, inset, size - 2 * inset, size - 2 * inset, size * kTileRadius);
}

// A phone's launcher may cut a full-square icon to a circle 80% of its width across: the rings'
// outer edge (1.72 radii) stays inside it.
constexpr double kFullSquarePlanetRadius = 112;
constexpr double kFullSquarePlanetY = 260;

// Space and the planet at the master size, not yet cut to the tile.
Surface paintScene(double planetRadius = 140, double planetY = 262) {
  Picture pic(kMasterSize, kMasterSize);
  paintSpace(pic, {.seed = 91,
                   .nebulaA = {0.08, 0.40, 0.50},
                   .nebulaB = {0.22, 0.16, 0.50},
                   .nebulaStrength = 0.9,
                   .nebulaScale = 1.4,
                   .dimStars = 420,
                   .brightStars = 5});
  paintPlanet(
      pic, {.seed = 92,
            .cx = 256,
            .cy = planetY,
            .radius = planetRadius,
            .spin = 0.6,
            .tilt = 0.3,
            .surface = oceanSurface,
            .clouds = thinClouds,
            .atmosphere = {0.35, 0.90, 0.95},
            .atmosphereStrength = 1.1,
            .haloWidth = 0.07,
            .rings = {
                .inner = 1.3, .outer = 1.72, .flatten = 0.26, .roll = -0.38, .color = palette::kCyan, .opacity = 0.9}});
  return pictureToSurface(pic, 93);
}

void drawIcon(const std::string& path, int size) {
  const Surface scene = paintScene();
  Surface s = newSurface(size, size);
  {
    Context cr = newContext(s);
    const double scale = static_cast<double>(size) / kMasterSize;
    cairo_save(cr.get());
    tilePath(cr.get(), size);
    cairo_clip(cr.get());
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), scene.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
    cairo_paint(cr.get());
    cairo_restore(cr.get());
    // The rim stays at least a pixel wide, so it reads at the smallest sizes too.
    const double rim = std::max(1.0, size / 64.0);
    if (size >= 48)
      glow(
          cr.get(), [size](cairo_t* c) { tilePath(c, size); }, palette::kCyan, rim, rim * 2, 0.6);
    tilePath(cr.get(), size);
    setColor(cr.get(), palette::kCyan, 0.95);
    cairo_set_line_width(cr.get(), rim);
    cairo_stroke(cr.get());
  }
  writePng(s, path);
}

// The scene over the whole square, opaque to every corner.
void drawFullSquareIcon(const std::string& path, int size) {
  const Surface scene = paintScene(kFullSquarePlanetRadius, kFullSquarePlanetY);
  Surface s = newSurface(size, size);
  {
    Context cr = newContext(s);
    const double scale = static_cast<double>(size) / kMasterSize;
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), scene.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
    // The edge pixels sample the scene's own edge, not the nothing beyond it: opaque to the rim.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_paint(cr.get());
  }
  writePng(s, path);
}

}  // namespace

std::vector<Asset> iconAssets() {
  std::vector<Asset> assets;
  for (int size : kIconSizes)
    assets.push_back({"icon_" + std::to_string(size) + ".png", 2, [size](const std::string& p) { drawIcon(p, size); }});
  for (int size : kWebTileIconSizes)
    assets.push_back(
        {"web_icon_" + std::to_string(size) + ".png", 2, [size](const std::string& p) { drawIcon(p, size); }});
  for (int size : kWebMaskableIconSizes)
    assets.push_back({"web_icon_maskable_" + std::to_string(size) + ".png", 2,
                      [size](const std::string& p) { drawFullSquareIcon(p, size); }});
  assets.push_back({"web_icon_apple_180.png", 2, [](const std::string& p) { drawFullSquareIcon(p, 180); }});
  return assets;
}

}  // namespace quorvane::assetgen
