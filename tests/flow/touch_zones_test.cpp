// The game's small controls at a phone's scale, reached and tapped as a player does, with the
// window as large as a phone's screen (844 by 390 points held sideways, 390 by 844 upright): a
// tap just outside what a control draws still works it, a tap between two neighbours goes to
// the nearer, and a tap beside a row's button, on the row, opens the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "hub/popup_info.h"
#include "hub/popup_settings.h"
#include "market/popup_trade_shared.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "tests/hub/hub_fixture.h"
#include "tests/support/game_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Rect;

struct PhoneHold {
  const char* name;
  int width, height;
  float outsidePoints;  // how far outside the drawn edge the finger lands
};
// Sideways, 2 points: more than the 1.5 points that missed the close cross before zones.
constexpr PhoneHold kSideways{"Sideways", 844, 390, 2};
constexpr PhoneHold kUpright{"Upright", 390, 844, 8};

enum class Side { Left, Right, Above, Below };

class PhoneTouchZonesTest;

struct SmallControlCase {
  const char* name;
  // Brings the control up as a player does and returns what it draws.
  std::function<const DisplayObject*(PhoneTouchZonesTest&)> show;
  Side side;  // where, beside what it draws, the finger lands
  std::function<void(PhoneTouchZonesTest&)> expect;
};

class PhoneTouchZonesTest : public GameFixture {
 public:
  using GameFixture::app;
  using GameFixture::showTitleMenu;

  ~PhoneTouchZonesTest() override {
    unloadPopupInfo();
    unloadPopupSettings();
    unloadPopupTradeAmount();
  }

  void holdPhone(const PhoneHold& hold) { platform::appSetWindowSize(hold.width, hold.height); }

  void atSol() {
    startNewGameFromTitle();
    tapThroughDialogs();
    ASSERT_TRUE(app.showsText("market")) << "the Sol system screen";
  }
  // An area of the station from Sol's screen, past its lines, every area counted as visited.
  void inArea(const std::string& button, const std::string& shown) {
    atSol();
    if (HasFatalFailure()) return;
    player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
    app.tap(button);
    tapThroughDialogs();
    ASSERT_TRUE(app.showsText(shown));
  }

  // A point `points` outside the middle of one edge of a rectangle.
  static Vec2 beside(const Rect& r, Side side, float points) {
    const float units = points / platform::appPointsPerUnit();
    switch (side) {
      case Side::Left: return {r.x - units, r.y + r.h / 2};
      case Side::Right: return {r.x + r.w + units, r.y + r.h / 2};
      case Side::Above: return {r.x + r.w / 2, r.y - units};
      case Side::Below: return {r.x + r.w / 2, r.y + r.h + units};
    }
    return {};
  }

  // The tech center's boxes in reading order: rows top to bottom, left to right.
  static std::vector<platform::Image*> upgradeBoxes() {
    std::vector<platform::Image*> boxes;
    for (platform::Image* image : objectsIn<platform::Image>(platform::stage(), true))
      if (image->fileName().rfind("ui_upgrades_button", 0) == 0) boxes.push_back(image);
    std::sort(boxes.begin(), boxes.end(), [](platform::Image* a, platform::Image* b) {
      const Rect ra = a->screenBounds(), rb = b->screenBounds();
      return std::round(ra.y) != std::round(rb.y) ? ra.y < rb.y : ra.x < rb.x;
    });
    return boxes;
  }
  static bool selected(const platform::Image& box) { return box.fileName().find("selected") != std::string::npos; }

  // The map marker beside a system's label.
  const platform::Image* markerOf(const std::string& system) {
    const DisplayObject* label = app.findText(system);
    if (!label) return nullptr;
    const Rect at = label->screenBounds();
    const platform::Image* nearest = nullptr;
    float best = 1e9f;
    for (platform::Image* image : objectsIn<platform::Image>(platform::stage(), true)) {
      if (image->fileName().rfind("location_", 0) != 0) continue;
      const Vec2 c = app.centreOf(*image);
      const float d = std::hypot(c.x - at.x, c.y - (at.y + at.h / 2));
      if (d < best) best = d, nearest = image;
    }
    return nearest;
  }

  // The top-most button showing a label.
  static const DisplayObject* buttonShowing(const std::string& label) {
    const std::vector<platform::Text*> texts = textsIn(platform::stage(), label);
    const auto top = std::min_element(texts.begin(), texts.end(), [](platform::Text* a, platform::Text* b) {
      return a->screenBounds().y < b->screenBounds().y;
    });
    return top == texts.end() ? nullptr : (*top)->parent();
  }

  platform::NumericField* quantityField() { return firstVisibleIn<platform::NumericField>(platform::stage()); }

  // In the buy popup of the market's first row, the keypad open.
  void typingAnAmount() {
    inArea("market", "Market");
    if (HasFatalFailure()) return;
    app.tap("buy");
    platform::NumericField* field = quantityField();
    ASSERT_NE(field, nullptr);
    app.tapAt(app.centreOf(*field));
    ASSERT_TRUE(field->keypadShown());
  }
};

