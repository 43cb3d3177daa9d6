// The save made when the browser's page is hidden: at a station screen, under any popup but a
// market trade's amount, as the system screen saves; nowhere else. Played through the title menu
// as a player plays, with the program closed and started again in between.
#include "flow/page_saves.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/eventmanager.h"
#include "hub/popup_info.h"
#include "market/menu_buysell.h"
#include "market/popup_trade_shared.h"
#include "platform/storage.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/support/game_fixture.h"

namespace quorvane::testing {
namespace {

class PageSaves : public GameFixture {
 protected:
  void SetUp() override {
    startNewGameFromTitle();
    ASSERT_EQ(tapThroughDialogs(), 5);
    ASSERT_TRUE(app.showsText("Sol"));
    // The tutorials of the screens visited here have been seen.
    player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
    player.tutorialEnterTravel = true;
  }
  void TearDown() override {
    unloadPopupTradeAmount();
    unloadPopupInfo();
  }

  static std::string marker() { return platform::readDataFile("checkIfSaved.json").value_or(""); }

  static std::vector<std::string> queueNames() {
    std::vector<std::string> names;
    for (const SceneEvent& event : eventQueue) names.push_back(event.name);
    return names;
  }

  // A row's buy button in the market; the buy popup opens.
  void openBuyPopup() {
    app.tap("market");
    ASSERT_TRUE(app.showsText("Market"));
    app.tapImage("ui_buysell_button.png");
    ASSERT_TRUE(tradeAmountPopupOpen());
  }

  // The good the hold holds one unit of, if any.
  static std::string heldGood() {
    for (const auto& entry : cargoTypes)
      if (entry.second.quantity == 1) return entry.first;
    return "";
  }
};

TEST_F(PageSaves, APurchaseInTheMarketIsKeptWhenThePageIsHiddenThere) {
  openBuyPopup();
  const std::string before = marker();
  EXPECT_FALSE(saveAtStation()) << "the amount popup is open: no trade yet";
  EXPECT_EQ(marker(), before);
  app.in(*app.frontPopup()).tap("buy");
  ASSERT_FALSE(tradeAmountPopupOpen());
  const int credits = player.credits;
  const std::string bought = heldGood();
  ASSERT_FALSE(bought.empty());

  const std::vector<std::string> queue = queueNames();
  EXPECT_TRUE(saveAtStation());
  EXPECT_NE(marker(), before) << "a new save was written";
  EXPECT_EQ(queueNames(), queue) << "the save leaves the scene queue alone";
  EXPECT_TRUE(app.showsText("Market")) << "and the screen";

  restartProgram();
  continueFromTitle();
  EXPECT_EQ(eventQueue.front().name, "setSystemMain") << "the save is of the station: its system screen";
  EXPECT_TRUE(app.showsText("Sol"));
  EXPECT_EQ(player.credits, credits);
  EXPECT_EQ(cargoTypes.at(bought).quantity, 1);
}

// Each station screen, with or without a popup over it, saves; the screen stays as it is.
TEST_F(PageSaves, EveryStationScreenSavesUnderAnyPopupButATradesAmount) {
  struct Case {
    std::string what;
    std::function<void()> show;
  };
  const std::vector<Case> cases = {
      {"the system screen", [] {}},
      {"the market", [this] { app.tap("market"); }},
      {"a message over the market",
       [this] {
         app.tap("market");
         popupInfo("No Credits", "You cannot afford any of this.");
       }},
      {"the tech center", [this] { app.tap("tech"); }},
      {"the ship screen", [this] { app.tap("ship"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.show();
    const std::string before = marker();
    const std::vector<std::string> queue = queueNames();
    EXPECT_TRUE(saveAtStation());
    EXPECT_NE(marker(), before);
    EXPECT_EQ(queueNames(), queue);
    unloadPopupInfo();
    if (!app.showsText("market")) app.tap("system");  // back to the system screen, which saves
    ASSERT_EQ(eventQueue.front().name, "setSystemMain");
  }
}

// Away from a station the last save stands, as on the desktop: the title menu, a dialog line, the
// galaxy map.
TEST_F(PageSaves, NothingIsSavedAwayFromAStation) {
  player.tutorialEnterTravel = false;  // the map's first visit opens with the old trader's lines
  app.tap("travel");
  ASSERT_TRUE(dialogShown());
  const std::string before = marker();
  EXPECT_FALSE(saveAtStation()) << "a dialog line";
  tapThroughDialogs();
  ASSERT_EQ(eventQueue.front().name, "openTravel");
  EXPECT_FALSE(saveAtStation()) << "the galaxy map";
  EXPECT_EQ(marker(), before);

  restartProgram();
  showTitleMenu();
  EXPECT_FALSE(saveAtStation()) << "the title menu";
  EXPECT_EQ(marker(), before);
}

}  // namespace
}  // namespace quorvane::testing
