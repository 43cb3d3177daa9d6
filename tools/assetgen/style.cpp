// The interface look: glass panels, glows, wells, dividers, brackets and text.
#include "tools/assetgen/style.h"

#include <algorithm>

namespace quorvane::assetgen {

// Draws interface parts with cairo in the caller's user space. The path builders and textPath only
// append outlines for the caller to paint, while the draw functions paint straight away. glow
// measures its shape through deviceBox, renders it into a scratch layer and lays the blurred
// result back at device pixels; drawGlassPanel puts such a glow beneath its glass. Drawing
// functions restore the graphics state, but cairo keeps the current path outside that state, so a
// path still pending on entry is painted along or dropped.
void chamferPath(cairo_t* cr, double x, double y, double w, double h, double cut, double small) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + cut, y);
  cairo_line_to(cr, x + w - small, y);
  cairo_line_to(cr, x + w, y + small);
  cairo_line_to(cr, x + w, y + h - cut);
  cairo_line_to(cr, x + w - cut, y + h);
  cairo_line_to(cr, x + small, y + h);
  cairo_line_to(cr, x, y + h - small);
  cairo_line_to(cr, x, y + cut);
  cairo_close_path(cr);
}

void roundedPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Caps the radius at half the shorter side so that opposite arcs cannot overlap: a 40 by 12 box
  // with radius 10 gets 6.
  const double r = std::min({radius, w / 2, h / 2});
  // Without a new subpath, cairo_arc would draw a line from any earlier current point. Between the
  // four arcs that same joining line supplies the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

namespace {

// The device-space box that the stroked (or filled) path covers, grown by `margin`.
struct Box {
  // Whole device pixels; x1 and y1 are the far edges, so x1 - x0 is the width.
  int x0, y0, x1, y1;
};

// Runs the path under cr's own matrix to measure it, then discards it, along with whatever path cr
// held before.
Box deviceBox(cairo_t* cr, const PathFn& path, double width, double margin) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  double x0, y0, x1, y1;
  if (width > 0) {
    cairo_set_line_width(cr, width);
    cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
  } else {
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  }
  cairo_new_path(cr);
  // Extents come back in user space. All four corners are transformed because under a rotation any
  // of them can become the outermost.
  double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) cairo_user_to_device(cr, &xs[i], &ys[i]);
  cairo_restore(cr);
  // Rounds outwards so no partly covered pixel is lost: 10.4 to 50.2 with margin 24.5 becomes -15
  // to 75.
  return {static_cast<int>(std::floor(*std::min_element(xs, xs + 4) - margin)),
          static_cast<int>(std::floor(*std::min_element(ys, ys + 4) - margin)),
          static_cast<int>(std::ceil(*std::max_element(xs, xs + 4) + margin)),
          static_cast<int>(std::ceil(*std::max_element(ys, ys + 4) + margin))};
}

}  // namespace

