// The toolkit's own gallery: texts in both fonts, sizes, colours, alignments and wrapping,
// circles, boxes, clipping, alpha, scale, and images from the generated assets (a missing one
// shows the placeholder).
#include <string>

#include "platform/display.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

using namespace platform;

constexpr Color kPanel{6, 18, 40, 255};
constexpr Color kDim{149, 252, 246, 110};
constexpr Color kMuted{150, 178, 206, 255};

// Font and size alone give white, left-aligned text with a wrap width of 0; only alignments()
// passes a wrap width.
TextStyle style(const std::string& font, float size, Color color = kWhite, TextAlign align = TextAlign::Left,
                float wrap = 0) {
  TextStyle s;
  s.font = font;
  s.size = size;
  s.color = color;
  s.align = align;
  s.wrapWidth = wrap;
  return s;
}

// Must run before the other sections, since later objects are drawn over earlier ones. The shade
// at alpha 200 darkens the picture so that the samples stand out.
void backdrop() {
  newImage("background_prototype_space.jpg", 0, 0);
  BoxPtr shade = newBox(0, 0, kScreenWidth, kScreenHeight);
  shade->setFill({2, 8, 20, 200});
  // Bands 45 high at a pitch of 90 leave equal gaps: the first starts at 0, the last at 630 and
  // ends at 675.
  for (int i = 0; i < 8; ++i) {
    BoxPtr band = newBox(0, static_cast<float>(i) * 90.0f, kScreenWidth, 45);
    band->setFill({10, 30, 60, 60});
  }
  TextPtr title = newText("QUORVANE TOOLKIT", style("Nakki LDR", 64, kAccentCyan), kScreenWidth / 2, 12);
  title->setAnchor(0.5f, 0);
}

void fontSizes() {
  float y = 96;
  // Each line moves y down by 1.35 times its own size, so larger text gets more room: 96, 117.6,
  // 150, 198.6, then 266.1 for the heading below.
  for (float size : {16.0f, 24.0f, 36.0f, 50.0f}) {
    newText("Tektrron " + std::to_string(static_cast<int>(size)) + " – Sol’s market", style("Tektrron", size), 30, y);
    y += size * 1.35f;
  }
  newText("NAKKI LDR: MARKET  TRAVEL  SHIP", style("Nakki LDR", 50, {255, 200, 90, 255}), 30, y + 4);
}

void alignments() {
  const float x = 30, width = 360;
  float y = 345;
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  const char* names[] = {"left aligned", "centred", "right aligned"};
  for (int i = 0; i < 3; ++i) {
    BoxPtr frame = newBox(x, y, width, 90);
    frame->setFill(kPanel);
    frame->setStroke(kDim, 2);
    // The wrap width of 340 is the frame's 360 less the 10 inset on either side; changing one
    // means changing the other.
    newText(std::string(names[i]) + ": the trader’s offer wraps inside the box width",
            style("Tektrron", 22, kWhite, aligns[i], width - 20), x + 10, y + 8);
    y += 100;
  }
}

void shapes() {
  const float x0 = 470;
  CirclePtr big = newCircle(x0 + 90, 420, 80);
  big->setFill({149, 252, 246, 70});
  big->setStroke(kAccentCyan, 3);
  CirclePtr solid = newCircle(x0 + 230, 380, 40);
  solid->setFill({255, 90, 90, 255});
  CirclePtr ring = newCircle(x0 + 230, 480, 40);
  ring->setFill({0, 0, 0, 0});
  ring->setStroke({255, 220, 120, 255}, 6);
  // Radii grow from 4 to 19 in steps of 3 while centres stay 50 apart, so even the last two (16 +
  // 19 = 35) do not touch.
  for (int i = 0; i < 6; ++i) {
    CirclePtr dot = newCircle(x0 + 20 + static_cast<float>(i) * 50, 580, 4 + static_cast<float>(i) * 3);
    dot->setFill({120, 200, 255, 255});
  }
  BoxPtr stroked = newBox(x0, 630, 300, 70);
  stroked->setFill({12, 34, 70, 240});
  stroked->setStroke(kAccentCyan, 2);
  // The point (620, 665) is the middle of the 300 by 70 box above, and the centred anchor puts the
  // label's middle there.
  TextPtr label = newText("buy", style("Nakki LDR", 46), x0 + 150, 665);
  label->setAnchor(0.5f, 0.5f);
}

