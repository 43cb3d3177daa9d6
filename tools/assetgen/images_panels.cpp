// Panels, plates, masks, popup backdrops and the full-screen frames of the screens. Every frame
// puts glass behind the boxes of hub/screen_layout.h, so the screens' texts and lists land on it.
#include "hub/screen_layout.h"
#include "tools/assetgen/style.h"

namespace quorvane::assetgen {

namespace {

namespace L = layout;
// vignette and popupPanel take these as the picture's size, so they suit full-screen pictures and
// not the smaller plates.
constexpr int kPanelScreenW = 1280, kPanelScreenH = 725;

using Draw = std::function<void(cairo_t*)>;

// The context lasts for one picture and ends before the file is written, so a draw function may
// leave the source or line width changed without touching the next picture.
void savePicture(const std::string& path, int w, int h, const Draw& draw) {
  Surface s = newSurface(w, h);
  {
    Context cr = newContext(s);
    draw(cr.get());
  }
  writePng(s, path);
}

void panel(cairo_t* cr, const L::Box& b, const PanelLook& look = {}) { drawGlassPanel(cr, b.x, b.y, b.w, b.h, look); }

// A screen's title plate: glass with a lit bar down its left edge.
void titlePlate(cairo_t* cr, const L::Box& b) {
  // The bar keeps 16 units clear above and below, so the plate has to be higher than 32; one 64
  // high gets a bar of 32.
  panel(cr, b, {.fillAlpha = 0.82, .cut = 14});
  cairo_save(cr);
  setColor(cr, palette::kCyan, 0.9);
  cairo_rectangle(cr, b.x + 8, b.y + 16, 4, b.h - 32);
  cairo_fill(cr);
  cairo_restore(cr);
  glow(
      cr, [&](cairo_t* c) { cairo_rectangle(c, b.x + 8, b.y + 16, 4, b.h - 32); }, palette::kCyan, 0, 6, 0.6);
}

// Three small status lights in a panel's top right corner.
void statusLights(cairo_t* cr, double right, double top) {
  cairo_save(cr);
  for (int i = 0; i < 3; ++i) {
    // The rightmost light comes first and is the bright one. They are 7 wide and step 12 to the
    // left: for right = 544 they begin at 524, 512 and 500.
    setColor(cr, palette::kCyan, i == 0 ? 0.9 : 0.35);
    cairo_rectangle(cr, right - 20 - i * 12, top + 10, 7, 4);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A darker tray along the bottom of a panel, for its buttons.
void buttonTray(cairo_t* cr, double x, double y, double w, double h) {
  // The tray has square corners, so callers keep it 4 units inside the panel's outline.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.0, 0.03, 0.07, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.0, 0.02, 0.05, 0.25);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  drawDivider(cr, x, y, w, palette::kCyan, 0.7);
}

// A faint darkening towards the screen's corners, so frames over pictures read clearly.
void vignette(cairo_t* cr, double strength) {
  cairo_save(cr);
  // Clear within 200 units of the centre, growing to full strength at 820. The corners are about
  // 735 away and get some 86% of it, so a strength of 0.55 gives them an alpha of about 0.47.
  cairo_pattern_t* p = cairo_pattern_create_radial(kPanelScreenW / 2.0, kPanelScreenH / 2.0, 200, kPanelScreenW / 2.0,
                                                   kPanelScreenH / 2.0, 820);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0.01, 0.03, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0.01, 0.03, strength);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Plates and panels placed by the screens.

void dialogBox(cairo_t* cr) {
  // Drawn for the 1280x350 picture set in panelAssets. The main panel spans y 52 to 344; the small
  // plate ends at y 66 and overlaps it by 14, so it must come second to lie on top.
  panel(cr, {8, 52, 1264, 292}, {.fillAlpha = 0.86, .cut = 24});
  panel(cr, {24, 4, 520, 62}, {.fillAlpha = 0.9, .cut = 14});
  drawDivider(cr, 30, 122, 1220, palette::kCyan, 0.25);
  // A pair of chevrons in the corner: tap to go on.
  cairo_save(cr);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  for (int i = 0; i < 2; ++i) {
    setColor(cr, palette::kCyan, i == 0 ? 0.45 : 0.9);
    cairo_move_to(cr, 1222, 300 + i * 11);
    cairo_line_to(cr, 1234, 311 + i * 11);
    cairo_line_to(cr, 1246, 300 + i * 11);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  statusLights(cr, 544, 4);
}

void textBoxes(cairo_t* cr) {
  // The layout gives screen positions, so the image's own origin is taken off. An area at x 100 in
  // an image at x 60 gets its glass at 100 - 16 - 60 = 24.
  const double ox = L::kTextBoxesImage.x, oy = L::kTextBoxesImage.y;
  // Less 16 on all four sides, 800x412 leaves 768x380; less 16 at the sides and 8 above and below,
  // the second box leaves 768x164. panelAssets makes masks of both sizes, so keep the numbers in
  // step.
  const L::Box a{L::kDescriptionArea.x - 16 - ox, L::kDescriptionArea.y - 16 - oy, 800, 412};
  const L::Box b{L::kEventsArea.x - 16 - ox, L::kEventsArea.y - 8 - oy, 800, 180};
  panel(cr, a);
  panel(cr, b, {.cut = 12});
  statusLights(cr, a.right(), a.y);
  statusLights(cr, b.right(), b.y);
}

void namePlate(cairo_t* cr) {
  const double w = L::kNamePlate.w, h = L::kNamePlate.h;
  const PathFn shape = [&](cairo_t* c) {
    cairo_move_to(c, 40, 8);
    cairo_line_to(c, w - 40, 8);
    cairo_line_to(c, w - 8, h / 2);
    cairo_line_to(c, w - 40, h - 8);
    cairo_line_to(c, 40, h - 8);
    cairo_line_to(c, 8, h / 2);
    cairo_close_path(c);
  };
  glow(cr, shape, palette::kCyan, 3, 8, 0.5);
  cairo_save(cr);
  shape(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, h - 8);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.06, 0.17, 0.28, 0.88);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.06, 0.12, 0.92);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setColor(cr, palette::kCyan, 0.85);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // An inner rule and bright tips at both ends.
  setColor(cr, palette::kCyan, 0.25);
  cairo_rectangle(cr, 52, h - 18, w - 104, 1);
  cairo_fill(cr);
  setColor(cr, palette::kCyan, 0.95);
  for (double side : {0.0, 1.0}) {
    // In a plate 72 high the slanted edge, 16 units in from the point, lies 14 from the middle
    // line, just like the triangle's corners. In a lower plate the triangles would stick out.
    const double tip = side == 0 ? 8 : w - 8, inward = side == 0 ? 1 : -1;
    cairo_move_to(cr, tip, h / 2);
    cairo_line_to(cr, tip + inward * 16, h / 2 - 14);
    cairo_line_to(cr, tip + inward * 16, h / 2 + 14);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// The galaxy map's scanner panels are solid glass: the markers they stand over do not show through.
void travelPopulation(cairo_t* cr) { panel(cr, {6, 6, 288, 120}, {.fillAlpha = 1, .cut = 12}); }

void travelEvents(cairo_t* cr) {
  panel(cr, {6, 6, 328, 220}, {.fillAlpha = 1, .cut = 12});
  statusLights(cr, 334, 6);
}

void textInput(cairo_t* cr) {
  // The 220x72 picture leaves 6 around the 208x60 field for the glow. Glow, well and rim repeat
  // the same box and radius, so a change must reach all three.
  glow(
      cr, [](cairo_t* c) { roundedPath(c, 6, 6, 208, 60, 10); }, palette::kCyan, 2, 6, 0.5);
  drawWell(cr, 6, 6, 208, 60, 10);
  cairo_save(cr);
  roundedPath(cr, 6, 6, 208, 60, 10);
  setColor(cr, palette::kCyan, 0.8);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void categoryRow(cairo_t* cr) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 500, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.35, 0.80, 0.82, 0.42);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0.20, 0.55, 0.62, 0.30);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.12, 0.35, 0.45, 0.22);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, 500, 24);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  setColor(cr, palette::kCyan, 1.0);
  cairo_rectangle(cr, 0, 0, 4, 24);
  cairo_fill(cr);
  setColor(cr, palette::kCyan, 0.7);
  // A rectangle one unit high on whole coordinates fills exactly one row of pixels; a stroked line
  // centred on a whole y would spread over two.
  cairo_rectangle(cr, 0, 23, 500, 1);
  cairo_fill(cr);
}

void itemRow(cairo_t* cr) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, 97);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.06, 0.16, 0.26, 0.78);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.07, 0.14, 0.82);
  cairo_set_source(cr, p);
  // Covers y 3 to 97 of the 100, so rows stacked edge to edge show 6 clear units between them.
  cairo_rectangle(cr, 0, 3, 500, 94);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  setColor(cr, palette::kCyan, 0.22);
  cairo_rectangle(cr, 0, 3, 500, 1);
  cairo_fill(cr);
  setColor(cr, palette::kCyan, 0.6);
  cairo_rectangle(cr, 0, 3, 3, 94);
  cairo_fill(cr);
  setColor(cr, {0, 0, 0}, 0.5);
  cairo_rectangle(cr, 0, 96, 500, 1);
  cairo_fill(cr);
}