// Cases name themselves in failure messages.
void PrintTo(const SmallControlCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(const PhoneHold& hold, std::ostream* out) { *out << hold.name; }

class SmallControlsTest : public PhoneTouchZonesTest,
                          public ::testing::WithParamInterface<std::tuple<SmallControlCase, PhoneHold>> {};

TEST_P(SmallControlsTest, ATapJustOutsideWhatTheControlDrawsWorksIt) {
  const auto& [control, hold] = GetParam();
  holdPhone(hold);
  const DisplayObject* drawn = control.show(*this);
  if (HasFatalFailure()) return;
  ASSERT_NE(drawn, nullptr);
  const Rect area = drawn->screenBounds();
  const Vec2 finger = beside(area, control.side, hold.outsidePoints);
  ASSERT_FALSE(area.contains(finger));
  app.tapAt(finger);
  control.expect(*this);
}

const SmallControlCase kSmallControls[] = {
    {"CloseCross",
     [](PhoneTouchZonesTest& t) -> const DisplayObject* {
       t.atSol();
       popupInfo("Notice", "Read me.");
       return t.app.findImage("popup_button_close.png");
     },
     Side::Right, [](PhoneTouchZonesTest& t) { EXPECT_FALSE(t.app.showsText("Notice")); }},
    {"CheckBox",
     [](PhoneTouchZonesTest& t) -> const DisplayObject* {
       t.showTitleMenu();
       t.app.tap("settings");
       return settingsCheckboxes().at(0);
     },
     Side::Left, [](PhoneTouchZonesTest&) { EXPECT_EQ(settingsCheckboxes().at(0)->frame(), 2) << "ticked"; }},
    {"SliderKnobsTrack",
     [](PhoneTouchZonesTest& t) -> const DisplayObject* {
       t.showTitleMenu();
       t.app.tap("settings");
       return objectsIn<platform::Slider>().at(0);
     },
     Side::Below, [](PhoneTouchZonesTest&) { EXPECT_EQ(objectsIn<platform::Slider>().at(0)->value(), 50); }},
    {"UpgradeBox",
     [](PhoneTouchZonesTest& t) -> const DisplayObject* {
       t.inArea("tech", "Tech Upgrades");
       return t.upgradeBoxes().at(0);
     },
     Side::Left, [](PhoneTouchZonesTest& t) { EXPECT_TRUE(t.selected(*t.upgradeBoxes().at(0))); }},
    {"MapMarker",
     [](PhoneTouchZonesTest& t) -> const DisplayObject* {
       t.inArea("travel", "back");
       return t.markerOf("Sol");
     },
     Side::Left, [](PhoneTouchZonesTest& t) { EXPECT_EQ(t.markerOf("Sol")->frame(), 2) << "selected"; }},
    {"MapBackButton",
     [](PhoneTouchZonesTest& t) -> const DisplayObject* {
       t.inArea("travel", "back");
       return t.buttonShowing("back");
     },
     Side::Above,
     [](PhoneTouchZonesTest& t) { EXPECT_TRUE(t.app.showsText("market")) << "back on the system screen"; }},
    {"MarketSellTab",
     [](PhoneTouchZonesTest& t) -> const DisplayObject* {
       t.inArea("market", "Market");
       std::vector<platform::Box*> tabs;
       for (platform::Box* box : objectsIn<platform::Box>(*objectsIn<platform::TabBar>().at(0)))
         if (box->hasTouchHandler()) tabs.push_back(box);
       return tabs.at(1);
     },
     Side::Above, [](PhoneTouchZonesTest&) { EXPECT_EQ(objectsIn<platform::TabBar>().at(0)->selected(), 1u); }},
    // The row is drawn all around its button: a tap beside the button is on the row, and opens
    // the good's description, not the buy popup.
    {"BesideARowsBuyButtonOnTheRow",
     [](PhoneTouchZonesTest& t) -> const DisplayObject* {
       t.inArea("market", "Market");
       return t.buttonShowing("buy");
     },
     Side::Left,
     [](PhoneTouchZonesTest& t) {
       EXPECT_TRUE(t.app.showsImage("popup_info.png")) << "the good's description";
       EXPECT_FALSE(t.app.showsImage("popup_combat.png")) << "not the buy popup";
     }},
};

INSTANTIATE_TEST_SUITE_P(AtAPhonesScale, SmallControlsTest,
                         ::testing::Combine(::testing::ValuesIn(kSmallControls),
                                            ::testing::Values(kSideways, kUpright)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// ----- neighbours: a tap in the gap between two goes to the nearer

class NeighboursTest : public PhoneTouchZonesTest, public ::testing::WithParamInterface<PhoneHold> {};

TEST_P(NeighboursTest, AdjacentUpgradeBoxesEachTakeTheTapsNearerToThem) {
  holdPhone(GetParam());
  inArea("tech", "Tech Upgrades");
  if (HasFatalFailure()) return;
  const Rect first = upgradeBoxes().at(0)->screenBounds(), second = upgradeBoxes().at(1)->screenBounds();
  const float gap = second.x - (first.x + first.w);
  ASSERT_GT(gap, 8);
  app.tapAt({first.x + first.w + gap / 4, first.y + first.h / 2});
  EXPECT_TRUE(selected(*upgradeBoxes().at(0)));
  app.tapAt({second.x - gap / 4, second.y + second.h / 2});
  EXPECT_TRUE(selected(*upgradeBoxes().at(1)));
  EXPECT_FALSE(selected(*upgradeBoxes().at(0)));
}

INSTANTIATE_TEST_SUITE_P(AtAPhonesScale, NeighboursTest, ::testing::Values(kSideways, kUpright),
                         [](const auto& info) { return std::string(info.param.name); });

// Held upright the keypad's keys are 28 by 31 points: their zones cover the gaps between them.
TEST_F(PhoneTouchZonesTest, AdjacentKeypadKeysEachTakeTheTapsNearerToThemHeldUpright) {
  holdPhone(kUpright);
  typingAnAmount();
  if (HasFatalFailure()) return;
  const Vec2 one = app.centreOf(*app.findText("1")), two = app.centreOf(*app.findText("2"));
  const float step = two.x - one.x;
  app.tapAt({one.x + step * 0.47f, one.y});  // in the gap, nearer "1"
  app.tapAt({one.x + step * 0.53f, one.y});  // nearer "2"
  EXPECT_EQ(quantityField()->text(), "112");
}

}  // namespace
}  // namespace quorvane::testing
