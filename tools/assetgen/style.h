#pragma once
// The house look of the interface, shared by panels, frames and buttons: dark-blue glass with
// chamfered corners, cyan edges with a soft glow, and labels in the display face.
#include <functional>
#include <string>

#include "tools/assetgen/assetgen.h"

namespace quorvane::assetgen {

using PathFn = std::function<void(cairo_t*)>;

// A rectangle whose top-left and bottom-right corners are cut by `cut`, the other two by `small`.
void chamferPath(cairo_t* cr, double x, double y, double w, double h, double cut, double small);
void roundedPath(cairo_t* cr, double x, double y, double w, double h, double radius);

// Strokes (or, with width 0, fills) the path into a scratch layer, blurs it and adds it to the
// target: a soft light that spreads `radius` units around the shape.
void glow(cairo_t* cr, const PathFn& path, Rgb color, double width, double radius, double alpha);

struct PanelLook {
  Rgb accent = palette::kCyan;
  double fillAlpha = 0.80;  // the glass
  double edgeAlpha = 0.80;  // the cyan rim
  double glowAlpha = 0.45;
  double cut = 18;  // chamfer of the top-left and bottom-right corners
  double small = 4;
  bool cornerMarks = true;  // bright strokes along the chamfers
  bool scanlines = true;    // faint horizontal lines in the glass
  Rgb top = {0.055, 0.14, 0.24};
  Rgb bottom = {0.02, 0.06, 0.12};
};
void drawGlassPanel(cairo_t* cr, double x, double y, double w, double h, const PanelLook& look = {});

// A recessed well inside a panel (behind sliders, text fields, sockets).
void drawWell(cairo_t* cr, double x, double y, double w, double h, double radius);

// A thin divider with a bright centre fading out to both ends.
void drawDivider(cairo_t* cr, double x, double y, double w, Rgb color, double alpha);

// Small cyan corner brackets around a rectangle (targeting frames and viewports).
void drawBrackets(cairo_t* cr, double x, double y, double w, double h, double len, Rgb color, double alpha,
                  double width);

// Dims the whole target with a vertical gradient (popup backdrops and frames over pictures).
void drawScrim(cairo_t* cr, double w, double h, double topAlpha, double bottomAlpha);

// Text in a font family found through fontconfig. Returns the advance width.
enum class Align { Left, Centre, Right };
double textWidth(cairo_t* cr, const std::string& text, const std::string& family, double size, double spacing = 0);
void textPath(cairo_t* cr, const std::string& text, const std::string& family, double size, double x, double baseline,
              Align align, double spacing = 0);

inline const std::string kDisplayFont = "Bebas Neue";
inline const std::string kDisplayBold = "Bebas Neue Bold";
inline const std::string kBodyFont = "Play";

}  // namespace quorvane::assetgen
