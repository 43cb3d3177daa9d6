#include "upgrades/menu_upgrades.h"

#include <array>
#include <memory>

#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "hub/popup_info.h"
#include "hub/screen_layout.h"
#include "hub/station_frame.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "platform/touch.h"
#include "state/playerStats.h"
#include "upgrades/upgrades.h"

namespace quorvane {

using namespace quorvane::platform;

// ---------------------------------------------------------------------------------------------
// Rules

std::string upgradeDetailText(int index) {
  const UpgradeEntry* entry = upgradeEntry(index, "upgradeDetailText");
  if (!entry) return {};
  const std::string price = upgradeIsObtained(index) ? "Resale Value: " + std::to_string(upgradeResaleValue(index))
                                                     : "Cost: " + std::to_string(entry->cost);
  return std::string(entry->name) + "\n" + price + " cr\n\n" + std::string(entry->description);
}

const char* upgradeBoxImage(bool owned, bool selected) {
  if (owned) return selected ? "ui_upgrades_button_obtained_selected.png" : "ui_upgrades_button_obtained.png";
  return selected ? "ui_upgrades_button_selected.png" : "ui_upgrades_button.png";
}

std::string upgradesCreditsText() { return "Credits: " + std::to_string(player.credits); }

// ---------------------------------------------------------------------------------------------
// The screen

namespace {

// Placement on the panels of the frame "ui_upgrades.png": the title on its plate and the credits
// label on its panel, a little way in; the row labels at the left of the rows panel with each
// row's boxes on the frame's sockets; the detail pane inside its well, "buy" and "sell" above the
// well's two ends and "system" centred under it.
constexpr StationFrameLayout kFrame{.picture = "ui_upgrades.png",
                                    .title = {layout::kTechTitle.x + 24, layout::kTechTitle.cy()},
                                    .creditsLine = {layout::kTechCredits.x + 20, layout::kTechCredits.cy()},
                                    .systemButton = {layout::kTechDetail.cx(), layout::kTechDetail.bottom() + 72},
                                    .creditsSize = 30,
                                    .systemPressedImage = "ui_combat_button.png"};
constexpr float kRowLabelX = layout::kTechRows.x + 20;
constexpr float kFirstRowY = layout::kTechRows.y + layout::kTechRowH / 2;  // centre line of the first row
constexpr float kRowSpacing = layout::kTechRowH;
constexpr float kFirstBoxX = layout::kTechBoxX + layout::kUpgradeBox / 2;  // centre of a row's first box
constexpr float kBoxSpacing = layout::kTechBoxStep;
constexpr Rect kDetailPane{layout::kTechDetail.x + 10, layout::kTechDetail.y + 10, 552, 396};
constexpr Vec2 kBuyButton{layout::kTechBuyCentre.x, layout::kTechBuyCentre.y};
constexpr Vec2 kSellButton{layout::kTechSellCentre.x, layout::kTechSellCentre.y};

constexpr const char* kPrompt = "Please select an upgrade to view details...";

// The rows top to bottom: the label and the catalogue indices of its boxes.
struct UpgradeRow {
  const char* label;
  int firstIndex;
  int boxes;
};
constexpr std::array<UpgradeRow, 6> kRows{{
    {"Shields:", 1, 5},
    {"Weapons:", 6, 5},
    {"Navigation:", 11, 5},
    {"Cargo:", 16, 5},
    {"Scanning:", 21, 5},
    {"Insurance:", 26, 2},
}};

// One box per catalogue entry; boxes[i] carries the index i + 1.
struct UpgradeBox {
  ImagePtr image;
  bool isSelected = false;
  int touch = -1;  // the touch that began on the box, until it ends
};

// What the screen keeps besides its root: the parts that change after a build.
struct UpgradesParts {
  StationFrame frame;
  std::array<UpgradeBox, kUpgradeCount> boxes;
  ScrollAreaPtr detailArea;
  TextPtr detailText;
};
ScreenRoot<UpgradesParts> screen;

UpgradeBox& boxOf(int index) { return screen->boxes[static_cast<std::size_t>(index - 1)]; }

// The catalogue index of the selected box, or 0 when none is.
int selectedIndex() {
  for (int index = 1; index <= kUpgradeCount; ++index)
    if (boxOf(index).isSelected) return index;
  return 0;
}

// Every box's picture from its entry's ownership and its selection.
void showBoxStates() {
  for (int index = 1; index <= kUpgradeCount; ++index) {
    UpgradeBox& box = boxOf(index);
    box.image->setFrame(1 + (box.isSelected ? 1 : 0) + (upgradeIsObtained(index) ? 2 : 0));
  }
}

void showDetail(int index) { screen->detailText->setText(upgradeDetailText(index)); }

void selectBox(int index) {
  playButtonAlt();
  for (int other = 1; other <= kUpgradeCount; ++other) boxOf(other).isSelected = other == index;
  showDetail(index);
  screen->detailArea->setScrollY(0);
  showBoxStates();
}

// A box takes the touch that begins on it and is selected when that touch ends, wherever the
// finger is by then. A touch that began elsewhere and only ends over the box leaves it alone.
bool onBoxTouch(int index, const TouchEvent& event) {
  if (!screen.shown()) return true;
  UpgradeBox& box = boxOf(index);
  if (event.phase == TouchPhase::Began) {
    box.touch = event.id;
    setFocus(*box.image, event.id);
    return true;
  }
  if (event.id != box.touch || event.phase == TouchPhase::Moved) return true;
  box.touch = -1;
  releaseFocus(event.id);
  selectBox(index);
  return true;
}

// What buy and sell share: nothing without a selection, the refusal in the message popup, or
// the sound of the trade and the screen brought up to date.
void trade(UpgradeOutcome (*attempt)(int)) {
  if (!screen.shown()) return;
  const int index = selectedIndex();
  if (index == 0) return;
  const UpgradeOutcome outcome = attempt(index);
  if (outcome.refusal) {
    popupInfo(outcome.refusal->title, outcome.refusal->message);
    playButton();
    return;
  }
  if (!outcome.done) return;
  playButtonAcquire();
  showBoxStates();
  showDetail(index);
  stationFrameSetCredits(screen->frame, upgradesCreditsText());
}

void onBuyButtonTouch() { trade(upgradeBuy); }
void onSellButtonTouch() { trade(upgradeSell); }

void showRows(Group* root) {
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    const float y = kFirstRowY + kRowSpacing * static_cast<float>(row);
    newText(kRows[row].label, {.font = "Tektrron", .size = 30}, kRowLabelX, y, root)->setAnchor(0, 0.5f);
    for (int i = 0; i < kRows[row].boxes; ++i) {
      const int index = kRows[row].firstIndex + i;
      ImagePtr& image = boxOf(index).image;
      image = newImageFrames({upgradeBoxImage(false, false), upgradeBoxImage(false, true), upgradeBoxImage(true, false),
                              upgradeBoxImage(true, true)},
                             kFirstBoxX + kBoxSpacing * static_cast<float>(i), y, root);
      image->setAnchor(0.5f, 0.5f);
      image->setTouchHandler([index](const TouchEvent& event) { return onBoxTouch(index, event); });
    }
  }
  showBoxStates();
}

void showDetailPane(Group* root) {
  screen->detailArea = newScrollArea({.x = kDetailPane.x,
                                      .y = kDetailPane.y,
                                      .width = kDetailPane.w,
                                      .height = kDetailPane.h,
                                      .mask = "mask552x396.png"},
                                     root);
  screen->detailText = newText(kPrompt, {.font = "Tektrron", .size = 30, .wrapWidth = kDetailPane.w}, 0, 0);
  screen->detailArea->insertContent(screen->detailText);
}

void newTradeButton(const char* label, Vec2 at, void (*onTouch)(), Group* root) {
  ButtonOptions options;
  options.image = options.pressedImage = "ui_buysell_button.png";
  options.label = label;
  options.fontSize = 30;
  options.x = at.x;
  options.y = at.y;
  options.actOnPress = true;  // buying and selling act the moment the button goes down
  options.onPress = onTouch;
  newButton(options, root);
}

void showTradeButtons(Group* root) {
  newTradeButton("buy", kBuyButton, onBuyButtonTouch, root);
  newTradeButton("sell", kSellButton, onSellButtonTouch, root);
}

}  // namespace

void setUpgrades() {
  UpgradesParts& parts = screen.build();
  Group* root = screen.root();
  parts.frame = stationFrameShow(*root, kFrame, "Tech Upgrades", upgradesCreditsText(), unloadUpgrades);
  showRows(root);
  showDetailPane(root);
  showTradeButtons(root);
}

void registerUpgradesEvent() {
  registerEventHandler(Scene::setUpgrades, [](const SceneEvent&) { setUpgrades(); });
}

void unloadUpgrades() {
  screen.unload();
  eventCompleted(Scene::setUpgrades);
}

}  // namespace quorvane