void glow(cairo_t* cr, const PathFn& path, Rgb color, double width, double radius, double alpha) {
  // The margin leaves room for the blur to fade out before the layer's edge; radius 9 gives 24.5.
  // It is added in device pixels, so cr's scale does not affect it, though it does affect the
  // stroke width.
  const Box box = deviceBox(cr, path, width, radius * 2.5 + 2);
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  Surface layer = newSurface(box.x1 - box.x0, box.y1 - box.y0);
  Context lc = newContext(layer);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // With this order a point goes through cr's matrix first and is then shifted, so device pixel
  // (box.x0, box.y0) lands on the layer's (0, 0).
  cairo_translate(lc.get(), -box.x0, -box.y0);
  cairo_transform(lc.get(), &m);
  path(lc.get());
  setColor(lc.get(), color, 1.0);
  if (width > 0) {
    cairo_set_line_width(lc.get(), width);
    cairo_set_line_join(lc.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(lc.get());
  } else {
    cairo_fill(lc.get());
  }
  // Drawing into the layer ends here, before blur changes its pixels; lc must not be used
  // afterwards.
  lc.reset();
  blur(layer, radius);
  cairo_save(cr);
  // The box is already in device pixels, so leaving cr's matrix in place would transform the
  // offset twice. The caller's clip still applies.
  cairo_identity_matrix(cr);
  paintSurface(cr, layer, box.x0, box.y0, alpha);
  cairo_restore(cr);
}

// Layers from back to front: glow, glass gradient, sheen, scanlines, lit lip, rim and corner
// marks. The glass is normally translucent, so the glow beneath also tints it.
void drawGlassPanel(cairo_t* cr, double x, double y, double w, double h, const PanelLook& look) {
  // One outline serves glow, fill and rim, which keeps them aligned. It captures the arguments by
  // reference and must not outlive this call.
  const PathFn shape = [&](cairo_t* c) { chamferPath(c, x, y, w, h, look.cut, look.small); };
  if (look.glowAlpha > 0) glow(cr, shape, look.accent, 3, 9, look.glowAlpha);

  cairo_save(cr);
  shape(cr);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(fill, 0, look.top.r, look.top.g, look.top.b, look.fillAlpha);
  cairo_pattern_add_color_stop_rgba(fill, 1, look.bottom.r, look.bottom.g, look.bottom.b,
                                    std::min(1.0, look.fillAlpha + 0.06));
  cairo_set_source(cr, fill);
  // Keeps the path, which the clip below then uses up. The clip holds sheen, scanlines and lip
  // inside the chamfers until the restore.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_clip(cr);

  // A faint sheen from the upper left, as if light caught the glass.
  cairo_pattern_t* sheen = cairo_pattern_create_radial(x + w * 0.2, y, 0, x + w * 0.2, y, std::max(w, h) * 0.9);
  cairo_pattern_add_color_stop_rgba(sheen, 0, look.accent.r, look.accent.g, look.accent.b, 0.09);
  cairo_pattern_add_color_stop_rgba(sheen, 1, look.accent.r, look.accent.g, look.accent.b, 0.0);
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);
  if (look.scanlines) {
    setColor(cr, look.accent, 0.028);
    // Collects one-unit bars every four units into a single path; a height of 10 gets bars at y +
    // 2 and y + 6.
    for (double ly = y + 2; ly < y + h; ly += 4) cairo_rectangle(cr, x, ly, w, 1);
    cairo_fill(cr);
  }
  // The lit top edge inside the rim.
  cairo_pattern_t* lip = cairo_pattern_create_linear(0, y, 0, y + 14);
  cairo_pattern_add_color_stop_rgba(lip, 0, look.accent.r, look.accent.g, look.accent.b, 0.16);
  cairo_pattern_add_color_stop_rgba(lip, 1, look.accent.r, look.accent.g, look.accent.b, 0.0);
  cairo_set_source(cr, lip);
  cairo_rectangle(cr, x, y, w, 14);
  cairo_fill(cr);
  cairo_pattern_destroy(lip);
  cairo_restore(cr);

  // The rim is stroked after the clip is gone, otherwise the outer half of its line would be cut
  // off.
  cairo_save(cr);
  shape(cr);
  setColor(cr, look.accent, look.edgeAlpha);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  if (look.cornerMarks) {
    // Arm length along the top and bottom edges, limited for narrow panels: width 100 gives 20,
    // width 400 gives 46. The side arms are half as long.
    const double c = look.cut, ext = std::min(46.0, w * 0.2);
    cairo_set_line_width(cr, 3.2);
    setColor(cr, mix(look.accent, Rgb{1, 1, 1}, 0.35), 0.95);
    // Follows the top-left chamfer from the left edge round to the top. The 1.2 inset keeps most
    // of the 3.2 line inside: it spans x - 0.4 to x + 2.8.
    cairo_move_to(cr, x + 1.2, y + c + ext * 0.5);
    cairo_line_to(cr, x + 1.2, y + c);
    cairo_line_to(cr, x + c, y + 1.2);
    cairo_line_to(cr, x + c + ext, y + 1.2);
    // The same mark turned half round the panel's centre, for the bottom-right chamfer.
    cairo_move_to(cr, x + w - 1.2, y + h - c - ext * 0.5);
    cairo_line_to(cr, x + w - 1.2, y + h - c);
    cairo_line_to(cr, x + w - c, y + h - 1.2);
    cairo_line_to(cr, x + w - c - ext, y + h - 1.2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Fills and outlines first; the stroke uses up the path, so it is built again as the clip for the
// shadow.
void drawWell(cairo_t* cr, double x, double y, double w, double h, double radius) {
  cairo_save(cr);
  roundedPath(cr, x, y, w, h, radius);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(fill, 0, 0.0, 0.02, 0.05, 0.75);
  cairo_pattern_add_color_stop_rgba(fill, 1, 0.02, 0.07, 0.13, 0.65);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, palette::kCyan, 0.30);
  cairo_stroke(cr);
  // The shadowed upper lip that makes it read as recessed.
  roundedPath(cr, x, y, w, h, radius);
  cairo_clip(cr);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + 10);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.55);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
  cairo_set_source(cr, shade);
  // Painting the whole clip is enough, since the gradient stays fully transparent below y + 10.
  cairo_paint(cr);
  cairo_pattern_destroy(shade);
  cairo_restore(cr);
}

