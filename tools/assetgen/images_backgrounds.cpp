// Full-screen pictures: the planets behind each system's screens, the victory, the galaxy map's
// deep space, the title, the loading screen, the settings and credits backdrop and its fade.
#include "tools/assetgen/space.h"
#include "tools/assetgen/style.h"

namespace quorvane::assetgen {

namespace {

// Paints the full-screen pictures, one function for each, and lists them in backgroundAssets() for
// the generator to run. The planet and space painters work on a float Picture from back to front,
// and saveJpeg() turns it into a surface and a file. The title and loading screens do that
// conversion themselves, because their lettering is drawn with cairo on top of the finished
// surface. The credits overlay uses cairo alone, since it needs transparency and no per-pixel
// painting. The painters share constants but no changing state, so their order does not matter.
constexpr int kW = 1280, kTallH = 768, kScreenH = 725;
constexpr int kJpegQuality = 90;
// The colour the settings backdrop fades to at its top and bottom edges; the credits overlay
// fades the scrolling text into the same colour.
const Rgb kBackdropEdge = {0.010, 0.022, 0.050};

// The seed here drives only the dither, not the picture's content.
void saveJpeg(const Picture& pic, const std::string& path, std::uint64_t seed) {
  writeJpeg(pictureToSurface(pic, seed), path, kJpegQuality);
}

// ---------------------------------------------------------------------------------------------
// The system backgrounds: one planet each, lit from the upper left, with a moon or rings.

void planetGreen(const std::string& path) {
  Picture pic(kW, kTallH);
  // Each painter keeps its seeds in its own block of ten, here 11 to 14, with the last one for the
  // dither. Changing a seed redraws that one element and leaves the others alone.
  paintSpace(pic, {.seed = 11, .nebulaA = {0.08, 0.40, 0.36}, .nebulaB = {0.20, 0.22, 0.50}, .nebulaStrength = 0.90});
  paintSun(pic, 60, 70, 26, {1.0, 0.95, 0.80}, 0.55);
  paintPlanet(pic, {.seed = 12,
                    .cx = 560,
                    .cy = 190,
                    .radius = 34,
                    .surface = rockSurface,
                    .atmosphere = {0.5, 0.6, 0.7},
                    .atmosphereStrength = 0.1,
                    .haloWidth = 0.03});
  // Painted after the sky, sun and moon, so it lies in front of them. Its centre and radius carry
  // it past the right edge (990 + 370 = 1360) and the bottom (560 + 370 = 930), which leaves the
  // left of the picture open.
  paintPlanet(pic, {.seed = 13,
                    .cx = 990,
                    .cy = 560,
                    .radius = 370,
                    .spin = 0.8,
                    .tilt = 0.3,
                    .surface = lushSurface,
                    .clouds = earthClouds,
                    .atmosphere = {0.45, 0.95, 0.70},
                    .atmosphereStrength = 0.9,
                    .haloWidth = 0.05});
  saveJpeg(pic, path, 14);
}

void planetRed(const std::string& path) {
  Picture pic(kW, kTallH);
  paintSpace(pic, {.seed = 21,
                   .baseTop = {0.03, 0.012, 0.02},
                   .baseBottom = {0.05, 0.02, 0.03},
                   .nebulaA = {0.55, 0.14, 0.12},
                   .nebulaB = {0.42, 0.12, 0.40},
                   .nebulaStrength = 1.00,
                   .nebulaCover = 0.6});
  paintSun(pic, 120, 40, 22, {1.0, 0.85, 0.70}, 0.6);
  paintPlanet(pic, {.seed = 22,
                    .cx = 330,
                    .cy = 250,
                    .radius = 22,
                    .surface = rockSurface,
                    .atmosphereStrength = 0.05,
                    .haloWidth = 0.03});
  // A second, smaller moon, with its own seed so that it does not repeat the first one's surface.
  paintPlanet(pic, {.seed = 23,
                    .cx = 215,
                    .cy = 330,
                    .radius = 12,
                    .surface = rockSurface,
                    .atmosphereStrength = 0.05,
                    .haloWidth = 0.03});
  // The centre lies below the 768-pixel picture, so only the upper part shows, as a broad arc
  // whose top is at 930 - 640 = 290. Picture y grows downwards, so the negative lightX and lightY
  // put the light at the upper left, on the same side as the sun painted above.
  paintPlanet(pic, {.seed = 24,
                    .cx = 900,
                    .cy = 930,
                    .radius = 640,
                    .lightX = -0.5,
                    .lightY = -0.7,
                    .lightZ = 0.5,
                    .spin = 2.1,
                    .tilt = -0.2,
                    .surface = desertSurface,
                    .clouds = thinClouds,
                    .cloudColor = {0.95, 0.75, 0.6},
                    .atmosphere = {1.0, 0.55, 0.35},
                    .atmosphereStrength = 0.8,
                    .haloWidth = 0.04,
                    .duskColor = {1.0, 0.3, 0.2}});
  saveJpeg(pic, path, 25);
}

void planetBlue(const std::string& path) {
  Picture pic(kW, kTallH);
  paintSpace(pic, {.seed = 31, .nebulaA = {0.10, 0.30, 0.65}, .nebulaB = {0.12, 0.55, 0.70}, .nebulaStrength = 1.00});
  paintSun(pic, 80, 110, 24, {0.85, 0.92, 1.0}, 0.6);
  paintPlanet(pic, {.seed = 32,
                    .cx = 620,
                    .cy = 150,
                    .radius = 46,
                    .spin = 1.0,
                    .surface = iceSurface,
                    .atmosphere = {0.6, 0.8, 1.0},
                    .atmosphereStrength = 0.2,
                    .haloWidth = 0.04});
  // Spans x from 670 to 1350 and y from 130 to 810, so it is cut slightly at the right and the
  // bottom. The moon at x = 620 stays clear of its left edge.
  paintPlanet(pic, {.seed = 33,
                    .cx = 1010,
                    .cy = 470,
                    .radius = 340,
                    .spin = 0.3,
                    .tilt = 0.35,
                    .surface = oceanSurface,
                    .clouds = stormClouds,
                    .atmosphere = {0.30, 0.62, 1.0},
                    .atmosphereStrength = 1.15,
                    .haloWidth = 0.06});
  saveJpeg(pic, path, 34);
}

void planetYellow(const std::string& path) {
  Picture pic(kW, kTallH);
  paintSpace(pic, {.seed = 41,
                   .baseTop = {0.025, 0.02, 0.03},
                   .baseBottom = {0.04, 0.03, 0.03},
                   .nebulaA = {0.50, 0.34, 0.12},
                   .nebulaB = {0.30, 0.16, 0.30},
                   .nebulaStrength = 0.84});
  paintSun(pic, 90, 60, 24, {1.0, 0.9, 0.7}, 0.55);
  paintPlanet(pic, {.seed = 42,
                    .cx = 300,
                    .cy = 560,
                    .radius = 28,
                    .surface = rockSurface,
                    .atmosphereStrength = 0.05,
                    .haloWidth = 0.03});
  // The body spans x from 660 to 1260, inside the picture's width, and only its foot is cut off,
  // at y = 820. The moon stands well to the left at x = 300.
  paintPlanet(
      pic,
      {.seed = 43,
       .cx = 960,
       .cy = 520,
       .radius = 300,
       .spin = 0.4,
       .tilt = 0.22,
       .surface = gasGiantSurface,
       .atmosphere = {1.0, 0.82, 0.55},
       .atmosphereStrength = 0.7,
       .haloWidth = 0.05,
       .duskColor = {1.0, 0.5, 0.2},
       .rings = {
           .inner = 1.35, .outer = 2.15, .flatten = 0.2, .roll = -0.22, .color = {0.86, 0.74, 0.55}, .opacity = 0.85}});
  saveJpeg(pic, path, 44);
}

// The victory: the player's own planet at sunrise, the sun just clearing the horizon.
void planetHome(const std::string& path) {
  Picture pic(kW, kTallH);
  paintSpace(pic, {.seed = 51, .nebulaA = {0.30, 0.25, 0.60}, .nebulaB = {0.10, 0.45, 0.55}, .nebulaStrength = 0.80});
  // The moon keeps to the top right: the victory popup's words stand on the left.
  paintPlanet(pic, {.seed = 52,
                    .cx = 1110,
                    .cy = 150,
                    .radius = 40,
                    .surface = rockSurface,
                    .atmosphereStrength = 0.05,
                    .haloWidth = 0.03});
  // Named because the sun's height below is worked out from them; moving the planet takes the sun
  // along vertically, though not sideways.
  const double horizonX = 880, horizonY = 1180, radius = 780;
  // The light comes from above and slightly to the right, matching the sun's place right of the
  // planet's centre (960 against 880). The small lightZ keeps it grazing, so the lit part gathers
  // near the horizon.
  paintPlanet(pic, {.seed = 53,
                    .cx = horizonX,
                    .cy = horizonY,
                    .radius = radius,
                    .lightX = 0.35,
                    .lightY = -0.9,
                    .lightZ = 0.12,
                    .spin = 1.3,
                    .tilt = 0.1,
                    .lean = -1.1,
                    .surface = terranSurface,
                    .clouds = earthClouds,
                    .atmosphere = {0.45, 0.75, 1.0},
                    .atmosphereStrength = 0.9,
                    .haloWidth = 0.04,
                    .duskColor = {1.0, 0.55, 0.25},
                    .ambient = 0.03});
  // The planet's top is at 1180 - 780 = 400, so the sun's centre sits at y = 388, just above it.
  // It is painted after the planet so that its light also falls over the horizon.
  paintSun(pic, 960, horizonY - radius - 12, 30, {1.0, 0.85, 0.6}, 1.0);
  saveJpeg(pic, path, 54);
}

void deepSpace(const std::string& path) {
  Picture pic(kW, kTallH);
  // No sun or planet follows, so the sky carries the whole picture: it sets its own star counts
  // and a band centred across the width at x = 640.
  paintSpace(pic, {.seed = 61,
                   .baseTop = {0.008, 0.016, 0.04},
                   .baseBottom = {0.012, 0.02, 0.05},
                   .nebulaA = {0.10, 0.38, 0.50},
                   .nebulaB = {0.32, 0.14, 0.48},
                   .nebulaStrength = 0.84,
                   .nebulaScale = 2.0,
                   .nebulaCover = 0.55,
                   .dimStars = 3800,
                   .brightStars = 16,
                   .bandX = 640,
                   .bandY = 420,
                   .bandAngle = -0.32,
                   .bandStrength = 1.0});
  saveJpeg(pic, path, 62);
}

// ---------------------------------------------------------------------------------------------
// The game's name, in the display face with a cyan glow and a fine rule beneath it.

void drawTitle(cairo_t* cr, double cx, double baseline, double size) {
  // Sizes here follow the letter size, so the title keeps its proportions at 150 on the main menu
  // and at 84 on the loading screen. The small diamond on the rule is the exception, with a fixed
  // size.
  const double spacing = size * 0.1;
  // One function builds the outline for both the glow and the fill, so the two cannot drift apart.
  const PathFn letters = [&](cairo_t* c) {
    textPath(c, "QUORVANE", kDisplayBold, size, cx, baseline, Align::Centre, spacing);
  };
  // The glow goes down first, so the bright letters stay crisp on top of it.
  glow(cr, letters, palette::kCyan, 0, size * 0.16, 0.85);
  cairo_save(cr);
  letters(cr);
  // Runs from near the top of the letters to the baseline, in the context's coordinates: for size
  // 150 at baseline 172, from y = 67 to y = 172.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseline - size * 0.7, 0, baseline);
  cairo_pattern_add_color_stop_rgb(fill, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(fill, 0.55, 0.85, 1.0, 0.98);
  cairo_pattern_add_color_stop_rgb(fill, 1, palette::kCyan.r, palette::kCyan.g, palette::kCyan.b);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this gives up only the one made here;
  // without it the pattern would leak.
  cairo_pattern_destroy(fill);
  cairo_restore(cr);
  // Must use the same text, face, size and spacing as the outline above, or the rule would no
  // longer match the name's width.
  const double width = textWidth(cr, "QUORVANE", kDisplayBold, size, spacing);
  const double y = baseline + size * 0.16;
  // Starts 0.62 widths left of the centre and runs 1.24 widths, so the rule passes the name by 12%
  // of its width at each end.
  drawDivider(cr, cx - width * 0.62, y, width * 1.24, palette::kCyan, 0.9);
  cairo_save(cr);
  setColor(cr, palette::kCyan, 0.95);
  // A diamond 12 wide and 11.5 high, centred at y + 0.75 on the rule.
  cairo_move_to(cr, cx, y - 5);
  cairo_line_to(cr, cx + 6, y + 0.75);
  cairo_line_to(cr, cx, y + 6.5);
  cairo_line_to(cr, cx - 6, y + 0.75);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The title: a dark world with city lights under a dawn, the name above.
void mainMenu(const std::string& path) {
  Picture pic(kW, kTallH);
  paintSpace(pic, {.seed = 71,
                   .nebulaA = {0.08, 0.42, 0.55},
                   .nebulaB = {0.30, 0.16, 0.55},
                   .nebulaStrength = 1.10,
                   .nebulaCover = 0.6,
                   .dimStars = 3000,
                   .brightStars = 14});
  // With its centre far below the picture, only a cap of the planet shows: its top is at 1530 -
  // 980 = 550, and at the bottom edge it reaches from about x = 24 to x = 1256. The negative
  // lightZ puts the light behind the planet, so the side in view is mostly night, where the city
  // lights belong.
  paintPlanet(pic, {.seed = 72,
                    .cx = 640,
                    .cy = 1530,
                    .radius = 980,
                    .lightX = 0.0,
                    .lightY = -0.55,
                    .lightZ = -0.83,
                    .spin = 0.6,
                    .tilt = 0.05,
                    .lean = -1.2,
                    .surface = terranSurface,
                    .clouds = earthClouds,
                    .atmosphere = {0.35, 0.85, 0.95},
                    .atmosphereStrength = 1.4,
                    .haloWidth = 0.035,
                    .nightLightColor = {1.0, 0.8, 0.5},
                    .duskColor = {0.4, 0.9, 1.0},
                    .ambient = 0.01});
  // Sits 6 pixels below the top of the planet's edge at 550, so it has to be painted after the
  // planet to show there.
  paintSun(pic, 640, 556, 16, {0.7, 0.95, 1.0}, 0.9);
  // The lettering is drawn with cairo, so the picture becomes a surface first; the title therefore
  // goes on after the tone-mapping and is not changed by it.
  Surface s = pictureToSurface(pic, 73);
  Context cr = newContext(s);
  drawTitle(cr.get(), 640, 172, 150);  // the name stays above the button column
  cr.reset();
  writePng(s, path);
}

// Loading: the stars stretch into lines as the drive spins up.
void loadingScreen(const std::string& path) {
  Picture pic(kW, kScreenH);
  // No bright stars and few dim ones, because the streaks below take their place.
  paintSpace(pic, {.seed = 81,
                   .nebulaA = {0.08, 0.35, 0.50},
                   .nebulaB = {0.25, 0.12, 0.45},
                   .nebulaStrength = 0.70,
                   .dimStars = 900,
                   .brightStars = 0});
  // The streaks have their own generator, so changing them leaves the sky as it is. A change in
  // the number of draws per streak alters the streaks after it.
  Rng rng(82);
  const double cx = 640, cy = 330;
  for (int i = 0; i < 700; ++i) {
    const double angle = rng.range(0, 2 * kPi);
    // The power above 1 crowds the starting points towards the centre: a draw of 0.5 starts at
    // about 271 rather than 390.
    const double r0 = 40 + 700 * std::pow(rng.uniform(), 1.6);
    // Streaks lengthen with distance, which gives the rush outwards: 6 to 18 pixels long at radius
    // 40, but 111 to 333 at 740.
    const double length = r0 * rng.range(0.15, 0.45);
    // Kept dim because neighbouring splats overlap and their light adds up along the streak.
    const Rgb color = mix(palette::kCyan, Rgb{1, 1, 1}, rng.uniform()) * rng.range(0.05, 0.22);
    // One-pixel steps are close enough for the soft splats to merge into an unbroken line.
    for (double r = r0; r < r0 + length; r += 1.0) {
      // Zero at the start, full at the middle and back towards zero at the end, so a streak has no
      // hard tips.
      const double fade = std::sin(kPi * (r - r0) / length);
      // The width grows from about 0.74 at radius 40 to about 1.9 at the farthest. Streaks may run
      // off the picture, since the splat drops the pixels outside it.
      pic.splat(cx + std::cos(angle) * r, cy + std::sin(angle) * r, 0.7 + r / 900.0, color * fade);
    }
  }
  // Shares the streaks' centre and comes after them, so the lines seem to burst out of the light.
  paintSun(pic, cx, cy, 22, {0.6, 0.95, 1.0}, 0.7);
  Surface s = pictureToSurface(pic, 83);
  Context cr = newContext(s);
  drawTitle(cr.get(), 640, 600, 84);
  cairo_new_path(cr.get());
  // The title's rule falls at about y = 613 for this size, which leaves room for this line beneath
  // it.
  textPath(cr.get(), "LOADING", kDisplayFont, 34, 640, 672, Align::Centre, 10);
  setColor(cr.get(), palette::kCyan, 0.85);
  cairo_fill(cr.get());
  cr.reset();
  // saveJpeg() takes a Picture, so the surface that already carries the lettering is written
  // directly.
  writeJpeg(s, path, kJpegQuality);
}

// The settings and credits backdrop: quiet clouds that sink into a dark band at both edges.
void settingsBackground(const std::string& path) {
  Picture pic(kW, kScreenH);
  paintSpace(pic, {.seed = 91,
                   .nebulaA = {0.08, 0.32, 0.45},
                   .nebulaB = {0.20, 0.12, 0.40},
                   .nebulaStrength = 0.90,
                   .nebulaCover = 0.7,
                   .dimStars = 1600,
                   .brightStars = 6});
  for (int y = 0; y < kScreenH; ++y) {
    // The first term falls from 1 at the top row to 0 at y = 170, using reversed edges; the second
    // rises from 0 at y = 555 to nearly 1 at the last row. The two never overlap, so the larger
    // one is simply the band that applies, and the rows between keep their colours.
    const double edge = std::max(smoothstep(170, 0, y), smoothstep(kScreenH - 170.0, kScreenH, y));
    for (int x = 0; x < kW; ++x) pic.rgb(x, y) = mix(pic.rgb(x, y), kBackdropEdge, edge);
  }
  saveJpeg(pic, path, 92);
}

// The credits' fade: the backdrop's edge colour, opaque at the top and bottom, clear between,
// with a fine cyan line where the fade begins.
void creditsOverlay(const std::string& path) {
  // The surface starts fully transparent, so whatever the bands and lines leave untouched lets the
  // screen beneath show through.
  Surface s = newSurface(kW, kScreenH);
  Context cr = newContext(s);
  // Fades from solid at `from` to clear at `to`, in either direction, so one function serves both
  // edges.
  auto band = [&](double from, double to) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, from, 0, to);
    cairo_pattern_add_color_stop_rgba(p, 0, kBackdropEdge.r, kBackdropEdge.g, kBackdropEdge.b, 1.0);
    // Stays nearly solid for the first third and then drops away, so text vanishes before it
    // reaches the edge: in the top band alpha is still 0.92 at y = 66.5.
    cairo_pattern_add_color_stop_rgba(p, 0.35, kBackdropEdge.r, kBackdropEdge.g, kBackdropEdge.b, 0.92);
    cairo_pattern_add_color_stop_rgba(p, 1, kBackdropEdge.r, kBackdropEdge.g, kBackdropEdge.b, 0.0);
    cairo_set_source(cr.get(), p);
    // The rectangle is given by its upper side and a positive height, whichever way the fade runs:
    // from 725 to 535 it starts at y = 535 and is 190 high.
    cairo_rectangle(cr.get(), 0, std::min(from, to), kW, std::fabs(to - from));
    cairo_fill(cr.get());
    cairo_pattern_destroy(p);
  };
  band(0, 190);
  band(kScreenH, kScreenH - 190);
  // Centred, from x = 140 to 1140. Both lines lie inside their bands, where the colour is still
  // more than 90% opaque, and are drawn after the bands so that they are not covered.
  drawDivider(cr.get(), 140, 58, 1000, palette::kCyan, 0.55);
  drawDivider(cr.get(), 140, kScreenH - 60, 1000, palette::kCyan, 0.55);
  cr.reset();
  writePng(s, path);
}

}  // namespace

// Each entry pairs a file name with its relative cost and painter; a painter not listed here is
// not run. The extension has to agree with the writer its painter calls, since the painter
// receives only a path and picks the format itself. The overlay costs least because it draws only
// gradients and lines.
std::vector<Asset> backgroundAssets() {
  return {
      {"background_planet1.jpg", 6, planetGreen},
      {"background_planet_red.jpg", 6, planetRed},
      {"background_planet_blue.jpg", 6, planetBlue},
      {"background_planet_yellow.jpg", 6, planetYellow},
      {"background_planet2.jpg", 6, planetHome},
      {"background_prototype_space.jpg", 5, deepSpace},
      {"mainmenu.png", 6, mainMenu},
      {"loadingscreen.jpg", 4, loadingScreen},
      {"settings_background.jpg", 4, settingsBackground},
      {"credits_overlay.png", 1, creditsOverlay},
  };
}

}  // namespace quorvane::assetgen
