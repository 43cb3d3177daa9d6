// The ships, seen from above with their noses to the left, and the old trader's portrait.
//
// Three factions read at a glance: the pirate raider is jagged, black and red; the police cutter
// sleek, white and blue; the trader a bulky freighter of coloured containers. Each comes in four
// shield states: a bright bubble, a weaker one, a flickering remnant, and none.
#include <algorithm>

#include "tools/assetgen/style.h"

namespace quorvane::assetgen {

namespace {

// Builds the list of ship pictures and one portrait, each as a file name with a function that
// draws it when called with a path. Ship code works in free coordinates around (0, 0) with the
// nose at negative x; drawFitted records that drawing, measures it and scales it onto the canvas,
// and saveShip lays the shield over it. Hull pieces follow one pattern: build a path, then let
// hullFill shade, plate and outline it, with later pieces covering earlier ones. The portrait
// instead uses fixed positions on a 280 by 280 canvas and gets a pass over its raw pixels. Random
// detail comes from seeds fixed by geometry or by list position, so a rerun repeats the same
// choices.
constexpr int kShipW = 400, kShipH = 260;
constexpr int kPlayerW = 300, kPlayerH = 200;

struct Pt {
  double x, y;
};

// Traces the outline given for the upper half (y <= 0) and its mirror image below.
void mirroredPath(cairo_t* cr, const std::vector<Pt>& upper) {
  // Dropping the current point makes the first cairo_line_to act as a move. Without it the outline
  // would be joined by a line to whatever subpath came before.
  cairo_new_sub_path(cr);
  for (const Pt& p : upper) cairo_line_to(cr, p.x, p.y);
  for (auto it = upper.rbegin(); it != upper.rend(); ++it) cairo_line_to(cr, it->x, -it->y);
  cairo_close_path(cr);
}

// Only adds to the current path, so several calls can be collected and handed to one hullFill as a
// single piece.
void polyPath(cairo_t* cr, const std::vector<Pt>& pts) {
  cairo_new_sub_path(cr);
  for (const Pt& p : pts) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

// Seams and plates inside a hull piece, laid out from the piece's own bounds so every piece
// gets its own pattern.
void plating(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb color) {
  // Equal bounds give equal patterns, and moving or resizing a piece changes its pattern. Bounds
  // of (-130, -14) to (132, 14) sum to -16302, so the seed is 16303. The absolute value comes
  // first because the sum can be negative and the cast is to an unsigned type.
  Rng rng(static_cast<std::uint64_t>(std::fabs(x0 * 131 + y0 * 17 + x1 * 7 + y1 * 3)) + 1);
  const double w = x1 - x0, h = y1 - y0;
  // Detail grows with area, and the added 2 gives even a tiny piece some plates. A box of 262 by
  // 28 gets 8 + 2 = 10 plates, and by width 11 + 1 = 12 seams below.
  for (int i = 0; i < static_cast<int>(w * h / 900) + 2; ++i) {
    const double px = x0 + rng.range(0, w), py = y0 + rng.range(0, h);
    const double pw = rng.range(8, 30), ph = rng.range(4, 14);
    setColor(cr, rng.chance(0.5) ? mix(color, {1, 1, 1}, 0.5) : color * 0.3, 0.10);
    cairo_rectangle(cr, px, py, pw, ph);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; i < static_cast<int>(w / 22) + 1; ++i) {
    const double sx = x0 + rng.range(0, w);
    setColor(cr, color * 0.2, 0.35);
    cairo_move_to(cr, sx, y0);
    cairo_line_to(cr, sx, y1);
    cairo_stroke(cr);
    // A faint light line one unit to the right of each dark seam makes it look like a groove with
    // a lit edge.
    setColor(cr, mix(color, {1, 1, 1}, 0.6), 0.12);
    cairo_move_to(cr, sx + 1, y0);
    cairo_line_to(cr, sx + 1, y1);
    cairo_stroke(cr);
  }
}

// Fills the current path as a hull piece lit from above: a gradient from a bright upper side to
// a dark underside, plates and seams, and a rim that catches the light on top.
void hullFill(cairo_t* cr, Rgb color, double halfHeight) {
  // Clipping and plating both consume the path, so a copy is kept for the rim stroke at the end.
  cairo_path_t* path = cairo_copy_path(cr);
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -halfHeight, 0, halfHeight);
  const Rgb hi = mix(color, {1, 1, 1}, 0.3), lo = color * 0.4;
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.45, color.r, color.g, color.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  // The clip belongs to the saved state, so the restore after plating removes it. Left in place,
  // it would cut off the outer half of the rim stroke.
  cairo_save(cr);
  cairo_clip(cr);
  plating(cr, x0, y0, x1, y1, color);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
  // Unlike the body gradient, this one spans the bounds of the whole path. When a path holds an
  // upper and a lower part, the upper part's rim therefore stays in the light end and the lower
  // part's in the dark end.
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(rim, 0.5, color.r * 0.5, color.g * 0.5, color.b * 0.5, 0.8);
  cairo_pattern_add_color_stop_rgba(rim, 1, 0, 0, 0, 0.9);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
}

// A glowing slit: engine vents, weapon ports, window rows.
void slit(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb color, double width) {
  const PathFn line = [=](cairo_t* c) {
    cairo_move_to(c, x0, y0);
    cairo_line_to(c, x1, y1);
  };
  // Open lines such as this one pass a positive fourth argument to glow, while the closed shapes
  // in flames and lamps pass 0.
  glow(cr, line, color, width * 2, width * 1.5, 0.9);
  cairo_save(cr);
  line(cr);
  setColor(cr, mix(color, {1, 1, 1}, 0.5), 1);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Callers give lines for the upper half only, and each is repeated with y negated: (20, -20) to
// (90, -80) also yields (20, 20) to (90, 80). A line ending at y = 0 meets its mirror image and
// crosses the whole hull. One stroke covers them all, so crossings do not get darker.
void panelLines(cairo_t* cr, const std::vector<std::pair<Pt, Pt>>& lines, double alpha) {
  cairo_save(cr);
  setColor(cr, {0, 0, 0}, alpha);
  cairo_set_line_width(cr, 1.0);
  for (const auto& [a, b] : lines) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_move_to(cr, a.x, -a.y);
    cairo_line_to(cr, b.x, -b.y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A canopy: dark glass with a bright reflection streak.
void canopy(cairo_t* cr, double x, double y, double rx, double ry, Rgb tint) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - rx * 0.3, y - ry * 0.4, 0, x, y, rx);
  cairo_pattern_add_color_stop_rgb(p, 0, mix(tint, {1, 1, 1}, 0.7).r, mix(tint, {1, 1, 1}, 0.7).g,
                                   mix(tint, {1, 1, 1}, 0.7).b);
  cairo_pattern_add_color_stop_rgb(p, 0.4, tint.r, tint.g, tint.b);
  cairo_pattern_add_color_stop_rgb(p, 1, tint.r * 0.15, tint.g * 0.15, tint.b * 0.15);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Engine flames at the tail, pointing right, with a hot core and a soft glow.
void exhaust(cairo_t* cr, double x, double y, double length, double width, Rgb color) {
  const PathFn flame = [=](cairo_t* c) {
    cairo_move_to(c, x, y - width / 2);
    cairo_curve_to(c, x + length * 0.4, y - width / 2, x + length * 0.8, y - width * 0.15, x + length, y);
    cairo_curve_to(c, x + length * 0.8, y + width * 0.15, x + length * 0.4, y + width / 2, x, y + width / 2);
    cairo_close_path(c);
  };
  glow(cr, flame, color, 0, width * 0.6, 0.9);
  cairo_save(cr);
  flame(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + length, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.3, color.r, color.g, color.b, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// The core has radius 2 inside a glow shape of radius 3, so colour shows around a nearly white
// centre.
void runningLight(cairo_t* cr, double x, double y, Rgb color) {
  glow(
      cr, [=](cairo_t* c) { cairo_arc(c, x, y, 3, 0, 2 * kPi); }, color, 0, 5, 1.0);
  cairo_save(cr);
  cairo_arc(cr, x, y, 2, 0, 2 * kPi);
  setColor(cr, mix(color, {1, 1, 1}, 0.6), 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// The three factions and the player's ship, drawn around (0, 0).

void drawPirate(cairo_t* cr) {
  const Rgb black{0.13, 0.11, 0.12}, red{0.72, 0.09, 0.07};
  for (double y : {-1.0, 1.0}) exhaust(cr, 150, 34 * y, 70, 18, {1.0, 0.35, 0.1});
  exhaust(cr, 158, 0, 80, 22, {1.0, 0.4, 0.12});
  // Swept, notched wings with forward-pointing blades.
  const std::vector<Pt> wing = {{-20, -24},  {30, -58},  {60, -100}, {80, -112}, {96, -86},
                                {120, -104}, {126, -70}, {150, -44}, {120, -30}};
  cairo_save(cr);
  mirroredPath(cr, wing);
  hullFill(cr, black, 110);
  cairo_restore(cr);
  cairo_save(cr);
  // Both halves go into one path before hullFill, so plates are scattered over the bounds of the
  // pair and the clip hides those that fall in the gap between them.
  for (double s : {-1.0, 1.0})
    polyPath(cr, {{30, -58 * s}, {60, -100 * s}, {80, -112 * s}, {70, -80 * s}, {40, -56 * s}});
  hullFill(cr, red, 110);
  cairo_restore(cr);
  // The blade-shaped fuselage.
  const std::vector<Pt> body = {{-178, 0},  {-140, -10}, {-90, -18}, {-40, -30}, {40, -34},
                                {100, -30}, {150, -44},  {168, -20}, {162, 0}};
  cairo_save(cr);
  mirroredPath(cr, body);
  hullFill(cr, black * 1.4, 40);
  cairo_restore(cr);
  cairo_save(cr);
  polyPath(cr, {{-150, -4}, {-60, -16}, {40, -18}, {40, -8}, {-60, -6}});
  polyPath(cr, {{-150, 4}, {-60, 16}, {40, 18}, {40, 8}, {-60, 6}});
  hullFill(cr, red, 20);
  cairo_restore(cr);
  // An asymmetric cannon on the upper wing: the raider's mark.
  cairo_save(cr);
  // Given for negative y only and never mirrored. The barrel lies between -72 and -62, so with a
  // half height of 72 it takes only the brightest part of the hull gradient. The lamp after it
  // sits just beyond the muzzle, at the barrel's mid-height.
  polyPath(cr, {{-96, -66}, {30, -62}, {40, -70}, {-96, -72}});
  hullFill(cr, {0.3, 0.28, 0.3}, 72);
  cairo_restore(cr);
  runningLight(cr, -100, -69, {1.0, 0.3, 0.2});
  panelLines(cr, {{{-90, -10}, {100, -14}}, {{0, -30}, {10, -60}}, {{80, -40}, {110, -90}}}, 0.55);
  canopy(cr, -70, 0, 26, 8, {0.95, 0.2, 0.15});
  for (double s : {-1.0, 1.0}) {
    slit(cr, 70, 46 * s, 118, 58 * s, {1.0, 0.25, 0.1}, 2.2);
    slit(cr, 60, 30 * s, 130, 38 * s, {1.0, 0.25, 0.1}, 1.6);
    runningLight(cr, 118, 100 * s, {1.0, 0.2, 0.15});
  }
}

// Flames start at x = 150 behind nacelles that end at 152, and at 166 behind a body that ends at
// 172. Moving a hull part means moving its flame too.
void drawPolice(cairo_t* cr) {
  const Rgb white{0.86, 0.90, 0.95}, blue{0.14, 0.38, 0.88};
  for (double y : {-1.0, 1.0}) exhaust(cr, 150, 46 * y, 60, 16, {0.45, 0.7, 1.0});
  exhaust(cr, 166, 0, 66, 18, {0.55, 0.8, 1.0});
  const std::vector<Pt> wing = {{-10, -20}, {70, -88}, {118, -96}, {126, -86}, {108, -20}};
  cairo_save(cr);
  mirroredPath(cr, wing);
  hullFill(cr, white, 96);
  cairo_restore(cr);
  cairo_save(cr);
  for (double s : {-1.0, 1.0})
    polyPath(cr, {{70, -88 * s}, {118, -96 * s}, {126, -86 * s}, {112, -84 * s}, {78, -78 * s}});
  hullFill(cr, blue, 96);
  cairo_restore(cr);
  // Engine nacelles on the wings.
  cairo_save(cr);
  for (double s : {-1.0, 1.0}) {
    cairo_new_sub_path(cr);
    // Subtracting 9, half of the 18 unit height, centres each nacelle on y = -38 or 38.
    roundedPath(cr, 60, 38 * s - 9, 92, 18, 8);
  }
  hullFill(cr, {0.55, 0.6, 0.68}, 60);
  cairo_restore(cr);
  const std::vector<Pt> body = {{-182, 0}, {-160, -9}, {-110, -17}, {60, -22}, {150, -20}, {172, -10}, {172, 0}};
  cairo_save(cr);
  mirroredPath(cr, body);
  hullFill(cr, white, 24);
  cairo_restore(cr);
  // Canards and the blue hull stripe.
  cairo_save(cr);
  mirroredPath(cr, {{-112, -16}, {-92, -44}, {-72, -44}, {-74, -17}});
  hullFill(cr, blue, 44);
  cairo_restore(cr);
  cairo_save(cr);
  polyPath(cr, {{-150, -6}, {140, -12}, {140, -6}, {-150, -1}});
  polyPath(cr, {{-150, 6}, {140, 12}, {140, 6}, {-150, 1}});
  setColor(cr, blue, 1);
  cairo_fill(cr);
  cairo_restore(cr);
  panelLines(cr, {{{20, -20}, {90, -80}}, {{-40, -19}, {-40, 0}}, {{100, -20}, {100, 0}}}, 0.35);
  canopy(cr, -120, 0, 30, 9, {0.3, 0.65, 1.0});
  // The badge: a white star on a blue disc.
  cairo_save(cr);
  cairo_arc(cr, 40, 0, 9, 0, 2 * kPi);
  setColor(cr, blue, 1);
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  // Ten corners, 36 degrees apart, alternate between radius 7 and 3, which gives five points. The
  // first is at -90 degrees, (40, -7), so one tip points up on the canvas.
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 3.0 : 7.0;
    cairo_line_to(cr, 40 + r * std::cos(a), r * std::sin(a));
  }
  cairo_close_path(cr);
  setColor(cr, {1, 1, 1}, 0.95);
  cairo_fill(cr);
  cairo_restore(cr);
  for (double s : {-1.0, 1.0}) slit(cr, -60, 13 * s, 20, 15 * s, {0.55, 0.85, 1.0}, 1.4);
  // The light bar: red and blue.
  runningLight(cr, -20, -8, {1.0, 0.2, 0.2});
  runningLight(cr, -20, 8, {0.25, 0.5, 1.0});
  runningLight(cr, 122, -92, {0.3, 0.6, 1.0});
  runningLight(cr, 122, 92, {0.3, 0.6, 1.0});
}

// The cargo layout rests on shared numbers: braces and containers both repeat every 54 units, and
// the rows fill the space between spine and rails. The spine and cradle are drawn first so that
// the containers lie over them.
void drawTrader(cairo_t* cr) {
  for (double y : {-44.0, -15.0, 15.0, 44.0}) exhaust(cr, 176, y, 56, 18, {1.0, 0.75, 0.35});
  // Engine block and spine.
  cairo_save(cr);
  roundedPath(cr, 120, -66, 58, 132, 10);
  hullFill(cr, {0.46, 0.44, 0.40}, 66);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_rectangle(cr, -130, -14, 262, 28);
  hullFill(cr, {0.50, 0.48, 0.44}, 14);
  cairo_restore(cr);
  // The cargo cradle: two rails and cross braces that hold the containers.
  cairo_save(cr);
  // The offsets differ in size because y is the top edge of a rail 6 units high: the rails cover
  // -70 to -64 and 64 to 70, which is symmetric.
  for (double y : {-70.0, 64.0}) {
    cairo_rectangle(cr, -116, y, 236, 6);
    hullFill(cr, {0.42, 0.42, 0.40}, 70);
  }
  // Braces start at -110, -56, -2, 52 and 106. Containers 50 wide start at -104, -50, 4 and 58, so
  // part of each inner brace shows in the 4 unit gaps. Keep both steps equal if either changes.
  for (int i = 0; i < 5; ++i) {
    cairo_rectangle(cr, -110 + i * 54, -66, 4, 132);
    hullFill(cr, {0.36, 0.36, 0.34}, 70);
  }
  cairo_restore(cr);
  // Containers in weathered colours, two rows either side of the spine.
  const Rgb colors[] = {{0.72, 0.36, 0.16}, {0.42, 0.48, 0.52}, {0.52, 0.54, 0.24}, {0.18, 0.42, 0.44},
                        {0.76, 0.60, 0.20}, {0.56, 0.28, 0.22}, {0.36, 0.40, 0.46}, {0.70, 0.44, 0.18}};
  int k = 0;
  for (double side : {-1.0, 1.0}) {
    for (int i = 0; i < 4; ++i) {
      // Rows cover y from -62 to -16 and from 16 to 62, leaving 2 units to the spine at 14 and 2
      // to the rails at 64.
      const double x = -104 + i * 54, y = side < 0 ? -62 : 16;
      cairo_save(cr);
      cairo_rectangle(cr, x, y, 50, 46);
      // k runs from 0 to 7 over both rows, so each colour is used once. The modulo must match the
      // length of the colour array if more containers are added.
      hullFill(cr, colors[k++ % 8], 60);
      setColor(cr, {0, 0, 0}, 0.3);
      cairo_set_line_width(cr, 1);
      for (int r = 1; r < 5; ++r) {
        cairo_move_to(cr, x + r * 10, y + 3);
        cairo_line_to(cr, x + r * 10, y + 43);
      }
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
  // The crew module at the front.
  cairo_save(cr);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -128, -40);
  cairo_line_to(cr, -160, -34);
  // The control points at x = -186 only pull the curve: the front of the module actually reaches
  // about x = -179.5.
  cairo_curve_to(cr, -186, -24, -186, 24, -160, 34);
  cairo_line_to(cr, -128, 40);
  cairo_close_path(cr);
  hullFill(cr, {0.62, 0.58, 0.50}, 40);
  cairo_restore(cr);
  canopy(cr, -160, 0, 14, 20, {0.95, 0.8, 0.4});
  // Hazard stripes across the engine block.
  cairo_save(cr);
  roundedPath(cr, 120, -66, 58, 132, 10);
  cairo_clip(cr);
  // Stripes are 8 wide at a pitch of 16 and shift 30 units right on their way from y = -70 to -56.
  // The one for i = 0 runs from 126..134 down to 156..164. The range overshoots the block on both
  // sides so that slanted stripes fill its corners, and the clip trims the rest.
  for (int i = -8; i < 8; ++i) {
    cairo_move_to(cr, 126 + i * 16, -70);
    cairo_line_to(cr, 134 + i * 16, -70);
    cairo_line_to(cr, 134 + i * 16 + 30, -56);
    cairo_line_to(cr, 126 + i * 16 + 30, -56);
    cairo_close_path(cr);
  }
  setColor(cr, {0.95, 0.75, 0.15}, 0.85);
  cairo_fill(cr);
  cairo_restore(cr);
  slit(cr, 132, -30, 132, 30, {1.0, 0.75, 0.35}, 2);
  runningLight(cr, 150, -66, {1.0, 0.8, 0.3});
  runningLight(cr, 150, 66, {0.3, 1.0, 0.5});
  runningLight(cr, -140, -40, {1.0, 0.3, 0.2});
  runningLight(cr, -140, 40, {0.3, 1.0, 0.5});
}

// Our own small hauler: grey-white hull, cyan trim, two engine pods.
void drawPlayer(cairo_t* cr) {
  const Rgb hull{0.78, 0.82, 0.86}, trim = palette::kCyan;
  for (double y : {-1.0, 1.0}) exhaust(cr, 104, 44 * y, 42, 16, trim);
  cairo_save(cr);
  mirroredPath(cr, {{-40, -22}, {20, -62}, {64, -70}, {80, -44}, {70, -22}});
  hullFill(cr, hull * 0.85, 70);
  cairo_restore(cr);
  cairo_save(cr);
  for (double s : {-1.0, 1.0}) {
    cairo_new_sub_path(cr);
    roundedPath(cr, 30, 44 * s - 11, 76, 22, 10);
  }
  hullFill(cr, {0.5, 0.55, 0.6}, 56);
  cairo_restore(cr);
  cairo_save(cr);
  mirroredPath(cr, {{-128, 0}, {-112, -16}, {-70, -28}, {40, -32}, {92, -26}, {100, 0}});
  hullFill(cr, hull, 32);
  cairo_restore(cr);
  cairo_save(cr);
  polyPath(cr, {{-100, -4}, {80, -10}, {80, -6}, {-100, -1}});
  polyPath(cr, {{-100, 4}, {80, 10}, {80, 6}, {-100, 1}});
  setColor(cr, trim, 0.95);
  cairo_fill(cr);
  cairo_restore(cr);
  panelLines(cr, {{{-20, -31}, {-20, 0}}, {{40, -32}, {40, 0}}, {{20, -62}, {30, -32}}}, 0.35);
  canopy(cr, -90, 0, 20, 9, {0.4, 0.95, 0.95});
  runningLight(cr, 62, -68, trim);
  runningLight(cr, 62, 68, trim);
}

// ---------------------------------------------------------------------------------------------
// Shields: an energy bubble, full, weakened, flickering, or gone.

struct ShieldState {
  std::string name;
  double strength;  // 1 full .. 0 none
};

// The order counts, because shipAssets hands out seeds while walking this list.
const ShieldState kShieldStates[] = {
    {"shieldfull", 1.0}, {"shieldmedium", 0.62}, {"shieldlow", 0.3}, {"shieldnone", 0.0}};

// Draws flat-topped hexagons of side 14 in pairs: the second is shifted by (21, 12.12), which puts
// it edge to edge with the first, and the pair repeats every 42 by 24.25 units. Cells overrun the
// given radii, so the caller must clip. A single stroke keeps shared edges from being blended
// twice.
void hexPattern(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb color, double alpha) {
  cairo_save(cr);
  setColor(cr, color, alpha);
  cairo_set_line_width(cr, 1);
  const double s = 14, h = s * std::sqrt(3.0) / 2;
  for (double y = cy - ry; y < cy + ry; y += h * 2) {
    for (double x = cx - rx; x < cx + rx; x += s * 3) {
      for (double off : {0.0, 1.0}) {
        const double hx = x + off * s * 1.5, hy = y + off * h;
        cairo_new_sub_path(cr);
        for (int i = 0; i < 6; ++i) cairo_line_to(cr, hx + s * std::cos(i * kPi / 3), hy + s * std::sin(i * kPi / 3));
        cairo_close_path(cr);
      }
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The bubble is sized from the canvas, not from the ship, with a margin of 12 that leaves room for
// the glow. On 400 by 260 the radii are 188 and 118. A strength of zero or less draws nothing at
// all.
void shield(cairo_t* cr, double w, double h, double strength, Rgb color, std::uint64_t seed) {
  if (strength <= 0) return;
  const double cx = w / 2, cy = h / 2, rx = w / 2 - 12, ry = h / 2 - 12;
  const PathFn bubble = [=](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, cx, cy);
    cairo_scale(c, rx, ry);
    cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(c);
  };
  cairo_save(cr);
  bubble(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, rx);
  cairo_matrix_t squash;  // the gradient's circles stretched to the bubble's ellipse
  cairo_matrix_init_translate(&squash, cx, cy);
  // A pattern matrix maps drawing positions into the gradient, hence rx / ry and not its inverse.
  // At the bottom edge, 118 units below the centre, 118 * 188 / 118 gives 188, exactly the radius
  // of the last stop.
  cairo_matrix_scale(&squash, 1.0, rx / ry);
  cairo_matrix_translate(&squash, -cx, -cy);
  cairo_pattern_set_matrix(p, &squash);
  cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 0.7, color.r, color.g, color.b, 0.05 * strength);
  cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0.42 * strength);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  // Keeps the hexagons inside the bubble. The restore after them lifts the clip so the rim's glow
  // can spread outwards.
  cairo_clip(cr);
  hexPattern(cr, cx, cy, rx, ry, color, 0.10 * strength);
  cairo_restore(cr);
  // The rim: whole at full strength, broken into flickering arcs as it fails.
  Rng rng(seed);
  const int arcs = 24;
  const PathFn rim = [&](cairo_t* c) {
    // The path function runs more than once, for the glow and for the bright line, so it restarts
    // its own generator each time. With a shared generator the two would light different arcs.
    Rng r(seed);
    for (int i = 0; i < arcs; ++i) {
      // The threshold is 0.682 at strength 0.62 and 0.33 at 0.3, so the weaker shield keeps fewer
      // arcs. From 0.99 up all 24 arcs are lit at full length and no random number is drawn.
      const bool lit = strength >= 0.99 || r.uniform() < strength * 1.1;
      if (!lit) continue;
      const double a0 = i * 2 * kPi / arcs, a1 = a0 + 2 * kPi / arcs * (strength >= 0.99 ? 1.0 : r.range(0.35, 0.9));
      cairo_new_sub_path(c);
      for (double a = a0; a <= a1; a += 0.02) cairo_line_to(c, cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
  };
  // The constant part keeps a failing rim visible: strength 0.3 still gives 0.37 here and 0.65 for
  // the line drawn on top.
  glow(cr, rim, color, 4, 5, 0.9 * strength + 0.1);
  cairo_save(cr);
  rim(cr);
  setColor(cr, mix(color, {1, 1, 1}, 0.55), 0.5 + 0.5 * strength);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Sparks where the failing shield crackles.
  if (strength < 0.99) {
    for (int i = 0; i < 6; ++i) {
      const double a = rng.range(0, 2 * kPi);
      const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
      glow(
          cr, [=](cairo_t* c) { cairo_arc(c, x, y, 2.5, 0, 2 * kPi); }, color, 0, 4, 1.0);
    }
  }
}

using ShipDraw = void (*)(cairo_t*);

// Draws a ship scaled down to fit `fitW` by `fitH`, its visible extent centred on (cx, cy).
void drawFitted(cairo_t* cr, ShipDraw draw, double cx, double cy, double fitW, double fitH) {
  // A null extent makes the recording unbounded, so nothing is cut off before its size is known.
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* rc = cairo_create(recording);
  draw(rc);
  cairo_destroy(rc);
  double x, y, w, h;
  cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
  // The smaller ratio keeps the proportions, and the limit of 1 means a ship is never enlarged.
  // Ink of 400 by 250 in a space of 360 by 223.6 gives 0.9 and about 0.894, so k is 0.894.
  const double k = std::min({fitW / w, fitH / h, 1.0});
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, k, k);
  // Transformations apply to points in reverse order: the ink's centre moves to the origin, is
  // scaled there, and is then moved to (cx, cy).
  cairo_translate(cr, -(x + w / 2), -(y + h / 2));
  cairo_set_source_surface(cr, recording, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(recording);
}

// The shield is painted after the ship and so tints it from above. The inner block ends the
// context's life before the surface is written out.
void saveShip(const std::string& path, ShipDraw draw, int w, int h, double strength, Rgb shieldColor,
              std::uint64_t seed) {
  Surface s = newSurface(w, h);
  {
    Context cr = newContext(s);
    drawFitted(cr.get(), draw, w / 2.0, h / 2.0, w * 0.9, h * 0.86);
    shield(cr.get(), w, h, strength, shieldColor, seed);
  }
  writePng(s, path);
}

// What sets one side's files apart: a name used in the file name, the function that draws the
// ship, and the shield's colour.
struct Faction {
  std::string name;
  ShipDraw draw;
  Rgb shield;
};

const Faction kFactions[] = {
    {"pirate1", drawPirate, {1.0, 0.35, 0.45}},
    {"police1", drawPolice, {0.45, 0.7, 1.0}},
    {"trader1", drawTrader, {0.45, 1.0, 0.75}},
};

// ---------------------------------------------------------------------------------------------
// The old trader: a weathered face, white beard, a glowing cyan eyepiece, a worn flight jacket.

void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

// Fills and uses up the current path. Beyond radius r the outer colour simply continues, so r may
// be smaller than the shape.
void radialFill(cairo_t* cr, double x, double y, double r, Rgb inner, Rgb outer) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgb(p, 0, inner.r, inner.g, inner.b);
  cairo_pattern_add_color_stop_rgb(p, 1, outer.r, outer.g, outer.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Drawn before the head and beard, which cover the upper part of the collar.
void jacket(cairo_t* cr) {
  const Rgb leather{0.36, 0.24, 0.15};
  cairo_save(cr);
  cairo_move_to(cr, 20, 274);
  cairo_curve_to(cr, 28, 226, 70, 206, 112, 200);
  cairo_line_to(cr, 168, 200);
  cairo_curve_to(cr, 210, 206, 252, 226, 260, 274);
  cairo_close_path(cr);
  radialFill(cr, 120, 200, 150, leather * 1.3, leather * 0.5);
  // Collar and a cyan piping line.
  cairo_move_to(cr, 100, 200);
  cairo_line_to(cr, 140, 262);
  cairo_line_to(cr, 180, 200);
  cairo_line_to(cr, 200, 214);
  cairo_line_to(cr, 140, 274);
  cairo_line_to(cr, 80, 214);
  cairo_close_path(cr);
  setColor(cr, leather * 0.75, 1);
  cairo_fill(cr);
  cairo_move_to(cr, 72, 222);
  cairo_line_to(cr, 140, 274);
  cairo_line_to(cr, 208, 222);
  setColor(cr, palette::kCyan, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // A trader's guild patch on his shoulder.
  cairo_arc(cr, 58, 250, 13, 0, 2 * kPi);
  setColor(cr, {0.05, 0.12, 0.18}, 1);
  // The disc's path is kept so that the same circle can be stroked as a cyan ring. The triangle
  // after it is filled with that same cyan, since the source is not changed in between.
  cairo_fill_preserve(cr);
  setColor(cr, palette::kCyan, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, 58, 241);
  cairo_line_to(cr, 66, 254);
  cairo_line_to(cr, 50, 254);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Layers go from back to front: neck, ears, hair, face, shading, then lines. Features come in
// pairs through s, which mirrors x about 140, so the eyes land at x = 118 and 162.
void head(cairo_t* cr) {
  const Rgb skin{0.84, 0.64, 0.50}, shade{0.56, 0.38, 0.28}, hair{0.80, 0.80, 0.78};
  cairo_save(cr);
  cairo_rectangle(cr, 120, 170, 40, 40);  // neck
  setColor(cr, shade, 1);
  cairo_fill(cr);
  for (double s : {-1.0, 1.0}) {
    ellipsePath(cr, 140 + 52 * s, 128, 10, 16);  // ears
    radialFill(cr, 140 + 50 * s, 126, 16, skin, shade);
  }
  // Grey hair around the sides and back of a bald crown.
  ellipsePath(cr, 140, 112, 58, 56);
  setColor(cr, hair * 0.8, 1);
  cairo_fill(cr);
  // This ellipse is 50 wide from its centre against 58 for the hair behind it, so about 8 units of
  // hair remain visible on each side.
  ellipsePath(cr, 140, 124, 50, 64);
  radialFill(cr, 126, 100, 80, skin * 1.05, shade);
  ellipsePath(cr, 122, 84, 14, 8);  // the shine on his crown
  setColor(cr, {1, 1, 1}, 0.18);
  cairo_fill(cr);
  // Light from the left: the far side of the face falls into shadow; ruddy cheeks.
  cairo_save(cr);
  // The face outline is repeated as a clip because cairo_paint would otherwise spread the shadow
  // over the whole picture. The inner save and restore limit the clip to the shadow and cheeks.
  ellipsePath(cr, 140, 124, 50, 64);
  cairo_clip(cr);
  cairo_pattern_t* shadow = cairo_pattern_create_linear(125, 0, 192, 0);
  cairo_pattern_add_color_stop_rgba(shadow, 0, 0.2, 0.08, 0.05, 0.0);
  cairo_pattern_add_color_stop_rgba(shadow, 1, 0.2, 0.08, 0.05, 0.45);
  cairo_set_source(cr, shadow);
  cairo_paint(cr);
  cairo_pattern_destroy(shadow);
  for (double s : {-1.0, 1.0}) {
    ellipsePath(cr, 140 + 28 * s, 142, 12, 8);
    setColor(cr, {0.85, 0.35, 0.3}, 0.18);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Brows, eyes and the lines of long years.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, 140 + 10 * s, 108);
    cairo_curve_to(cr, 140 + 20 * s, 100, 140 + 32 * s, 101, 140 + 38 * s, 108);
    setColor(cr, hair, 1);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    ellipsePath(cr, 140 + 22 * s, 120, 6, 4);
    setColor(cr, {0.12, 0.08, 0.06}, 1);
    cairo_fill(cr);
    cairo_move_to(cr, 140 + 33 * s, 124);
    cairo_line_to(cr, 140 + 40 * s, 128);
    cairo_move_to(cr, 140 + 33 * s, 120);
    cairo_line_to(cr, 140 + 41 * s, 120);
    setColor(cr, shade * 0.8, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  for (double s : {-1.0, 1.0}) {  // the bags under his eyes
    cairo_move_to(cr, 140 + 15 * s, 127);
    cairo_curve_to(cr, 140 + 19 * s, 130, 140 + 26 * s, 130, 140 + 30 * s, 127);
  }
  setColor(cr, shade * 0.9, 0.6);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 118, 88 + i * 6);
    cairo_curve_to(cr, 132, 85 + i * 6, 148, 85 + i * 6, 162, 88 + i * 6);
  }
  setColor(cr, shade * 0.9, 0.55);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Nose.
  cairo_move_to(cr, 140, 118);
  cairo_curve_to(cr, 136, 132, 132, 140, 136, 146);
  cairo_curve_to(cr, 140, 149, 146, 148, 148, 144);
  setColor(cr, shade, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The upper edge dips from the cheeks to y = 150 and the lower one ends in a tip at 222. The
// moustache and mouth are painted over the fill, and the strands come last.
void beard(cairo_t* cr) {
  const Rgb white{0.90, 0.90, 0.88};
  cairo_save(cr);
  cairo_move_to(cr, 92, 126);
  cairo_curve_to(cr, 92, 178, 112, 214, 140, 222);
  cairo_curve_to(cr, 168, 214, 188, 178, 188, 126);
  cairo_curve_to(cr, 180, 150, 164, 152, 140, 150);
  cairo_curve_to(cr, 116, 152, 100, 150, 92, 126);
  cairo_close_path(cr);
  radialFill(cr, 134, 160, 80, white, white * 0.6);
  // Moustache over a small mouth.
  cairo_move_to(cr, 140, 152);
  cairo_curve_to(cr, 126, 148, 112, 154, 108, 166);
  cairo_curve_to(cr, 120, 160, 132, 160, 140, 160);
  cairo_curve_to(cr, 148, 160, 160, 160, 172, 166);
  cairo_curve_to(cr, 168, 154, 154, 148, 140, 152);
  setColor(cr, white * 0.95, 1);
  cairo_fill(cr);
  cairo_move_to(cr, 130, 170);
  cairo_curve_to(cr, 136, 173, 144, 173, 150, 170);
  setColor(cr, {0.35, 0.18, 0.14}, 0.9);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Strands.
  setColor(cr, white * 0.65, 0.6);
  cairo_set_line_width(cr, 1);
  // Strands start evenly between x = 106 and 174.8 and each ends 40 percent closer to the middle
  // at 140, following the beard's taper: 106 ends at 119.6.
  for (int i = 0; i < 17; ++i) {
    const double x = 106 + i * 4.3;
    cairo_move_to(cr, x, 176);
    cairo_curve_to(cr, x + 2, 190, x + (140 - x) * 0.3, 204, x + (140 - x) * 0.4, 212);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The cybernetic eyepiece over his right eye.
void eyepiece(cairo_t* cr) {
  const double x = 118, y = 120;
  glow(
      cr, [=](cairo_t* c) { cairo_arc(c, x, y, 9, 0, 2 * kPi); }, palette::kCyan, 0, 7, 1.0);
  cairo_save(cr);
  cairo_arc(cr, x, y, 13, 0, 2 * kPi);
  setColor(cr, {0.25, 0.28, 0.32}, 1);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_arc(cr, x, y, 9, 0, 2 * kPi);
  radialFill(cr, x - 2, y - 2, 10, {0.9, 1.0, 1.0}, palette::kCyan * 0.6);
  cairo_move_to(cr, x - 12, y - 4);
  cairo_line_to(cr, 88, 112);
  setColor(cr, {0.25, 0.28, 0.32}, 1);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The comm link: the picture half washed into the interface's cyan, with scan lines and a soft
// bloom, as if the old trader spoke from a holographic screen.
void commLink(const Surface& picture) {
  cairo_surface_flush(picture.get());
  const int w = surfaceWidth(picture), h = surfaceHeight(picture);
  const int stride = cairo_image_surface_get_stride(picture.get());
  unsigned char* data = cairo_image_surface_get_data(picture.get());
  const std::vector<RampStop> tint = {{0.0, {0.01, 0.05, 0.09}}, {0.55, {0.30, 0.78, 0.80}}, {1.0, {0.92, 1.0, 1.0}}};
  for (int y = 0; y < h; ++y) {
    // Rows are found through the stride, in bytes, because cairo may pad a row beyond its visible
    // pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const double line = (y % 3 == 0) ? 0.82 : 1.0;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = row[x] >> 24;
      // Fully transparent pixels hold no colour, and skipping them avoids dividing by zero in the
      // next step.
      if (a == 0) continue;
      const double k = 1.0 / a;
      const Rgb c{((row[x] >> 16) & 255) * k, ((row[x] >> 8) & 255) * k, (row[x] & 255) * k};
      // The three weights add up to 1, so brightness stays within the ramp's range of 0 to 1. Half
      // the original colour is kept, and every third row is then darkened to 82 percent.
      const Rgb out = mix(c, ramp(tint, 0.3 * c.r + 0.59 * c.g + 0.11 * c.b), 0.5) * line;
      // Multiplies by alpha again and rounds. With alpha 128, a stored 64 is read as 0.5 and, if
      // unchanged, written back as 64. The clamp keeps a channel from exceeding alpha, which this
      // pixel layout demands.
      auto byte = [&](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * a + 0.5); };
      row[x] = (a << 24) | (byte(out.r) << 16) | (byte(out.g) << 8) | byte(out.b);
    }
  }
  cairo_surface_mark_dirty(picture.get());
}

// Works in three surfaces: the face, a blurred copy for the bloom, and the final picture. The
// glass panel and brackets are drawn only on the last one, so the comm link tint and scan lines do
// not touch them.
void portrait(const std::string& path) {
  const double size = 280;
  Surface face = newSurface(static_cast<int>(size), static_cast<int>(size));
  {
    Context cr = newContext(face);
    cairo_save(cr.get());
    // Cuts the backdrop and figure to a chamfered frame, inset 8 against the panel's 6, so they
    // stay within the panel drawn behind them later.
    chamferPath(cr.get(), 8, 8, size - 16, size - 16, 21, 3);
    cairo_clip(cr.get());
    cairo_arc(cr.get(), size / 2, size * 0.42, size * 0.5, 0, 2 * kPi);
    radialFill(cr.get(), size / 2, size * 0.42, size * 0.5, {0.10, 0.30, 0.40}, {0.02, 0.06, 0.12});
    jacket(cr.get());
    head(cr.get());
    beard(cr.get());
    eyepiece(cr.get());
    cairo_restore(cr.get());
  }
  // Must follow the end of the drawing and precede the bloom copy, so that the glow carries the
  // tinted colours.
  commLink(face);
  Surface bloom = newSurface(static_cast<int>(size), static_cast<int>(size));
  {
    Context cr = newContext(bloom);
    paintSurface(cr.get(), face, 0, 0);
  }
  blur(bloom, 8);
  Surface s = newSurface(static_cast<int>(size), static_cast<int>(size));
  {
    Context cr = newContext(s);
    drawGlassPanel(cr.get(), 6, 6, size - 12, size - 12, {.fillAlpha = 0.92, .cut = 22});
    paintSurface(cr.get(), face, 0, 0);
    // Adding makes the bloom only brighten what is beneath it. The normal operator is set again
    // before the brackets, which would otherwise be added as well.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_ADD);
    paintSurface(cr.get(), bloom, 0, 0, 0.35);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    drawBrackets(cr.get(), 16, 16, size - 32, size - 32, 18, palette::kCyan, 0.7, 2);
  }
  writePng(s, path);
}

}  // namespace

// Nothing is drawn here, only when an entry's function is called. The list holds 12 faction ships,
// the player's ship and the portrait.
std::vector<Asset> shipAssets() {
  std::vector<Asset> assets;
  std::uint64_t seed = 100;
  for (const Faction& f : kFactions) {
    for (const ShieldState& st : kShieldStates) {
      // The closure may run long after this loop, so it captures copies of the faction, strength
      // and seed.
      const Faction faction = f;
      const double strength = st.strength;
      // Seeds count up from 100 in list order: the third police state gets 100 + 4 + 2 = 106.
      // Inserting a faction or state earlier shifts the later seeds and so changes the broken rims
      // and sparks of those ships.
      const std::uint64_t s = seed++;
      assets.push_back({"ship_" + f.name + "_" + st.name + ".png", 1, [=](const std::string& p) {
                          saveShip(p, faction.draw, kShipW, kShipH, strength, faction.shield, s);
                        }});
    }
  }
  // With strength 0 the shield returns at once, so the colour and seed passed here have no effect.
  assets.push_back({"ship_placeholder.png", 1,
                    [](const std::string& p) { saveShip(p, drawPlayer, kPlayerW, kPlayerH, 0.0, palette::kCyan, 1); }});
  assets.push_back({"testNPC.png", 1, portrait});
  return assets;
}

}  // namespace quorvane::assetgen
