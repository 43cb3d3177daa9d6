// The market screen driven as a player drives it: what each tab lists, the descriptions, the
// refusals of "buy", the popups the row buttons open and the way back to the system screen.
#include <gtest/gtest.h>

#include <functional>

#include "flow/audioManager.h"
#include "tests/support/cues.h"
#include "platform/audio.h"
#include "tests/market/market_fixture.h"

namespace quorvane::testing {
namespace {

using MarketScreenTest = MarketScreen;

TEST_F(MarketScreenTest, OpensOnTheBuyTabWithTitleLineAndColumns) {
  market({{"Water", "Rare", 7}, {"Robots", "Neutral", 3}});
  hold("Food Packs", 8);
  openMarket();
  EXPECT_TRUE(app.showsText("Market"));
  EXPECT_TRUE(app.showsImage("ui_buysell.png"));
  EXPECT_TRUE(app.showsText("Credits: 4000\nCargo Space: 12/20"));
  for (const char* header : {"Cargo Type", "Price", "No. Avail.", "Gal Diff (cr)", "Gal Diff (%)"})
    EXPECT_TRUE(app.showsText(header)) << header;
  EXPECT_EQ(textsIn(platform::stage(), "Buy").size(), 2u);  // the tab and the action column's header
  EXPECT_TRUE(app.showsText("Sell"));
  EXPECT_TRUE(app.showsText("system"));
  // The last two columns compare the price with the galaxy average. Water averages 15 cr, so 21 cr
  // is +6 cr, and 6/15 is +40%. Robots cost exactly their average and show zeros without a sign.
  EXPECT_EQ(rowTexts("Water"), (std::vector<std::string>{"Water", "21 cr", "7", "+6 cr", "+40%"}));
  EXPECT_EQ(rowTexts("Robots"), (std::vector<std::string>{"Robots", "1000 cr", "3", "0 cr", "0%"}));
  // Texts are matched with their case: lowercase "buy" is the row button, one for each of the two
  // goods listed.
  EXPECT_EQ(textsIn(platform::stage(), "buy").size(), 2u);
  EXPECT_FALSE(hasRow("Food Packs"));  // held, but not traded here
}

TEST_F(MarketScreenTest, SellTabListsHeldGoodsWithTheirOwnHeaders) {
  market({{"Water", "Plentiful", 25}, {"Robots", "Neutral", 3}});
  event("Have Water");  // 4 cr
  hold("Water", 6, 9);
  openMarket();
  app.tap("Sell");
  EXPECT_TRUE(app.showsText("No. Owned"));
  EXPECT_FALSE(app.showsText("No. Avail."));
  // The difference is taken from the galaxy average of 15 cr and not from the 9 cr paid: 4 - 15 is
  // -11 cr. -11/15 is about -73.3% and the expected text is -74%, so plain truncation of that
  // quotient would fail here.
  EXPECT_EQ(rowTexts("Water"), (std::vector<std::string>{"Water", "4 cr", "6", "-11 cr", "-74%"}));
  EXPECT_FALSE(hasRow("Robots"));
  EXPECT_EQ(textsIn(platform::stage(), "sell").size(), 1u);
  app.tap("Buy");
  EXPECT_TRUE(app.showsText("No. Avail."));
  EXPECT_TRUE(hasRow("Robots"));
}

TEST_F(MarketScreenTest, HeaderOnlyLists) {
  // Two separate reasons keep a good off the Buy tab: no stock (Water and Spice) and a "Not
  // Traded" market, which hides Robots even with 9 in stock.
  market({{"Water", "Rare", 0}, {"Spice", "Rare", 0}, {"Robots", "Not Traded", 9}});
  openMarket();
  EXPECT_TRUE(app.showsText("Cargo Type"));
  EXPECT_FALSE(app.showsText("buy"));
  app.tap("Sell");  // and the hold is empty
  EXPECT_TRUE(app.showsText("No. Owned"));
  EXPECT_FALSE(app.showsText("sell"));
}

TEST_F(MarketScreenTest, TouchingARowShowsTheGoodsDescription) {
  market({{"Water", "Rare", 7}});
  hold("Water", 2);
  for (const char* tab : {"Buy", "Sell"}) {
    SCOPED_TRACE(tab);
    openMarket();
    app.tap(tab);
    app.tap("Water");
    EXPECT_TRUE(app.showsImage("popup_info.png"));
    EXPECT_TRUE(app.showsText(cargoTypes.at("Water").desc));
    app.tapImage("popup_button_close.png");
    EXPECT_FALSE(app.showsImage("popup_info.png"));
    unloadBuySell();
  }
}

TEST_F(MarketScreenTest, AHeldTouchOnARowAlsoShowsTheDescription) {
  market({{"Water", "Rare", 7}});
  openMarket();
  // The point is looked up once, before the press, so that the release lands on the same spot
  // whatever the description has put over the row by then.
  const Vec2 at = app.centreOf(*app.findText("Water"));
  app.pressAt(at);
  app.advance(500);
  app.releaseAt(at);
  EXPECT_TRUE(app.showsText(cargoTypes.at("Water").desc));
}

TEST_F(MarketScreenTest, TouchingTheHeaderDoesNothing) {
  market({{"Water", "Rare", 7}});
  openMarket();
  app.tap("Cargo Type");
  EXPECT_FALSE(app.showsImage("popup_info.png"));
  EXPECT_FALSE(popupShown());
}

// One reason for "buy" to be refused. heldOther goes to a different good, so Water itself stays
// unheld and only the free space changes.
struct RefusalScreenCase {
  const char* name;
  int heldOther, credits, stock;
  const char* title;
  const char* text;
};

// The refusals have an order: with a full hold and no credits both apply, and "No Space" is the
// one shown. In the last case the hold is empty and 20 credits fall one short of the 21 cr price,
// so "No Credits" appears.
TEST_F(MarketScreenTest, BuyButtonRefusals) {
  const RefusalScreenCase cases[] = {
      {"full hold", 20, 100000, 9, "No Space",
       "You do not have any free cargo space. You cannot buy cargo until you make room."},
      {"full hold, no credits", 20, 0, 9, "No Space",
       "You do not have any free cargo space. You cannot buy cargo until you make room."},
      {"too few credits", 0, 20, 9, "No Credits", "You do not have enough credits to buy any of this type of cargo."},
  };
  for (const RefusalScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    market({{"Water", "Rare", c.stock}, {"Robots", "Plentiful", 4}});
    // hold() sets the quantity and does not add to it; the third case depends on this to empty the
    // hold that the second one filled.
    hold("Fabrication Kit", c.heldOther);
    player.credits = c.credits;
    openMarket();
    tapRowButton("Water");
    EXPECT_TRUE(app.showsText(c.title));
    EXPECT_TRUE(app.showsText(c.text));
    EXPECT_FALSE(popupShown());
    app.tapImage("popup_button_close.png");
    unloadBuySell();
  }
}

TEST_F(MarketScreenTest, EveryBuyButtonAnswersNoSpaceWhenTheHoldIsFull) {
  market({{"Water", "Rare", 7}, {"Robots", "Neutral", 3}, {"Spice", "Plentiful", 30}});
  hold("Machinery", 20);
  // Ample credits leave the full hold as the sole ground for refusal.
  player.credits = 1000000;
  openMarket();
  for (const char* good : {"Water", "Robots", "Spice"}) {
    SCOPED_TRACE(good);
    tapRowButton(good);
    EXPECT_TRUE(app.showsText("No Space"));
    app.tapImage("popup_button_close.png");
    // The title has to be gone before the next button is tried, or a leftover message would
    // satisfy that pass.
    EXPECT_FALSE(app.showsText("No Space"));
  }
}

TEST_F(MarketScreenTest, RowButtonsOpenTheTradePopups) {
  market({{"Water", "Rare", 7}});
  hold("Water", 3, 12);
  openMarket();
  tapRowButton("Water");
  EXPECT_TRUE(popupShown());
  // The text names the tightest limit. Stock gives 7, the free space 17, and 4000 credits at 21 cr
  // would pay for 190, so stock is the one named.
  EXPECT_TRUE(
      app.showsText("Water currently costs 21 cr. Due to limited available stock, the most "
                    "you can purchase is 7."));
  app.tap("cancel");
  EXPECT_FALSE(popupShown());
  app.tap("Sell");
  tapRowButton("Water");
  EXPECT_TRUE(
      app.showsText("Water currently sells for 21 cr. \n"
                    "You have paid about 12 cr for each unit of Water.\n"
                    "You have a total of 3 in your cargo hold."));
}

TEST_F(MarketScreenTest, RowButtonsActWhenPressed) {
  market({{"Water", "Rare", 7}});
  openMarket();
  platform::Button* button = firstVisibleIn<platform::Button>(*app.findText("Water")->parent());
  ASSERT_NE(button, nullptr);
  app.pressAt(app.centreOf(*button));
  // The popup opens on the press itself. The release that ends the same touch must then leave it
  // open.
  EXPECT_TRUE(popupShown());
  app.releaseAt(app.centreOf(*button));
  EXPECT_TRUE(popupShown());
}

TEST_F(MarketScreenTest, SystemReturnsToTheSystemScreen) {
  std::vector<std::string> shown;
  // A recording handler takes the place of the system scene, so the test can check the system name
  // that the event carries.
  registerEventHandler(Scene::setSystemMain, [&](const SceneEvent& e) { shown.push_back(e.text(0)); });
  market({{"Water", "Rare", 7}});
  openMarket();
  app.tap("system");
  EXPECT_EQ(shown, std::vector<std::string>{kTestSystem});
  ASSERT_EQ(eventQueue.size(), 1u);
  EXPECT_EQ(eventQueue.front().name, "setSystemMain");
  EXPECT_FALSE(app.showsText("Market"));
  EXPECT_FALSE(app.showsImage("ui_buysell.png"));
  EXPECT_FALSE(hasRow("Water"));
  // The handler holds a reference to the local shown, so it is replaced before that variable goes
  // out of scope.
  registerEventHandler(Scene::setSystemMain, {});
}

TEST_F(MarketScreenTest, TheNextVisitStartsOnTheBuyTab) {
  market({{"Water", "Rare", 7}});
  hold("Water", 1);
  openMarket();
  app.tap("Sell");
  EXPECT_TRUE(app.showsText("No. Owned"));
  unloadBuySell();
  openMarket();
  EXPECT_TRUE(app.showsText("No. Avail."));
}

// Thirteen goods are more than the view holds. hasRow() counts a row only while it is visible,
// which is why Firearms is missing until the list is scrolled.
TEST_F(MarketScreenTest, ListScrollsWhenLong) {
  std::vector<MarketGood> goods;
  for (const char* name : {"Food Packs", "Water", "Medicine", "Metal Ore", "Robots", "Machinery", "Drones",
                           "Microchips", "GameBox", "Diamonds", "Spice", "Biotics", "Firearms"})
    goods.push_back({name, "Neutral", 5});
  market(goods);
  openMarket();
  EXPECT_TRUE(hasRow("Food Packs"));
  EXPECT_FALSE(hasRow("Firearms"));  // below the view
  scrollListToBottom();
  EXPECT_GT(buySellListPosition(), 0);
  EXPECT_TRUE(hasRow("Firearms"));
}

// ---------------------------------------------------------------------------------------------
// The sound of each control

// Which cue each control plays: the audio layer remembers the effect each channel started last.
class MarketCues : public MarketScreen {
 protected:
  void SetUp() override {
    MarketScreen::SetUp();
    loadAudioTitleScreen();
    loadAudio();
  }
  // Lets 500 pass between press and release. On the Sell tab the length matters: a short tap on a
  // row opens the description silently, while a held touch plays a cue.
  void holdOn(const std::string& text) {
    const Vec2 at = app.centreOf(*app.findText(text));
    app.pressAt(at);
    app.advance(500);
    app.releaseAt(at);
  }
};

TEST_F(MarketCues, EachControlPlaysItsCue) {
  std::vector<std::string> shown;
  registerEventHandler(Scene::setSystemMain, [&](const SceneEvent& e) { shown.push_back(e.text(0)); });
  market({{"Water", "Rare", 7}});
  hold("Water", 3, 12);
  openMarket();
  struct Step {
    const char* name;
    std::function<void()> action;
    std::string cue;
  };
  // The steps form one session and their order matters: a description can be closed only after a
  // row has opened it. Of the 3 Water held, "+" goes to 2, "-" back to 1 and "max" to 3, so "sell"
  // empties the hold. Stock rises from 7 to 10, and the Buy steps that follow work on that row.
  const std::vector<Step> steps = {
      {"Sell tab", [&] { app.tap("Sell"); }, kAltCue},
      {"tap on a Sell row: no cue", [&] { app.tap("Water"); }, ""},
      {"close the description", [&] { app.tapImage("popup_button_close.png"); }, kCancelCue},
      {"held touch on a Sell row", [&] { holdOn("Water"); }, kAltCue},
      {"close it again", [&] { app.tapImage("popup_button_close.png"); }, kCancelCue},
      {"row sell button", [&] { tapRowButton("Water"); }, kButtonCue},
      {"+", [&] { app.tap("+"); }, kAltCue},
      {"-", [&] { app.tap("-"); }, kAltCue},
      {"max", [&] { app.tap("max"); }, kAltCue},
      {"sell", [&] { app.tap("sell"); }, kAcquireCue},
      {"Buy tab", [&] { app.tap("Buy"); }, kAltCue},
      {"tap on a Buy row", [&] { app.tap("Water"); }, kAltCue},
      {"close the description", [&] { app.tapImage("popup_button_close.png"); }, kCancelCue},
      {"row buy button", [&] { tapRowButton("Water"); }, kButtonCue},
      {"cancel", [&] { app.tap("cancel"); }, kCancelCue},
      {"row buy button again", [&] { tapRowButton("Water"); }, kButtonCue},
      {"close button", [&] { app.tapImage("popup_button_close.png"); }, kCancelCue},
      {"row buy button once more", [&] { tapRowButton("Water"); }, kButtonCue},
      {"buy", [&] { app.tap("buy"); }, kAcquireCue},
      {"system", [&] { app.tap("system"); }, kButtonCue},
  };
  for (const Step& step : steps) EXPECT_EQ(cueOf(step.action), step.cue) << step.name;
  EXPECT_EQ(shown, std::vector<std::string>{kTestSystem});
  registerEventHandler(Scene::setSystemMain, {});
}

}  // namespace
}  // namespace quorvane::testing