void drawDivider(cairo_t* cr, double x, double y, double w, Rgb color, double alpha) {
  cairo_save(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0);
  // Alpha peaks in the middle: with alpha 0.6 and w 200, it is 0.3 at x + 50 and 0.6 at x + 100.
  cairo_pattern_add_color_stop_rgba(p, 0.5, color.r, color.g, color.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, x, y, w, 1.5);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void drawBrackets(cairo_t* cr, double x, double y, double w, double h, double len, Rgb color, double alpha,
                  double width) {
  cairo_save(cr);
  setColor(cr, color, alpha);
  cairo_set_line_width(cr, width);
  // Square caps lengthen each arm by half the line width, so len 12 at width 2 reaches 13.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  const double xs[2] = {x, x + w}, ys[2] = {y, y + h};
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      // Right and bottom corners use negative offsets, so arms point inwards for a positive len.
      const double dx = i == 0 ? len : -len, dy = j == 0 ? len : -len;
      cairo_move_to(cr, xs[i] + dx, ys[j]);
      cairo_line_to(cr, xs[i], ys[j]);
      cairo_line_to(cr, xs[i], ys[j] + dy);
    }
  }
  // One stroke for all four brackets, so arms that overlap do not add up to a stronger alpha.
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Starts at the user-space origin, so w and h must span the target from there.
void drawScrim(cairo_t* cr, double w, double h, double topAlpha, double bottomAlpha) {
  cairo_save(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.0, 0.02, 0.06, topAlpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.0, 0.02, 0.06, bottomAlpha);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

namespace {

void selectFont(cairo_t* cr, const std::string& family, double size) {
  cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

}  // namespace

// Measures byte by byte, as textPath places glyphs, so text must use single-byte characters. An
// empty string gives 0.
double textWidth(cairo_t* cr, const std::string& text, const std::string& family, double size, double spacing) {
  cairo_save(cr);
  selectFont(cr, family, size);
  double width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    cairo_text_extents_t ext;
    const std::string ch(1, text[i]);
    cairo_text_extents(cr, ch.c_str(), &ext);
    // Spacing counts only between characters: three advances of 10 with spacing 2 make 34.
    width += ext.x_advance + (i + 1 < text.size() ? spacing : 0);
  }
  cairo_restore(cr);
  return width;
}

// Appends glyph outlines without painting them and leaves the font selected on cr.
void textPath(cairo_t* cr, const std::string& text, const std::string& family, double size, double x, double baseline,
              Align align, double spacing) {
  const double width = textWidth(cr, text, family, size, spacing);
  // For width 34 at x 100, the pen starts at 100, 83 or 66 for left, centre or right.
  double pen = align == Align::Left ? x : (align == Align::Centre ? x - width / 2 : x - width);
  selectFont(cr, family, size);
  for (char c : text) {
    const std::string ch(1, c);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, ch.c_str(), &ext);
    cairo_move_to(cr, pen, baseline);
    cairo_text_path(cr, ch.c_str());
    pen += ext.x_advance + spacing;
  }
}

}  // namespace quorvane::assetgen