void mask(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
}

// ---------------------------------------------------------------------------------------------
// Popup backdrops: the screen dimmed, and a panel with a title line and the text area.

void popupPanel(cairo_t* cr, const L::Box& b) {
  // The scrim comes first, or it would dim the panel too.
  drawScrim(cr, kPanelScreenW, kPanelScreenH, 0.55, 0.72);
  panel(cr, b, {.fillAlpha = 0.97, .cut = 26});
  // kPopupDividerY is a screen position shared by both popups, not an offset from b, so both
  // panels have to reach across it.
  drawDivider(cr, b.x + 20, L::kPopupDividerY, b.w - 40, palette::kCyan, 0.8);
  // Moves the lights 96 to the left, which leaves the corner itself free.
  statusLights(cr, b.right() - 96, b.y);
}

void popupInfo(cairo_t* cr) { popupPanel(cr, L::kInfoPanel); }

void popupCombat(cairo_t* cr) {
  popupPanel(cr, L::kCombatPanel);
  // Ends 4 above the panel's bottom: with the bottom at 640 and the tray starting at 560 it is 76
  // high and stops at 636.
  buttonTray(cr, L::kCombatPanel.x + 4, L::kPopupTrayY, L::kCombatPanel.w - 8,
             L::kCombatPanel.bottom() - L::kPopupTrayY - 4);
}

