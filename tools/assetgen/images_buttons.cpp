// Buttons, the upgrade boxes (also the settings checkboxes) and the galaxy map's markers.
//
// A button at rest is a lit teal key with a cyan rim; pressed it sinks two units, its face
// lights up and its inner top edge falls into shadow. Labels are white at rest and black while
// pressed, so the pressed face is bright, and buttons that use one image for both states have a
// mid-tone face on which either label reads.
#include "hub/screen_layout.h"
#include "tools/assetgen/style.h"

namespace quorvane::assetgen {

namespace {

namespace L = layout;
// A pressed button moves down 2 units in a picture of unchanged size, so 5 of these 7 units remain
// below it.
constexpr double kMargin = 7;  // room for the glow around every button

// The defaults make the resting cyan key. C++ wants designated initializers in declaration order,
// so reordering the fields breaks the looks set up in buttonAssets. drawButton ignores tone and
// base when pressed is set.
struct ButtonLook {
  Rgb accent = palette::kCyan;
  bool pressed = false;
  double tone = 0.42;         // how much of the accent the resting face takes
  Rgb base = palette::kNavy;  // the dark the resting face is mixed from
  double faceAlpha = 0.97;    // a touch of glass; 1 hides whatever lies beneath
};

// Hands back a function, since drawButton lays the same outline for the glow, the face and the
// rim. The numbers are captured by value, so it stays valid after this call. The corner cut is 24%
// of the height up to 18: a height of 50 gives 12, and from 75 on the cap holds.
PathFn buttonShape(double w, double h, double dy) {
  const double cut = std::min(18.0, h * 0.24);
  return [=](cairo_t* c) { chamferPath(c, kMargin, kMargin + dy, w - 2 * kMargin, h - 2 * kMargin, cut, 3); };
}

// Fills the current path, which the caller must have laid, and keeps it so that the caller can
// clip to it or stroke it next. Above y0 and below y1 the gradient carries on with its end
// colours.
void fillFace(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 0.97) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// Paints through the current clip rather than a path, so without a clip it would cover the whole
// picture. Past y1 the end alpha carries on: an a1 of 0 ends the shade there, while a small a1
// leaves a faint film over the rest.
void verticalShade(cairo_t* cr, double y0, double y1, Rgb color, double a0, double a1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, a0);
  cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, a1);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

// Works from back to front: glow, face, shading clipped to the face, then rim and end ticks. Top
// and bottom both include dy, so the gradients, the shading and the ticks sink together with the
// outline.
void drawButton(cairo_t* cr, double w, double h, const ButtonLook& look) {
  const double dy = look.pressed ? 2 : 0;
  const PathFn shape = buttonShape(w, h, dy);
  const double top = kMargin + dy, bottom = h - kMargin + dy;
  const Rgb white{1, 1, 1};
  glow(cr, shape, look.accent, 3, look.pressed ? 5 : 4, look.pressed ? 0.9 : 0.5);
  cairo_save(cr);
  shape(cr);
  if (look.pressed) {
    fillFace(cr, top, bottom, mix(look.accent, white, 0.25), look.accent * 0.78, look.faceAlpha);
  } else {
    // Both ends of the resting gradient depend on tone: the default 0.42 puts 42% accent into the
    // base at the top and 0.42 * 0.4, about 17%, into the darkened base at the bottom.
    fillFace(cr, top, bottom, mix(look.base, look.accent, look.tone),
             mix(look.base * 0.4, look.accent, look.tone * 0.4), look.faceAlpha);
  }
  // Clipping uses up the path that fillFace kept, so the shape has to be laid again for the rim.
  cairo_clip(cr);
  if (look.pressed) {
    verticalShade(cr, top, top + 12, {0, 0.05, 0.1}, 0.5, 0.0);  // the sunken upper lip
  } else {
    verticalShade(cr, top, top + (bottom - top) * 0.5, white, 0.20, 0.02);  // gloss
  }
  // Drops the clip before the rim is stroked. The 2 unit line is centred on the outline, and a
  // clip still in force would cut away its outer half.
  cairo_restore(cr);

  cairo_save(cr);
  shape(cr);
  setColor(cr, look.pressed ? mix(look.accent, white, 0.6) : look.accent, 0.95);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Bright ticks inside both ends.
  setColor(cr, look.pressed ? palette::kNavy : mix(look.accent, white, 0.3), look.pressed ? 0.5 : 0.9);
  // A button 80 high has a face of 66 and ticks about 25 high. The left tick covers x 16 to 19 and
  // the right one w - 19 to w - 16, so they mirror each other.
  const double tickH = (bottom - top) * 0.38, mid = (top + bottom) / 2;
  cairo_rectangle(cr, kMargin + 9, mid - tickH / 2, 3, tickH);
  cairo_rectangle(cr, w - kMargin - 12, mid - tickH / 2, 3, tickH);
  cairo_fill(cr);
  cairo_restore(cr);
}

void saveButton(const std::string& path, double w, double h, const ButtonLook& look) {
  // Fractions of the size are cut off here. The inner block ends the context before writePng reads
  // the surface.
  Surface s = newSurface(static_cast<int>(w), static_cast<int>(h));
  {
    Context cr = newContext(s);
    drawButton(cr.get(), w, h, look);
  }
  writePng(s, path);
}

// Nothing is drawn yet: the asset carries a function that draws once it is given a path. It holds
// its own copies of the sizes and the look.
Asset button(const std::string& name, double w, double h, ButtonLook look) {
  return {name, 1, [=](const std::string& path) { saveButton(path, w, h, look); }};
}

// ---------------------------------------------------------------------------------------------
// Round buttons: the settings gear and the close cross.

void roundFace(cairo_t* cr, double size, bool pressed) {
  // The radius leaves kMargin around the resting disc: a picture 80 across gets a radius of 33.
  const double c = size / 2, r = size / 2 - kMargin, dy = pressed ? 2 : 0;
  const PathFn disc = [=](cairo_t* x) { cairo_arc(x, c, c + dy, r, 0, 2 * kPi); };
  glow(cr, disc, palette::kCyan, 3, 4, pressed ? 0.9 : 0.5);
  cairo_save(cr);
  disc(cr);
  if (pressed) {
    fillFace(cr, kMargin, size - kMargin, mix(palette::kCyan, {1, 1, 1}, 0.25), palette::kCyan * 0.78);
  } else {
    fillFace(cr, kMargin, size - kMargin, mix(palette::kNavy, palette::kCyan, 0.3), palette::kDeepSpace);
  }
  setColor(cr, pressed ? Rgb{0.9, 1, 1} : palette::kCyan, 0.95);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void gearPath(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth) {
  cairo_new_sub_path(cr);
  // Four points per tooth, two on the outer radius and two on the inner. With 8 teeth that is 32
  // points 11.25 degrees apart, and the half step back puts the first two at -5.625 and 5.625, so
  // a tooth is centred on angle 0.
  for (int i = 0; i < teeth * 4; ++i) {
    const double a = (i - 0.5) * 2 * kPi / (teeth * 4);
    const double r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
    cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

void settingsGear(const std::string& path, bool pressed) {
  const double size = L::kSettingsButton, c = size / 2, dy = pressed ? 2 : 0;
  Surface s = newSurface(static_cast<int>(size), static_cast<int>(size));
  {
    Context cr = newContext(s);
    roundFace(cr.get(), size, pressed);
    cairo_save(cr.get());
    // The hub's circle runs the same way round as the teeth, so the default winding rule would
    // fill it. Even-odd leaves it open and the face shows through.
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
    gearPath(cr.get(), c, c + dy, 24, 18, 8);
    // Without a new subpath cairo_arc would add a line from the gear's outline to the start of the
    // hub.
    cairo_new_sub_path(cr.get());
    cairo_arc(cr.get(), c, c + dy, 8, 0, 2 * kPi);
    setColor(cr.get(), pressed ? palette::kNavy : Rgb{0.85, 1.0, 0.98}, 1.0);
    cairo_fill(cr.get());
    cairo_restore(cr.get());
  }
  writePng(s, path);
}

void closeCross(const std::string& path) {
  const double size = L::kCloseButton, c = size / 2;
  Surface s = newSurface(static_cast<int>(size), static_cast<int>(size));
  {
    Context cr = newContext(s);
    roundFace(cr.get(), size, false);
    cairo_save(cr.get());
    cairo_set_line_width(cr.get(), 5);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    setColor(cr.get(), {0.92, 1.0, 1.0}, 1.0);
    const double k = 11;
    cairo_move_to(cr.get(), c - k, c - k);
    cairo_line_to(cr.get(), c + k, c + k);
    cairo_move_to(cr.get(), c + k, c - k);
    cairo_line_to(cr.get(), c - k, c + k);
    cairo_stroke(cr.get());
    cairo_restore(cr.get());
  }
  writePng(s, path);
}

// The mission button's blinking frame: an amber glow just outside the button's rim.
void missionOutline(const std::string& path) {
  const double w = L::kMenuButtonW + 2 * L::kMissionGlow, h = L::kMenuButtonH + 2 * L::kMissionGlow;
  Surface s = newSurface(static_cast<int>(w), static_cast<int>(h));
  {
    Context cr = newContext(s);
    // With this picture centred on the button, the button's own rim lies at kMissionGlow +
    // kMargin, so taking off 4 sets the frame 4 units outside it.
    const double g = L::kMissionGlow + kMargin - 4;
    const PathFn frame = [=](cairo_t* c) { chamferPath(c, g, g, w - 2 * g, h - 2 * g, 22, 5); };
    glow(cr.get(), frame, palette::kAmber, 6, 6, 1.0);
    cairo_save(cr.get());
    frame(cr.get());
    setColor(cr.get(), mix(palette::kAmber, {1, 1, 1}, 0.5), 1.0);
    cairo_set_line_width(cr.get(), 2.5);
    cairo_stroke(cr.get());
    cairo_restore(cr.get());
  }
  writePng(s, path);
}

void blank(const std::string& path) {
  // The same size expression as in missionOutline, so either picture can take the other's place
  // without a shift. Change both together.
  const double w = L::kMenuButtonW + 2 * L::kMissionGlow, h = L::kMenuButtonH + 2 * L::kMissionGlow;
  writePng(newSurface(static_cast<int>(w), static_cast<int>(h)), path);
}

// ---------------------------------------------------------------------------------------------
// Upgrade boxes: empty socket, selected socket, owned (ticked), owned and selected.

void upgradeBox(const std::string& path, bool owned, bool selected) {
  const double size = L::kUpgradeBox, m = 6;
  Surface s = newSurface(static_cast<int>(size), static_cast<int>(size));
  {
    Context cr = newContext(s);
    cairo_t* c = cr.get();
    const PathFn body = [=](cairo_t* x) { chamferPath(x, m, m, size - 2 * m, size - 2 * m, 12, 3); };
    if (selected) glow(c, body, owned ? Rgb{0.9, 1, 1} : palette::kCyan, 4, 3, 1.0);
    cairo_save(c);
    body(c);
    if (owned) {
      fillFace(c, m, size - m, mix(palette::kCyan, {1, 1, 1}, 0.15), mix(palette::kNavy, palette::kCyan, 0.6));
    } else {
      fillFace(c, m, size - m, {0.04, 0.11, 0.19}, {0.01, 0.04, 0.09});
    }
    // The rim tells the states apart too: white and 3 wide when selected, otherwise cyan, at 0.9
    // for an owned box and 0.5 for an empty one.
    setColor(c, selected ? Rgb{1, 1, 1} : palette::kCyan, selected ? 1.0 : (owned ? 0.9 : 0.5));
    cairo_set_line_width(c, selected ? 3 : 1.6);
    cairo_stroke(c);
    cairo_restore(c);
    const double mid = size / 2;
    cairo_save(c);
    if (owned) {
      cairo_set_line_width(c, 7);
      cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
      setColor(c, {0.02, 0.10, 0.16}, 0.95);
      // The tick is placed by offsets from the centre: in a box 72 across it runs (22, 37), (32,
      // 47), (51, 25).
      cairo_move_to(c, mid - 14, mid + 1);
      cairo_line_to(c, mid - 4, mid + 11);
      cairo_line_to(c, mid + 15, mid - 11);
      cairo_stroke(c);
    } else {
      setColor(c, palette::kCyan, selected ? 0.95 : 0.35);
      cairo_move_to(c, mid, mid - 9);
      cairo_line_to(c, mid + 9, mid);
      cairo_line_to(c, mid, mid + 9);
      cairo_line_to(c, mid - 9, mid);
      cairo_close_path(c);
      cairo_set_line_width(c, 2);
      if (selected)
        cairo_fill(c);
      else
        cairo_stroke(c);
    }
    cairo_restore(c);
    if (selected) drawBrackets(c, 2.5, 2.5, size - 5, size - 5, 10, {1, 1, 1}, 0.95, 2);
  }
  writePng(s, path);
}

// ---------------------------------------------------------------------------------------------
// Map markers: a small lit world in the system's colour; selected, a target ring closes round it.

void marker(const std::string& path, Rgb color, bool selected) {
  // The ticks of the selected marker reach 36 from the centre, so the picture must be at least 72
  // across to hold them.
  const double size = L::kMarker, c = size / 2, r = 13;
  Surface s = newSurface(static_cast<int>(size), static_cast<int>(size));
  {
    Context cr = newContext(s);
    cairo_t* x = cr.get();
    glow(
        x, [=](cairo_t* p) { cairo_arc(p, c, c, r + 2, 0, 2 * kPi); }, color, 0, selected ? 9 : 7,
        selected ? 1.0 : 0.75);
    cairo_save(x);
    cairo_arc(x, c, c, r, 0, 2 * kPi);
    // The small circle sits 5.2 up and 5.2 left of the centre while the big one is the world's own
    // edge, so the highlight is off centre but the dark end follows the rim all round. The small
    // circle has to stay inside the big one for this to work.
    cairo_pattern_t* p = cairo_pattern_create_radial(c - r * 0.4, c - r * 0.4, 1, c, c, r);
    const Rgb hi = mix(color, {1, 1, 1}, 0.6), lo = color * 0.35;
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, color.r, color.g, color.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(x, p);
    cairo_fill_preserve(x);
    cairo_pattern_destroy(p);
    setColor(x, mix(color, {1, 1, 1}, 0.5), 0.9);
    cairo_set_line_width(x, 1.2);
    cairo_stroke(x);
    cairo_restore(x);
    if (selected) {
      cairo_save(x);
      setColor(x, {1, 1, 1}, 0.95);
      cairo_set_line_width(x, 2.5);
      cairo_arc(x, c, c, 24, 0, 2 * kPi);
      // Stroked before the width changes to 3 for the ticks. The ring's outer edge is at 25.25, so
      // the ticks, starting at 27, stand clear of it.
      cairo_stroke(x);
      cairo_set_line_width(x, 3);
      for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2;
        cairo_move_to(x, c + std::cos(a) * 27, c + std::sin(a) * 27);
        cairo_line_to(x, c + std::cos(a) * 36, c + std::sin(a) * 36);
      }
      cairo_stroke(x);
      cairo_restore(x);
    } else {
      cairo_save(x);
      setColor(x, color, 0.45);
      cairo_set_line_width(x, 1.2);
      cairo_arc(x, c, c, 20, 0, 2 * kPi);
      cairo_stroke(x);
      cairo_restore(x);
    }
  }
  writePng(s, path);
}

struct MarkerColor {
  std::string name;
  Rgb color;
};

// One row yields two pictures: "red" gives location_red.png and location_red_selected.png.
const MarkerColor kMarkerColors[] = {
    {"red", {1.0, 0.36, 0.30}},
    {"blue", {0.38, 0.62, 1.0}},
    {"brown", {0.88, 0.62, 0.30}},
    {"prototype", {0.42, 0.95, 0.52}},
};

}  // namespace

std::vector<Asset> buttonAssets() {
  const ButtonLook rest{}, down{.pressed = true};
  // missionDown sets neither tone nor base because the pressed branch of drawButton does not read
  // them.
  const ButtonLook missionRest{.accent = palette::kAmber, .tone = 0.6, .base = {0.24, 0.10, 0.0}},
      missionDown{.accent = palette::kAmber, .pressed = true};
  std::vector<Asset> assets = {
      button("mainmenu_button.png", L::kMenuButtonW, L::kMenuButtonH, rest),
      button("mainmenu_button_pressed.png", L::kMenuButtonW, L::kMenuButtonH, down),
      button("ui_system_main_button.png", L::kMenuButtonW, L::kMenuButtonH, rest),
      button("ui_system_main_button_pressed.png", L::kMenuButtonW, L::kMenuButtonH, down),
      button("ui_combat_button.png", L::kCombatButtonW, L::kCombatButtonH, {.tone = 0.5}),
      button("ui_combat_button_pressed.png", L::kCombatButtonW, L::kCombatButtonH, down),
      button("ui_mission_button.png", L::kMenuButtonW, L::kMenuButtonH, missionRest),
      button("ui_mission_button_pressed.png", L::kMenuButtonW, L::kMenuButtonH, missionDown),
      // Solid: on the galaxy map "jump" and "back" stand over the markers, which must not show through.
      button("ui_buysell_button.png", L::kSmallButtonW, L::kSmallButtonH, {.tone = 0.58, .faceAlpha = 1}),
      {"ui_mission_button_outline.png", 1, missionOutline},
      {"blank.png", 1, blank},
      {"ui_settings_button.png", 1, [](const std::string& p) { settingsGear(p, false); }},
      {"ui_settings_button_pressed.png", 1, [](const std::string& p) { settingsGear(p, true); }},
      {"popup_button_close.png", 1, closeCross},
      {"ui_upgrades_button.png", 1, [](const std::string& p) { upgradeBox(p, false, false); }},
      {"ui_upgrades_button_selected.png", 1, [](const std::string& p) { upgradeBox(p, false, true); }},
      {"ui_upgrades_button_obtained.png", 1, [](const std::string& p) { upgradeBox(p, true, false); }},
      {"ui_upgrades_button_obtained_selected.png", 1, [](const std::string& p) { upgradeBox(p, true, true); }},
  };
  for (const MarkerColor& m : kMarkerColors) {
    // The functions below outlive this pass of the loop, so they take the colour by value.
    const Rgb color = m.color;
    assets.push_back({"location_" + m.name + ".png", 1, [=](const std::string& p) { marker(p, color, false); }});
    assets.push_back(
        {"location_" + m.name + "_selected.png", 1, [=](const std::string& p) { marker(p, color, true); }});
  }
  return assets;
}

}  // namespace quorvane::assetgen