void clippingAlphaScale() {
  const float x = 830;
  GroupPtr clipped = newGroup();
  clipped->setPosition(x, 96);
  // The clip rectangle is in the group's own coordinates, like its children's positions.
  clipped->setClip({0, 0, 420, 200});
  BoxPtr frameFill = newBox(0, 0, 420, 200, clipped.get());
  frameFill->setFill(kPanel);
  // Nine rows overrun the clip on purpose: row 6 starts at 198, just inside the height of 200, and
  // rows 7 to 9 lie wholly below it.
  for (int i = 0; i < 9; ++i) {
    newText("row " + std::to_string(i + 1) + "  Water  120 cr", style("Tektrron", 28), 14,
            8 + static_cast<float>(i) * 38, clipped.get());
  }
  CirclePtr cut = newCircle(400, 190, 70, clipped.get());
  cut->setFill({255, 120, 200, 160});
  // The outline sits on the stage, not in the clipped group, so the clip cannot trim it; its
  // transparent fill leaves the rows visible.
  BoxPtr frame = newBox(x, 96, 420, 200);
  frame->setFill({0, 0, 0, 0});
  frame->setStroke(kAccentCyan, 2);

  GroupPtr faded = newGroup();
  faded->setPosition(x, 320);
  faded->setAlpha(0.5f);
  newBox(0, 0, 200, 80, faded.get())->setFill({255, 255, 255, 255});
  newText("alpha 0.5", style("Tektrron", 26, kBlack), 12, 22, faded.get());

  GroupPtr scaled = newGroup();
  scaled->setPosition(x + 220, 320);
  // Scaling the group enlarges box and text together: 120 by 50 becomes 192 by 80, level with the
  // faded box beside it.
  scaled->setScale(1.6f);
  BoxPtr small = newBox(0, 0, 120, 50, scaled.get());
  small->setFill({40, 80, 160, 255});
  small->setStroke(kWhite, 1);
  newText("scale 1.6", style("Tektrron", 18), 10, 12, scaled.get());
}

void images() {
  const float x = 830;
  newText("images, frames, alpha, scale; a missing file:", style("Tektrron", 20, kMuted), x, 430);
  newImage("location_blue.png", x, 470);
  ImagePtr frames = newImageFrames({"location_red.png", "location_red_selected.png"}, x + 70, 470);
  // Frames count from 1, so this shows the second picture, the selected one.
  frames->setFrame(2);
  ImagePtr faded = newImage("location_brown.png", x + 140, 470);
  faded->setAlpha(0.4f);
  ImagePtr large = newImage("location_blue_selected.png", x + 210, 470);
  large->setScale(1.5f);
  // The name must stay absent from the assets, or the placeholder is no longer exercised.
  newImage("missing_picture.png", x + 320, 470);
  TextPtr multi = newText("Line one\nLine two, centred\nthree", style("Tektrron", 24, kAccentCyan, TextAlign::Center),
                          x + 210, 610);
  multi->setAnchor(0.5f, 0);
}

void buildToolkitGallery() {
  backdrop();
  fontSizes();
  alignments();
  shapes();
  clippingAlphaScale();
  images();
}

// The constructor registers the shot during static initialisation. The size and settling time left
// out here take Shot's defaults, 1280 by 725 and 500 ms.
const ShotRegistration kToolkitCore{{"toolkit_core", buildToolkitGallery}};
// The same at twice the pixels: text must be rasterised sharp, not scaled up.
const ShotRegistration kToolkitCore2x{{"toolkit_core_2x", buildToolkitGallery, 2560, 1450}};

}  // namespace

}  // namespace quorvane::tools