// ---------------------------------------------------------------------------------------------
// Full-screen frames.

void combatFrame(cairo_t* cr) {
  // Goes first so that the glass drawn after it is not darkened.
  vignette(cr, 0.55);
  panel(cr, L::kEnemyStats, {.cut = 14});
  panel(cr, L::kPlayerStats, {.cut = 14});
  const L::Box v = L::kShipView;
  drawBrackets(cr, v.x, v.y, v.w, v.h, 34, palette::kCyan, 0.75, 2.5);
  cairo_save(cr);
  setColor(cr, palette::kCyan, 0.22);
  cairo_set_line_width(cr, 1.2);
  cairo_arc(cr, v.cx(), v.cy(), v.h * 0.56, 0, 2 * kPi);
  cairo_stroke(cr);
  for (int i = 0; i < 72; ++i) {
    // A mark stands at each 5 degrees and a long one at each 30. The ring's radius is a little
    // over half the box's height: for a height of 400 it is 224, passing 24 beyond top and bottom.
    const double a = i * 2 * kPi / 72, r0 = v.h * 0.56, r1 = r0 + (i % 6 == 0 ? 12 : 5);
    cairo_move_to(cr, v.cx() + std::cos(a) * r0, v.cy() + std::sin(a) * r0);
    cairo_line_to(cr, v.cx() + std::cos(a) * r1, v.cy() + std::sin(a) * r1);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  panel(cr, L::kCombatText, {.fillAlpha = 0.78});
  const L::Box t = L::kCombatTray;
  panel(cr, t, {.fillAlpha = 0.72, .cut = 16, .cornerMarks = false});
  // Slot positions are centres, hence half of 320 and of 96 taken off; a slot at x 200 gets a well
  // from 40 to 360.
  for (double x : L::kCombatSlotX) drawWell(cr, x - 160, L::kCombatSlotY - 48, 320, 96, 10);
}

void marketFrame(cairo_t* cr) {
  vignette(cr, 0.4);
  titlePlate(cr, L::kMarketTitle);
  panel(cr, L::kMarketCredits, {.cut = 12});
  const L::Box tabs = L::kMarketTabs;
  panel(cr, tabs, {.fillAlpha = 0.7, .cut = 10, .cornerMarks = false});
  drawDivider(cr, tabs.x + 8, tabs.bottom() - 6, tabs.w - 16, palette::kCyan, 0.7);
  const L::Box list = L::kMarketList;
  panel(cr, list, {.fillAlpha = 0.82, .cut = 20});
  cairo_save(cr);
  setColor(cr, palette::kCyan, 0.10);
  cairo_rectangle(cr, list.x + 6, list.y + 6, list.w - 12, L::kMarketHeaderH);
  cairo_fill(cr);
  cairo_restore(cr);
  // Uses the same sum as the header strip, so the line stays on the strip's lower edge whatever
  // kMarketHeaderH is.
  drawDivider(cr, list.x + 6, list.y + 6 + L::kMarketHeaderH, list.w - 12, palette::kCyan, 0.8);
}

void techFrame(cairo_t* cr) {
  vignette(cr, 0.4);
  titlePlate(cr, L::kTechTitle);
  panel(cr, L::kTechCredits, {.cut = 12});
  const L::Box rows = L::kTechRows;
  panel(cr, rows, {.fillAlpha = 0.8, .cut = 20});
  // Wells per row. They are painted into the picture, so boxes placed over them need the same
  // counts.
  const int boxes[6] = {5, 5, 5, 5, 5, 2};
  for (int r = 0; r < 6; ++r) {
    const double cy = rows.y + L::kTechRowH * (r + 0.5);
    if (r > 0) drawDivider(cr, rows.x + 12, rows.y + L::kTechRowH * r, rows.w - 24, palette::kCyan, 0.28);
    // Centres of the first and last box: with five boxes they are four steps apart, with two just
    // one. The bar between them is drawn before the wells so that the wells lie over it.
    const double first = L::kTechBoxX + L::kUpgradeBox / 2, last = first + L::kTechBoxStep * (boxes[r] - 1);
    cairo_save(cr);
    setColor(cr, palette::kCyan, 0.35);
    cairo_rectangle(cr, first, cy - 1.5, last - first, 3);
    cairo_fill(cr);
    cairo_restore(cr);
    // A well is 80 across and starts 4 left of its box, which frames a box of 72 evenly. With
    // another kUpgradeBox the 4, 40 and 80 have to change too.
    for (int i = 0; i < boxes[r]; ++i) drawWell(cr, L::kTechBoxX - 4 + L::kTechBoxStep * i, cy - 40, 80, 80, 8);
  }
  panel(cr, L::kTechDetail, {.fillAlpha = 0.84, .cut = 16});
}

void shipFrame(cairo_t* cr) {
  vignette(cr, 0.4);
  titlePlate(cr, L::kShipTitle);
  panel(cr, L::kMissionLog, {.cut = 14});
  panel(cr, L::kCargoList, {.cut = 14});
  panel(cr, L::kShipStatus, {.cut = 14});
  // The ship bay: a lit landing pad under the ship and brackets around it.
  const L::Box bay = L::kShipBay;
  const double padY = bay.bottom() - 24;
  glow(
      cr,
      [&](cairo_t* c) {
        // Squashes the circle to a flat ellipse with radii 150 and 33. The restore puts the scale
        // back while the path keeps its shape, so the glow is not drawn in squashed units.
        cairo_save(c);
        cairo_translate(c, bay.cx(), padY);
        cairo_scale(c, 1.0, 0.22);
        cairo_arc(c, 0, 0, 150, 0, 2 * kPi);
        cairo_restore(c);
      },
      palette::kCyan, 0, 18, 0.35);
  cairo_save(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, bay.cx(), padY);
    cairo_scale(cr, 1.0, 0.22);
    cairo_arc(cr, 0, 0, 150 - i * 36, 0, 2 * kPi);
    // Restored before the stroke: the path is already flattened, but the pen follows the scale in
    // force when stroking and would thin out at the top and bottom of the ring. The three radii
    // are 150, 114 and 78.
    cairo_restore(cr);
    setColor(cr, palette::kCyan, 0.7 - i * 0.18);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  drawBrackets(cr, bay.x, bay.y, bay.w, bay.h, 26, palette::kCyan, 0.6, 2);
}

void settingsFrame(cairo_t* cr) {
  const L::Box p = L::kSettingsPanel;
  panel(cr, p, {.fillAlpha = 0.82, .cut = 26});
  drawDivider(cr, p.x + 20, L::kSettingsDividerY, p.w - 40, palette::kCyan, 0.8);
  for (const L::Box& w : {L::kMusicWell, L::kEffectsWell, L::kOptionsWell}) drawWell(cr, w.x, w.y, w.w, w.h, 12);
  // The same inset of 4 as in popupCombat. kSettingsTrayY must lie above the panel's bottom less
  // 4, or the height turns negative.
  buttonTray(cr, p.x + 4, L::kSettingsTrayY, p.w - 8, p.bottom() - L::kSettingsTrayY - 4);
  statusLights(cr, p.right() - 20, p.y);
}

Asset picture(const std::string& name, int w, int h, Draw draw, int cost = 1) {
  // The size and the draw function are copied into the asset and used when it is given a path. The
  // cost is just passed on; the full-screen pictures state 2.
  return {name, cost, [=](const std::string& path) { savePicture(path, w, h, draw); }};
}

Asset maskOf(int w, int h) {
  // The name is built from the size: maskOf(768, 380) makes mask768x380.png.
  return picture("mask" + std::to_string(w) + "x" + std::to_string(h) + ".png", w, h, mask);
}

}  // namespace

