// The controls gallery: every control of the toolkit in use on one screen: buttons normal and
// pressed, a scroll area of wrapped text, a market-like table with its tab bar and row buttons,
// two sliders and a numeric field being edited with its keypad up.
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/display.h"
#include "platform/touch.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

using namespace platform;

// The fourth value is the alpha. kSpace is opaque, while kBand at 70 and kPanel at 220 let what
// lies behind them show through.
constexpr Color kSpace{3, 9, 24, 255};
constexpr Color kBand{10, 30, 62, 70};
constexpr Color kPanel{6, 18, 40, 220};
constexpr Color kFrame{149, 252, 246, 110};
constexpr Color kMuted{150, 178, 206, 255};

// A wrap of 0 leaves the text without a wrap width, as the one-line labels here need; only the
// scroll area's long text passes one.
TextStyle style(const std::string& font, float size, Color color = kWhite, float wrap = 0) {
  TextStyle s;
  s.font = font;
  s.size = size;
  s.color = color;
  s.wrapWidth = wrap;
  return s;
}

// The game's picture when the asset generator has drawn it, else "" (the control draws itself).
std::string pictureOrDrawn(const std::string& file) { return imageFileSize(file).x > 0 ? file : std::string(); }

void caption(const std::string& text, float x, float y) { newText(text, style("Tektrron", 20, kMuted), x, y); }

void panel(float x, float y, float w, float h) {
  BoxPtr box = newBox(x, y, w, h);
  box->setFill(kPanel);
  box->setStroke(kFrame, 1.5f);
}

void backdrop() {
  newBox(0, 0, kScreenWidth, kScreenHeight)->setFill(kSpace);
  // Six bands, 50 high with gaps of 70 between them: the first starts at y 40, the last (i = 5) at
  // 40 + 5 * 120 = 640 and ends at 690.
  for (int i = 0; i < 6; ++i) newBox(0, 40.0f + static_cast<float>(i) * 120.0f, kScreenWidth, 50)->setFill(kBand);
  // Each star is x, y and radius.
  const float stars[][3] = {{60, 30, 1.5f}, {420, 52, 1},     {700, 24, 2},  {980, 40, 1},  {1210, 18, 1.5f},
                            {1240, 640, 1}, {880, 700, 1.5f}, {300, 690, 1}, {1190, 190, 1}};
  for (const auto& star : stars) newCircle(star[0], star[1], star[2])->setFill({220, 240, 255, 200});
  newText("CONTROLS", style("Nakki LDR", 48, kAccentCyan), 30, 12);
}

// The name of the pressed picture comes from the normal one by cutting its last four characters,
// so "ui_settings_button.png" gives "ui_settings_button_pressed.png". The image name must
// therefore end in a dot and three letters. The two files are looked up separately, and either one
// may come back empty.
ButtonPtr imageButton(const std::string& image, const std::string& label, float x, float y) {
  ButtonOptions options;
  options.image = pictureOrDrawn(image);
  options.pressedImage = pictureOrDrawn(image.substr(0, image.size() - 4) + "_pressed.png");
  options.label = label;
  options.x = x;
  options.y = y;
  // With both anchors at 0, x and y give the upper left corner of the button, whatever the size of
  // its picture.
  options.anchorX = options.anchorY = 0;
  return newButton(options);
}

void buttons() {
  caption("buttons: normal, pressed", 30, 70);
  imageButton("ui_system_main_button.png", "market", 30, 96);
  ButtonPtr held = imageButton("ui_system_main_button.png", "travel", 410, 96);
  // The bounds are asked of the button itself, because its size may differ between the picture and
  // the drawn form. The touch goes to their middle and gets no matching Ended, which is what keeps
  // the button pressed while the frame is drawn.
  const Rect b = held->screenBounds();
  dispatchTouch(0, TouchPhase::Began, {b.x + b.w / 2, b.y + b.h / 2});  // held down for the picture
  imageButton("ui_settings_button.png", "", 800, 99);
  ButtonOptions close;
  close.image = pictureOrDrawn("popup_button_close.png");
  // Only drawn without its picture. Moved in from a std::string: GCC 12 at -O3 reads a string
  // literal assigned here as an overlapping copy (-Wrestrict, its bug 105329).
  if (close.image.empty()) close.label = std::string("x");
  close.x = 940;
  close.y = 141;
  newButton(close);
}

void scrollArea() {
  caption("scroll area, wrapped text", 30, 200);
  panel(30, 228, 400, 332);
  // The area sits 10 inside its panel on each side: 40 = 30 + 10 and 380 = 400 - 2 * 10. The mask
  // is named for the same 380 by 312, so a change of size needs another mask.
  ScrollAreaPtr area = newScrollArea({.x = 40, .y = 238, .width = 380, .height = 312, .mask = "mask380x312.png"});
  const std::string text =
      "A busy trading hub on the rim of the inner systems. Freighters queue for the docks day and night, and "
      "the market halls never close. The local militia keeps the lanes quiet, though smugglers still find "
      "their way to the lower decks.\n\nPolice: Moderate\nPirates: Low\nTraders: Swarms\n\nThe station's "
      "founders struck it rich on ice mining; the old hauler yards still stand beside the spice exchange.";
  // The wrap width of 370 keeps the lines inside the area's width of 380. The content has to be in
  // before the wheel turns below, or there would be nothing to scroll.
  area->insertContent(newText(text, style("Tektrron", 24, kWhite, 370), 0, 0));
  dispatchWheel({230, 400}, -0.5f);  // scrolled a little by the player: the indicator shows
}

