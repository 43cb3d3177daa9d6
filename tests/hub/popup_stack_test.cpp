// Every game popup on the toolkit's popup piece: any two stack and close in either order without
// leaving a piece on the stage, and a touch on a popup's backdrop never reaches the screen below,
// with the generated art and with every picture missing (small placeholders instead).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/popup_checkignore.h"
#include "hub/popup_info.h"
#include "hub/popup_settings.h"
#include "market/popup_buy.h"
#include "market/popup_sell.h"
#include "platform/console.h"
#include "platform/display.h"
#include "tests/support/asset_directory.h"
#include "tests/support/game_fixture.h"
#include "tests/support/tempdir.h"

namespace quorvane::testing {
namespace {

// A good the market of the player's system sells, so the buy and sell popups can open there.
std::string tradedGood() {
  for (const auto& [name, entry] : systemList.at(player.location).cargoList)
    if (entry.availability != "Not Traded" && entry.inStock > 0) return name;
  return "";
}

struct GamePopup {
  const char* name;
  void (*open)();
  void (*close)();
  const char* slot;  // popups of one slot replace each other (buy and sell share one layout)
};

const std::vector<GamePopup> kPopups = {
    {"info", [] { popupInfo("Notice", "A message."); }, unloadPopupInfo, "info"},
    {"checkignore", popupCheckIgnore, unloadPopupCheckIgnore, "checkignore"},
    {"settings", popupSettings, unloadPopupSettings, "settings"},
    {"buy", [] { popupBuy(player.location, tradedGood()); }, unloadPopupBuy, "trade"},
    {"sell",
     [] {
       cargoTypes.at(tradedGood()).quantity = 3;
       popupSell(player.location, tradedGood());
     },
     unloadPopupSell, "trade"},
};

class PopupStackTest : public GameFixture {
 protected:
  std::size_t onStage() const { return platform::stage().children().size(); }
};

TEST_F(PopupStackTest, AnyTwoPopupsStackAndCloseInEitherOrderLeavingNothing) {
  ASSERT_FALSE(tradedGood().empty());
  for (const GamePopup& first : kPopups) {
    for (const GamePopup& second : kPopups) {
      for (bool firstClosesFirst : {true, false}) {
        const std::string label = std::string(first.name) + " then " + second.name +
                                  (firstClosesFirst ? ", first closed first" : ", second closed first");
        first.open();
        second.open();
        const bool replaced = std::string(first.slot) == second.slot;
        EXPECT_EQ(onStage(), replaced ? 1u : 2u) << label;
        (firstClosesFirst ? first : second).close();
        (firstClosesFirst ? second : first).close();
        EXPECT_EQ(onStage(), 0u) << label;
        EXPECT_TRUE(app.visibleTexts().empty()) << label;
      }
    }
  }
}

TEST_F(PopupStackTest, TheDriverLooksInsideTheFrontPopupAlone) {
  popupInfo("Notice", "A message.");
  popupCheckIgnore();
  ASSERT_NE(app.frontPopup(), nullptr);
  EXPECT_TRUE(app.showsText("Notice")) << "the message is still open below";
  EXPECT_FALSE(app.in(*app.frontPopup()).showsText("Notice"));
  app.in(*app.frontPopup()).tap("no");
  EXPECT_TRUE(app.in(*app.frontPopup()).showsText("Notice"));
  app.in(*app.frontPopup()).tapImage("popup_button_close.png");
  EXPECT_EQ(app.frontPopup(), nullptr);
}

// Points on each popup's backdrop or panel where none of its controls stands.
const std::vector<platform::Vec2> kBackdropPoints = {
    {2, 2}, {1278, 2}, {2, 723}, {1278, 723}, {640, 4}, {640, 721}, {10, 362}, {1270, 362}, {640, 100}, {640, 616},
};

class PopupBackdropTest : public PopupStackTest, public ::testing::WithParamInterface<bool> {
 protected:
  PopupBackdropTest() {
    below = platform::newBox(0, 0, platform::kScreenWidth, platform::kScreenHeight);
    below->setTouchHandler([this](const platform::TouchEvent& event) {
      if (event.phase == platform::TouchPhase::Began) ++touchesBelow;
      return true;
    });
    below->setWheelHandler([this](float) {
      ++wheelsBelow;
      return true;
    });
  }

  platform::BoxPtr below;  // the screen under the popups
  int touchesBelow = 0;    // touches that began below
  int wheelsBelow = 0;
};

TEST_P(PopupBackdropTest, ATouchOnTheBackdropNeverReachesTheScreenBelow) {
  const bool placeholders = GetParam();
  TempDir empty;
  std::optional<AssetDirectory> missingArt;
  if (placeholders) missingArt.emplace(empty.path());
  platform::ConsoleCapture quiet;  // the missing pictures' lines
  for (const GamePopup& popup : kPopups) {
    popup.open();
    for (platform::Vec2 p : kBackdropPoints) {
      app.tapAt(p);
      app.dragAt(p, {p.x / 2 + 100, p.y / 2 + 100});
      app.wheelAt(p, 2);
    }
    EXPECT_EQ(touchesBelow, 0) << popup.name;
    EXPECT_EQ(wheelsBelow, 0) << popup.name;
    EXPECT_EQ(onStage(), 2u) << popup.name << " is still open";
    popup.close();
    EXPECT_EQ(onStage(), 1u) << popup.name;
  }
  app.tapAt({640, 362});
  EXPECT_EQ(touchesBelow, 1) << "with every popup closed the screen takes touches again";
}

INSTANTIATE_TEST_SUITE_P(Art, PopupBackdropTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "PlaceholderPictures" : "GeneratedArt";
                         });

}  // namespace
}  // namespace quorvane::testing
