// Mock-ups: the screens put together from the generated images at the places hub/screen_layout.h gives,
// with sample texts in the game's faces, so the art can be judged as a player will see it.
#include <filesystem>

#include "hub/screen_layout.h"
#include "tools/assetgen/style.h"

namespace quorvane::assetgen {

namespace {

namespace L = layout;

// One picture in progress. Each call paints straight onto the canvas, so the order of calls is the
// stacking order and later items cover earlier ones. Images are loaded from the asset directory on
// every call, and a file that cannot be read throws.
class Screen {
 public:
  explicit Screen(const std::string& assetDir)
      : dir_(assetDir), surface_(newSurface(1280, 725)), cr_(newContext(surface_)) {
    cairo_set_source_rgb(cr_.get(), 0, 0, 0);
    cairo_paint(cr_.get());
  }
  // Places the image's top-left corner at (x, y). Only the exact extension .jpg selects the JPEG
  // reader, and any other name is read as PNG.
  void image(const std::string& name, double x, double y) {
    const std::filesystem::path path = std::filesystem::path(dir_) / name;
    const Surface s = path.extension() == ".jpg" ? readJpeg(path.string()) : readPng(path.string());
    paintSurface(cr_.get(), s, x, y);
  }
  // Halving as doubles keeps the true centre for odd sizes: an image 101 wide centred on 640
  // starts at 589.5. This one reads PNG only.
  void centred(const std::string& name, double cx, double cy) {
    const std::filesystem::path path = std::filesystem::path(dir_) / name;
    const Surface s = readPng(path.string());
    paintSurface(cr_.get(), s, cx - surfaceWidth(s) / 2.0, cy - surfaceHeight(s) / 2.0);
  }
  // Text with its top-left at (x, y), one line per '\n'.
  void text(const std::string& text, const std::string& font, double size, double x, double y, Rgb color = {1, 1, 1},
            Align align = Align::Left) {
    std::size_t start = 0;
    double line = 0;
    // The last line has no newline after it, so end falls back to the text's size and start then
    // steps past it to finish. For "a\nb" the pieces are 0..1 and 2..3, and start ends at 4. An
    // empty string makes one empty line.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      cairo_new_path(cr_.get());
      textPath(cr_.get(), text.substr(start, end - start), font, size, x, y + size * 0.8 + line * size * 1.2, align);
      setColor(cr_.get(), color, 1);
      cairo_fill(cr_.get());
      start = end + 1;
      line += 1;
    }
  }
  // The label's top sits 0.42 of its size above the centre, so size 50 at cy 654 starts at 633.
  // The pressed flag changes only the label, to black and 2 pixels lower, and the caller has to
  // pass the matching pressed image itself.
  void button(const std::string& image, const std::string& label, double cx, double cy, double size = 50,
              bool pressed = false) {
    centred(image, cx, cy);
    text(label, kDisplayFont, size, cx, cy - size * 0.42 + (pressed ? 2 : 0), pressed ? Rgb{0, 0, 0} : Rgb{1, 1, 1},
         Align::Centre);
  }
  // Releases the context before the surface is written. No drawing call may follow, because the
  // context is gone.
  void save(const std::string& path) {
    cr_.reset();
    writePng(surface_, path);
  }