std::vector<Asset> panelAssets() {
  // Sizes given here as plain numbers repeat ones inside the draw functions, such as 500x24 in
  // categoryRow; changing one side alone cuts the drawing off or leaves an empty margin.
  return {
      picture("ui_dialog.png", 1280, 350, dialogBox),
      picture("ui_system_main_text_boxes.png", static_cast<int>(L::kTextBoxesImage.w),
              static_cast<int>(L::kTextBoxesImage.h), textBoxes),
      picture("ui_system_main_systemname.png", static_cast<int>(L::kNamePlate.w), static_cast<int>(L::kNamePlate.h),
              namePlate),
      picture("ui_travel_population.png", static_cast<int>(L::kTravelPopulation.w),
              static_cast<int>(L::kTravelPopulation.h), travelPopulation),
      picture("ui_travel_events.png", static_cast<int>(L::kTravelEvents.w), static_cast<int>(L::kTravelEvents.h),
              travelEvents),
      picture("popup_textinput.png", 220, 72, textInput),
      picture("tableLine500x24.png", 500, 24, categoryRow),
      picture("tableLine500x100.png", 500, 100, itemRow),
      maskOf(768, 380),
      maskOf(768, 164),
      maskOf(1076, 276),
      maskOf(1076, 404),
      maskOf(288, 572),
      maskOf(296, 572),
      maskOf(552, 396),
      picture("popup_info.png", kPanelScreenW, kPanelScreenH, popupInfo, 2),
      picture("popup_combat.png", kPanelScreenW, kPanelScreenH, popupCombat, 2),
      picture("ui_combat.png", kPanelScreenW, kPanelScreenH, combatFrame, 2),
      picture("ui_buysell.png", kPanelScreenW, kPanelScreenH, marketFrame, 2),
      picture("ui_upgrades.png", kPanelScreenW, kPanelScreenH, techFrame, 2),
      picture("ui_ship_management.png", kPanelScreenW, kPanelScreenH, shipFrame, 2),
      picture("ui_settings.png", kPanelScreenW, kPanelScreenH, settingsFrame, 2),
  };
}

}  // namespace quorvane::assetgen
