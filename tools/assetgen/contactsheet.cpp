// The contact sheet: every image of the game, scaled into a grid of cells over a checkerboard
// (so transparency shows), each named with its file name and size.
#include <algorithm>
#include <filesystem>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/style.h"

namespace quorvane::assetgen {

namespace {

// Draws the named images into a sheet six cells wide, filled row by row in the order of the names.
// writeContactSheet() sizes the sheet, then loads and draws one image at a time; drawCell() fits
// it into the cell's box, with the checkerboard beneath and the caption below.
constexpr int kColumns = 6;
constexpr int kCellW = 330, kCellH = 260;
constexpr int kBoxW = 310, kBoxH = 210;

// The match is exact and case-sensitive; any other extension is read as PNG.
Surface load(const std::filesystem::path& path) {
  return path.extension() == ".jpg" ? readJpeg(path.string()) : readPng(path.string());
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // The last squares of a row or column can overhang the image's area; the clip trims them.
  cairo_clip(cr);
  const double sq = 10;
  for (int j = 0; j * sq < h; ++j) {
    for (int i = 0; i * sq < w; ++i) {
      const double v = ((i + j) % 2) ? 0.42 : 0.58;
      cairo_set_source_rgb(cr, v, v, v);
      cairo_rectangle(cr, x + i * sq, y + j * sq, sq, sq);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void drawCell(cairo_t* cr, const Surface& image, const std::string& name, double cx, double cy) {
  const double w = surfaceWidth(image), h = surfaceHeight(image);
  // Fits the box without distortion and at most doubles small images: 1280x768 shrinks to 310x186,
  // while 32x32 grows only to 64x64.
  const double scale = std::min({kBoxW / w, kBoxH / h, 2.0});
  const double dw = w * scale, dh = h * scale;
  const double x = cx + (kCellW - dw) / 2, y = cy + 8 + (kBoxH - dh) / 2;
  checkerboard(cr, x, y, dw, dh);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image.get(), 0, 0);
  // The filter belongs to the source pattern, so it has to follow the call that sets the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0.85, 0.95, 0.95);
  const std::string caption =
      name + "  " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
  cairo_new_path(cr);
  textPath(cr, caption, kBodyFont, 13, cx + kCellW / 2.0, cy + kCellH - 18, Align::Centre);
  cairo_fill(cr);
}

}  // namespace

void writeContactSheet(const std::string& assetDir, const std::vector<std::string>& names, const std::string& outPath) {
  // Rounds up so a part-filled row gets its space: 13 names give (13 + 5) / 6 = 3 rows.
  const int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
  Surface sheet = newSurface(kColumns * kCellW, rows * kCellH);
  Context cr = newContext(sheet);
  cairo_set_source_rgb(cr.get(), 0.12, 0.13, 0.15);
  cairo_paint(cr.get());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const double cx = static_cast<double>(i % kColumns) * kCellW;
    const double cy = static_cast<double>(i / kColumns) * kCellH;
    // The loaded surface is a temporary that lives until drawCell() returns, so only one image is
    // held at a time.
    drawCell(cr.get(), load(std::filesystem::path(assetDir) / names[i]), names[i], cx, cy);
  }
  cr.reset();
  writePng(sheet, outPath);
}

}  // namespace quorvane::assetgen