 private:
  std::string dir_;
  // Declared before the context, which is built from it. Members are destroyed in reverse, so the
  // context also goes first.
  Surface surface_;
  Context cr_;
};

void systemMain(Screen& s) {
  s.image("background_planet_blue.jpg", 0, -20);
  s.image("ui_system_main_text_boxes.png", L::kTextBoxesImage.x, L::kTextBoxesImage.y);
  s.image("ui_system_main_systemname.png", L::kNamePlate.x, L::kNamePlate.y);
  s.text("Sol", kDisplayFont, 60, 640, 22, {1, 1, 1}, Align::Centre);
  // Text is not wrapped, so line breaks are placed by hand to suit the description area.
  s.text(
      "The home of humanity, a busy hub of trade\nbetween the inner worlds.\n\nPolice: High\nPirates: Low\nTraders: Swarms",
      kBodyFont, 30, L::kDescriptionArea.x, L::kDescriptionArea.y);
  s.text("-This system is suffering from a drought.\n-The spice must flow.", kBodyFont, 30, L::kEventsArea.x,
         L::kEventsArea.y);
  s.centred("ui_settings_button.png", L::kSettingsButtonCentre.x, L::kSettingsButtonCentre.y);
  // The entry at index 2, "ship", is shown pressed. Both the image name and the flag test for it,
  // so they have to change together.
  const char* labels[] = {"market", "tech", "ship", "travel"};
  for (int i = 0; i < 4; ++i)
    s.button(i == 2 ? "ui_system_main_button_pressed.png" : "ui_system_main_button.png", labels[i], L::kActivityColumnX,
             L::kFirstActivityY + L::kActivitySpacing * i, 50, i == 2);
  // The outline shares the button's centre and is painted first, so the button lies on top of it.
  s.centred("ui_mission_button_outline.png", L::kActivityColumnX, L::kMissionButtonY);
  s.button("ui_mission_button.png", "mission", L::kActivityColumnX, L::kMissionButtonY);
}

void combat(Screen& s) {
  s.image("background_planet_red.jpg", 0, -20);
  s.image("ui_combat.png", 0, 0);
  s.centred("ship_pirate1_shieldmedium.png", L::kEnemyShipCentre.x, L::kEnemyShipCentre.y);
  s.text("Pirate:\n\nShields: 64%\nHull: 100%", kBodyFont, 27, 32, 24);
  s.text("You:\n\nShields: 100%\nHull: 87%", kBodyFont, 27, 980, 24);
  s.text("The pirate demands that you surrender your cargo.\nYour shot hits the pirate's shields.", kBodyFont, 30, 110,
         362);
  s.button("ui_combat_button.png", "attack", 240, 654);
  // The pressed state is shown on one of the three buttons, to set it beside the normal look.
  s.button("ui_combat_button_pressed.png", "flee", 640, 654, 50, true);
  s.button("ui_combat_button.png", "yield", 1040, 654);
}

void market(Screen& s) {
  s.image("background_planet1.jpg", 0, -20);
  s.image("ui_buysell.png", 0, 0);
  s.text("Market", kDisplayFont, 50, 40, 24);
  s.text("Credits: 4000\nCargo Space: 12/20", kBodyFont, 26, 580, 20);
  s.button("ui_combat_button.png", "system", 1110, 54);
  // Cyan on Buy against white on Sell shows which list is open, in keeping with the "buy" button
  // on each row.
  s.text("Buy", kBodyFont, 30, 300, 112, palette::kCyan, Align::Centre);
  s.text("Sell", kBodyFont, 30, 940, 112, {1, 1, 1}, Align::Centre);
  // The headings and the cells below share these left edges, so moving a column moves both.
  const double cols[] = {40, 300, 470, 660, 860};
  const char* heads[] = {"Cargo Type", "Price", "No. Avail.", "Gal Diff (cr)", "Gal Diff (%)"};
  for (int i = 0; i < 5; ++i) s.text(heads[i], kBodyFont, 26, cols[i], 184);
  const char* rows[][5] = {{"Water", "21 cr", "7", "-4 cr", "-17%"},
                           {"Food Packs", "48 cr", "12", "+6 cr", "+14%"},
                           {"Medicine", "312 cr", "3", "0 cr", "0%"},
                           {"Robots", "940 cr", "1", "+80 cr", "+9%"}};
  // Rows are 70 apart, with text tops at 250, 320, 390 and 460. A button is placed by its centre,
  // hence the 16 added to the text's y.
  for (int r = 0; r < 4; ++r) {
    for (int i = 0; i < 5; ++i) s.text(rows[r][i], kBodyFont, 26, cols[i], 250 + 70.0 * r);
    s.button("ui_buysell_button.png", "buy", 1150, 266 + 70.0 * r, 30);
  }
}

void tech(Screen& s) {
  s.image("background_planet_yellow.jpg", 0, -20);
  s.image("ui_upgrades.png", 0, 0);
  s.text("Tech Upgrades", kDisplayFont, 50, 40, 24);
  s.text("Credits: 4000", kBodyFont, 30, 920, 30);
  const char* labels[] = {"Shields:", "Weapons:", "Navigation:", "Cargo:", "Scanning:", "Insurance:"};
  for (int r = 0; r < 6; ++r) {
    // Adding half a row gives the middle of row r, on which both the boxes and the label are lined
    // up.
    const double cy = L::kTechRows.y + L::kTechRowH * (r + 0.5);
    s.text(labels[r], kBodyFont, 30, 36, cy - 18);
    // The last row, Insurance, has two boxes where the others have five.
    for (int i = 0; i < (r == 5 ? 2 : 5); ++i) {
      // Sample state: the first two shield levels and the first insurance level are owned, and the
      // second weapon box is selected. That choice matches the "Weapons Mk. II" text drawn further
      // down.
      const bool owned = (r == 0 && i < 2) || (r == 5 && i == 0), selected = r == 1 && i == 1;
      const std::string img =
          std::string("ui_upgrades_button") + (owned ? "_obtained" : "") + (selected ? "_selected" : "") + ".png";
      // kTechBoxX is the left edge of the first box, so half a box is added because centred()
      // wants the middle.
      s.centred(img, L::kTechBoxX + L::kUpgradeBox / 2 + L::kTechBoxStep * i, cy);
    }
  }
  s.button("ui_buysell_button.png", "buy", L::kTechBuyCentre.x, L::kTechBuyCentre.y, 30);
  s.button("ui_buysell_button.png", "sell", L::kTechSellCentre.x, L::kTechSellCentre.y, 30);
  s.text("Weapons Mk. II\nCost: 6000 cr\n\nTwin pulse lasers that\nhit harder and more often.", kBodyFont, 30, 702,
         178);
  s.button("ui_combat_button.png", "system", 978, 652);
}

void shipManagement(Screen& s) {
  s.image("background_planet_blue.jpg", 0, -20);
  s.image("ui_ship_management.png", 0, 0);
  s.text("Ship Management", kDisplayFont, 50, 36, 24);
  // The table pieces are stacked by hand using the heights in their names: 112 + 24 = 136 for the
  // first row and 136 + 100 = 236 for the next. Texts start 10 pixels inside the left edge.
  s.image("tableLine500x24.png", 24, 112);
  s.text("Missions", kBodyFont, 20, 34, 113);
  s.image("tableLine500x100.png", 24, 136);
  s.text("Visit the market", kBodyFont, 25, 34, 170);
  s.image("tableLine500x24.png", 344, 112);
  s.text("Essentials", kBodyFont, 20, 354, 113);
  s.image("tableLine500x100.png", 344, 136);
  s.text("Water: 8", kBodyFont, 25, 354, 170);
  s.image("tableLine500x100.png", 344, 236);
  s.text("Food Packs: 4", kBodyFont, 25, 354, 270);
  s.centred("ship_placeholder.png", L::kShipPictureCentre.x, L::kShipPictureCentre.y);
  // The leading spaces make the indentation, as text() draws each line from the same x.
  s.text(
      "Credits: 4000\n\nHardware:\n   Shields: Mark I\n   Weapons: Mark I\n   Navigation: Mark I\n   Cargo: Mark I\n"
      "   Scanning: Mark I\n   Insurance: Basic\n\nReputation:\n   Police: Neutral\n   Pirates: Neutral",
      kBodyFont, 25, 980, 116);
  s.button("ui_system_main_button.png", "system", 1108, 640);
}

void popup(Screen& s) {
  // The whole market screen is drawn first as the backdrop, so any change to it shows up here too.
  market(s);
  s.image("popup_combat.png", 0, 0);
  s.text("Water", kDisplayFont, 50, L::kPopupTitle.x, L::kPopupTitle.y);
  s.centred("popup_button_close.png", L::kPopupCloseCentre.x, L::kPopupCloseCentre.y);
  // The price of 21 cr and the limit of 7 repeat the Water row in market(), so the two texts
  // should be changed together.
  s.text("Water currently costs 21 cr. Due to limited available stock,\nthe most you can purchase is 7.", kBodyFont, 30,
         102, 128);
  s.centred("popup_textinput.png", 640, 468);
  s.text("1", kBodyFont, 30, 640, 450, {1, 1, 1}, Align::Centre);
  // Minus and plus sit 190 pixels either side of the input field's centre at 640, and "max" stands
  // further right.
  s.button("ui_buysell_button.png", "-", 450, 468, 30);
  s.button("ui_buysell_button.png", "+", 830, 468, 30);
  s.button("ui_buysell_button.png", "max", 1000, 468, 30);
  s.button("ui_combat_button.png", "buy", 282, 616);
  s.button("ui_combat_button.png", "cancel", 998, 616);
}

void dialog(Screen& s) {
  s.image("background_planet_blue.jpg", 0, -20);
  // The figure is painted before the dialogue panel, so the panel covers any part of it that
  // reaches below 375.
  s.centred("testNPC.png", 640, 75 + 140);
  s.image("ui_dialog.png", 0, 375);
  s.text("Old Trader", kBodyFont, 40, 50, 384);
  s.text(
      "Welcome to Sol, young one. A ship, a hold and a few credits:\nthat is how every fortune in this galaxy began.",
      kBodyFont, 30, 30, 444);
}

void settings(Screen& s) {
  s.image("settings_background.jpg", 0, 0);
  s.image("ui_settings.png", 0, 0);
  s.text("Settings", kDisplayFont, 50, 72, 36);
  s.text("Music Volume: ", kBodyFont, 30, 80, 124);
  s.text("Effects Volume: ", kBodyFont, 30, 700, 124);
  s.text("Gameplay Options: ", kBodyFont, 30, 80, 262);
  const char* labels[] = {"Automatically ignore police when safe", "Automatically ignore pirates when safe",
                          "Automatically ignore traders when safe"};
  // The middle box uses the obtained image to show an option that is switched on. The boxes follow
  // the layout constants, but the labels use a fixed 328 + 84 * i, so a new spacing has to be
  // carried over to them by hand.
  for (int i = 0; i < 3; ++i) {
    s.image(i == 1 ? "ui_upgrades_button_obtained.png" : "ui_upgrades_button.png", L::kSettingsBoxX,
            L::kSettingsFirstBoxY + L::kSettingsBoxSpacing * i);
    s.text(labels[i], kBodyFont, 30, 176, 328 + 84 * i);
  }
  s.button("ui_combat_button.png", "save", 250, 634);
  s.button("ui_combat_button.png", "cancel", 1030, 634);
}

void title(Screen& s) {
  s.image("mainmenu.png", 0, -20);
  const char* labels[] = {"continue", "new game", "settings", "credits"};
  // The entries after the first move down by a net 20 pixels, which sets "continue" apart: the
  // centres are 250, 390, 510 and 630.
  for (int i = 0; i < 4; ++i)
    s.button("mainmenu_button.png", labels[i], 640, 250 + 120 * i + (i > 0 ? 70 : 0) - (i > 0 ? 50 : 0));
}

void galaxy(Screen& s) {
  s.image("background_prototype_space.jpg", 0, -20);
  const struct {
    const char* name;
    const char* marker;
    double x, y;
  } systems[] = {{"Sol", "location_blue_selected.png", 640, 400}, {"Corvi", "location_red.png", 760, 640},
                 {"Cas", "location_brown.png", 1000, 280},        {"Pegasi", "location_prototype.png", 400, 760},
                 {"Vega", "location_blue.png", 330, 250},         {"Altair", "location_red.png", 900, 520}};
  s.image("ui_travel_population.png", L::kTravelPopulation.x, L::kTravelPopulation.y);
  s.text("Police: High\nPirates: Low\nTraders: Swarms", kBodyFont, 25, 32, 26);
  s.image("ui_travel_events.png", L::kTravelEvents.x, L::kTravelEvents.y);
  s.text("Events:\n- Need Water\n- Have Spice", kBodyFont, 25, 948, 26);
  for (const auto& sys : systems) {
    // Systems placed below 700 are left out, as the canvas ends at 725. In this sample that drops
    // Pegasi, at 760.
    if (sys.y > 700) continue;
    s.centred(sys.marker, sys.x, sys.y);
    // The name starts 55 pixels right of the marker's centre and a little above it, to stand
    // beside the marker.
    s.text(sys.name, kBodyFont, 20, sys.x + 55, sys.y - 12, palette::kCyan);
  }
  s.button("ui_buysell_button.png", "jump", 1030, 680, 30);
  s.button("ui_buysell_button.png", "back", 1190, 680, 30);
}

}  // namespace

// Takes the asset directory first, the reverse of the order on the command line. An image that
// cannot be read throws out of the loop, leaving the screens already saved in place.
void writeMockups(const std::string& assetDir, const std::string& outDir) {
  std::filesystem::create_directories(outDir);
  const std::pair<const char*, void (*)(Screen&)> screens[] = {
      {"title", title}, {"system_main", systemMain}, {"dialog", dialog}, {"market", market}, {"buy_popup", popup},
      {"tech", tech},   {"ship", shipManagement},    {"combat", combat}, {"galaxy", galaxy}, {"settings", settings}};
  for (const auto& [name, draw] : screens) {
    // Each screen gets a fresh canvas, so nothing carries over from the one before.
    Screen s(assetDir);
    draw(s);
    s.save((std::filesystem::path(outDir) / (std::string(name) + ".png")).string());
  }
}

}  // namespace quorvane::assetgen