struct Good {
  const char* name;
  int price;
};

// Shared by the row's height in marketTable and the button's place in renderMarketRow, so the two
// stay in step.
constexpr float kItemHeight = 64;

// Fills one row; positions are relative to the row, which is the parent of all that is made here.
// Header and category rows return before goods is read, so only item rows need a real entry at
// their index.
void renderMarketRow(Group& row, std::size_t index, RowKind kind, const std::vector<Good>& goods) {
  if (kind == RowKind::Header) {
    newText("Cargo Type", style("Tektrron", 22, kAccentCyan), 14, 10, &row);
    newText("Price", style("Tektrron", 22, kAccentCyan), 168, 10, &row);
    newText("Buy", style("Tektrron", 22, kAccentCyan), 318, 10, &row);
    return;
  }
  if (kind == RowKind::Category) {
    // The category rows stand at 1 and 5, so the test names the first "legal goods" and the second
    // "restricted goods".
    newText(index < 5 ? "legal goods" : "restricted goods", style("Nakki LDR", 26, kMuted), 14, 5, &row);
    return;
  }
  const Good& good = goods[index];
  newText(good.name, style("Tektrron", 24), 14, 18, &row);
  newText(std::to_string(good.price) + " cr", style("Tektrron", 24), 168, 18, &row);
  ButtonOptions buy;
  buy.image = pictureOrDrawn("ui_buysell_button.png");
  buy.label = "buy";
  buy.fontSize = 30;
  buy.x = 338;
  // Half of the row's 64, so 32 down from its top.
  buy.y = kItemHeight / 2;
  buy.actOnPress = true;
  newButton(buy, &row);
}

void marketTable() {
  TabBarOptions tabs{.x = 460, .y = 200, .width = 420, .height = 52, .labels = {"Buy", "Sell"}};
  newTabBar(tabs);
  panel(460, 256, 420, 304);
  // Static, so that the row callback can use the list without capturing it and still find it after
  // this function has returned. The empty entries at 0, 1 and 5 hold the places of the header and
  // the two categories, which makes a row's index also the index of its good: row 2 is Water, row
  // 6 Firearms.
  static const std::vector<Good> goods = {{"", 0},           {"", 0},         {"Water", 21},     {"Food Packs", 48},
                                          {"Medicine", 312}, {"", 0},         {"Firearms", 940}, {"Spice", 1210},
                                          {"Robots", 655},   {"Drones", 780}, {"Diamonds", 1530}};
  TableViewOptions options{.x = 460, .y = 256, .width = 420, .height = 304};
  options.mask = "mask420x304.png";
  options.rowColor = {8, 26, 54, 200};
  options.onRowRender = [](Group& row, std::size_t index, RowKind kind) { renderMarketRow(row, index, kind, goods); };
  TableViewPtr table = newTableView(options);
  // The header goes in first to take index 0, which is why the loop starts at 1. The rows come to
  // 44 + 2 * 38 + 8 * 64 = 632, more than the view's 304, so the lower ones are cut off.
  table->insertRow(RowKind::Header, 44);
  for (std::size_t i = 1; i < goods.size(); ++i) {
    // These must match the empty entries in goods; an item row there would show a blank name and
    // "0 cr".
    const bool category = i == 1 || i == 5;
    table->insertRow(category ? RowKind::Category : RowKind::Item, category ? 38 : kItemHeight);
  }
}

void sliders() {
  caption("sliders", 910, 200);
  newText("Music Volume: ", style("Tektrron", 26), 910, 224);
  SliderOptions music;
  music.x = 924;
  music.y = 258;
  music.width = 316;
  music.value = 70;
  newSlider(music);
  newText("Effects Volume: ", style("Tektrron", 26), 910, 308);
  // Copied to keep x and width the same for both sliders; only the height on the screen and the
  // value differ.
  SliderOptions effects = music;
  effects.y = 342;
  effects.value = 35;
  newSlider(effects);
}

void numericField() {
  caption("numeric field with its keypad", 910, 406);
  panel(910, 432, 340, 128);
  newText("Quantity", style("Tektrron", 24, kMuted), 926, 442);
  const std::string frame = pictureOrDrawn("popup_textinput.png");
  if (!frame.empty()) newImage(frame, 926, 476);
  NumericFieldOptions options{.x = 926, .y = 476, .width = 220, .height = 72, .text = "12"};
  // The field draws its own frame only when there is no picture, so there is one frame in either
  // case.
  options.frame = frame.empty();
  NumericFieldPtr field = newNumericField(options);
  field->beginEditing();
}

// The backdrop has to come first, as its opaque box fills the whole screen. The numeric field
// comes last, so its keypad opens once the other controls are in place.
void buildGallery() {
  backdrop();
  buttons();
  scrollArea();
  marketTable();
  sliders();
  numericField();
}

const ShotRegistration kGallery{{"gallery", buildGallery}};
// The same at twice the pixels: the drawn chrome and text must stay sharp.
const ShotRegistration kGallery2x{{"gallery_2x", buildGallery, 2560, 1450}};

}  // namespace

}  // namespace quorvane::tools
