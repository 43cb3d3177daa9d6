// The buy and sell popups driven from the market screen: the quantity field with its keypad,
// "-", "+" and "max", the trade itself, and what the market shows afterwards.
#include <gtest/gtest.h>

#include "market/popup_buy.h"
#include "market/popup_sell.h"
#include "tests/market/market_fixture.h"

namespace quorvane::testing {
namespace {

using BuyPopup = MarketScreen;

// Water at 21 cr, 7 in stock, 15 free units, 1000 credits: a limit of 7 by stock.
void waterMarket() {
  // Credits would pay for 47 units and the hold has room for 15, so the 7 in stock decide. Robots
  // leave a row on the list once Water sells out.
  market({{"Water", "Rare", 7}, {"Robots", "Plentiful", 2}});
  hold("Food Packs", 5);
  player.credits = 1000;
}

TEST_F(BuyPopup, MaxThenBuyTradesAndRebuildsTheMarket) {
  waterMarket();
  openMarket();
  tapRowButton("Water");
  EXPECT_TRUE(app.showsText("Water"));  // the popup's title
  EXPECT_EQ(fieldText(), "1");
  app.tap("max");
  EXPECT_EQ(fieldText(), "7");
  app.tap("buy");
  EXPECT_FALSE(popupShown());
  // 7 units at 21 cr cost 147, and 1000 - 147 is 853. The 5 Food Packs and 7 Water fill 12 of 20
  // units, which leaves the 8 shown in the title line.
  EXPECT_EQ(player.credits, 853);
  EXPECT_EQ(cargoTypes.at("Water").quantity, 7);
  EXPECT_EQ(cargoTypes.at("Water").averagePaid, 21);
  EXPECT_EQ(stockOf("Water").inStock, 0);
  EXPECT_FALSE(hasRow("Water"));  // sold out
  EXPECT_TRUE(hasRow("Robots"));
  EXPECT_TRUE(app.showsText("Credits: 853\nCargo Space: 8/20"));
  EXPECT_TRUE(app.showsText("No. Avail."));  // still the Buy tab
}

TEST_F(BuyPopup, CounterButtonsStayWithinOneAndTheLimit) {
  waterMarket();
  openMarket();
  tapRowButton("Water");
  // At 1 "-" has no effect, and at 7 "+" has none. "max" moves the counter itself and not just the
  // text, since the last "-" goes from 7 to 6.
  const std::pair<const char*, const char*> steps[] = {
      {"-", "1"}, {"+", "2"}, {"+", "3"}, {"-", "2"}, {"max", "7"}, {"+", "7"}, {"-", "6"},
  };
  for (const auto& [button, shown] : steps) {
    app.tap(button);
    EXPECT_EQ(fieldText(), shown) << "after " << button;
  }
}

TEST_F(BuyPopup, TypingFiveThenPlusShowsTwo) {
  waterMarket();
  openMarket();
  tapRowButton("Water");
  tapField();
  EXPECT_TRUE(quantityField()->keypadShown());
  tapKeys({"DEL", "5"});
  EXPECT_EQ(fieldText(), "5");
  // The buttons keep a counter of their own that typing does not touch. It is still 1 here, so "+"
  // shows 2 and not 6.
  app.tap("+");
  EXPECT_EQ(fieldText(), "2");
}

TEST_F(BuyPopup, TypingFiftyWithALimitOfNineAndBuyingAtOnceBuysNine) {
  market({{"Water", "Rare", 9}});
  openMarket();
  tapRowButton("Water");
  tapField();
  tapKeys({"DEL", "5", "0"});
  // The entry has not been submitted and so not yet brought into range; "buy" itself has to bring
  // 50 down to the 9 in stock, for 9 x 21 = 189 credits.
  EXPECT_TRUE(quantityField()->editing());
  app.tap("buy");
  EXPECT_EQ(cargoTypes.at("Water").quantity, 9);
  EXPECT_EQ(player.credits, 4000 - 9 * 21);
  EXPECT_FALSE(popupShown());
  EXPECT_FALSE(app.showsText("OK"));  // the keypad went with the popup
}

TEST_F(BuyPopup, AnEmptiedFieldBuysNothingAndCloses) {
  waterMarket();
  openMarket();
  tapRowButton("Water");
  tapField();
  tapKeys({"DEL"});
  EXPECT_EQ(fieldText(), "");
  // "buy" on an unfinished empty entry trades 0 units. Finishing it first with "OK" would have
  // turned it into 1, as AFinishedEntryIsBroughtIntoOneToTheLimit expects.
  app.tap("buy");
  EXPECT_FALSE(popupShown());
  EXPECT_EQ(cargoTypes.at("Water").quantity, 0);
  EXPECT_EQ(player.credits, 1000);
  EXPECT_EQ(stockOf("Water").inStock, 7);
}

struct EntryCase {
  std::vector<std::string> keys;
  const char* shown;  // after the entry is finished, limit 7
};

TEST_F(BuyPopup, AFinishedEntryIsBroughtIntoOneToTheLimit) {
  // Empty and 0 come up to 1, 50 comes down to 7, and 006 is read as 6.
  const EntryCase cases[] = {
      {{"DEL", "0", "OK"}, "1"}, {{"DEL", "5", "0", "OK"}, "7"},      {{"DEL", "OK"}, "1"},
      {{"DEL", "3", "OK"}, "3"}, {{"DEL", "0", "0", "6", "OK"}, "6"},
  };
  waterMarket();
  openMarket();
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.shown);
    tapRowButton("Water");
    tapField();
    tapKeys(c.keys);
    EXPECT_EQ(fieldText(), c.shown);
    EXPECT_FALSE(quantityField()->keypadShown());
    // Cancelling keeps the stock at 7 for the following case, and the reopened popup starts from
    // "1" again, which the single leading DEL relies on.
    app.tap("cancel");
  }
}

TEST_F(BuyPopup, LeavingTheFieldAlsoFinishesTheEntry) {
  waterMarket();
  openMarket();
  tapRowButton("Water");
  tapField();
  tapKeys({"DEL", "0"});
  app.tapAt({640, 250});  // on the popup's text, away from every control
  EXPECT_FALSE(quantityField()->editing());
  EXPECT_EQ(fieldText(), "1");
  // The earlier touch has already corrected 0 to 1, so one unit is bought. Had "buy" been the
  // touch that left the field, nothing would be traded, as the "zero" case of kBadInput expects.
  app.advance(200);
  app.tap("buy");  // a later touch trades the corrected entry
  EXPECT_EQ(cargoTypes.at("Water").quantity, 1);
}

TEST_F(BuyPopup, PhysicalDigitsTypeAndOtherKeysDoNothing) {
  waterMarket();
  openMarket();
  tapRowButton("Water");
  tapField();
  // Backspace removes the opening 1, and of the rest only the 4 is taken. The carriage return
  // further down finishes the entry as "OK" does.
  for (int key : {'\b', 'a', '-', '4', 'x', '.'}) platform::dispatchKey(key);
  EXPECT_EQ(fieldText(), "4");
  platform::dispatchKey('\r');
  EXPECT_FALSE(quantityField()->keypadShown());
  app.tap("buy");
  EXPECT_EQ(cargoTypes.at("Water").quantity, 4);
}

TEST_F(BuyPopup, CancelAndCloseChangeNothing) {
  waterMarket();
  openMarket();
  for (bool useClose : {false, true}) {
    tapRowButton("Water");
    // With 7 in the field, a trade made by mistake on closing would show in credits, hold and
    // stock.
    app.tap("max");
    if (useClose)
      app.tapImage("popup_button_close.png");
    else
      app.tap("cancel");
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(player.credits, 1000);
    EXPECT_EQ(cargoTypes.at("Water").quantity, 0);
    EXPECT_EQ(stockOf("Water").inStock, 7);
    EXPECT_TRUE(hasRow("Water"));
    EXPECT_TRUE(app.showsText("Credits: 1000\nCargo Space: 15/20"));
  }
}

// Closing a popup, its keypad open or not, leaves exactly the market's objects; leaving the market
// leaves nothing at all.
TEST_F(BuyPopup, ClosingLeavesOnlyTheMarketAndLeavingItLeavesNothing) {
  waterMarket();
  hold("Water", 2);
  openMarket();
  // The count is taken with the market alone on the stage. Each pass, including the two that trade
  // and rebuild the market, has to return to it.
  const std::size_t marketObjects = platform::stage().children().size();
  // The order keeps a Water row on both tabs: "buy" takes the hold from 2 to 3 and the stock from
  // 7 to 6, and "sell" reverses that.
  const std::pair<const char*, const char*> popups[] = {
      {"Buy", "cancel"}, {"Buy", "buy"}, {"Sell", "cancel"}, {"Sell", "sell"}};
  for (const auto& [tab, closer] : popups) {
    app.tap(tab);
    tapRowButton("Water");
    tapField();
    EXPECT_TRUE(quantityField()->keypadShown());
    app.tap(closer);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(platform::stage().children().size(), marketObjects) << tab << " " << closer;
  }
  unloadBuySell();
  EXPECT_TRUE(platform::stage().children().empty());
}

TEST_F(BuyPopup, NothingBehindThePopupReacts) {
  std::vector<std::string> shown;
  registerEventHandler(Scene::setSystemMain, [&](const SceneEvent& e) { shown.push_back(e.text(0)); });
  waterMarket();
  openMarket();
  // Both points are recorded before the popup opens, so that the same places can be touched while
  // it is up.
  const Vec2 systemButton = app.centreOf(*app.findText("system"));
  const Vec2 sellTab = app.centreOf(*app.findText("Sell"));
  tapRowButton("Water");
  app.tapAt(systemButton);
  app.tapAt(sellTab);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(popupShown());
  app.tap("cancel");
  EXPECT_TRUE(app.showsText("No. Avail."));
  registerEventHandler(Scene::setSystemMain, {});
}

// Whatever is typed, a trade stays within 0 and the limit and leaves nothing below 0.
struct BadInputCase {
  const char* name;
  std::vector<std::string> keys;  // on-screen keys after the field is tapped
  std::vector<int> physical;      // then keyboard keys
  int traded;
};

// The nines are typed behind the opening 1, as there is no DEL, and still come down to 7. Empty
// and zero trade 0 and not 1, because the entry is not finished before the trade button is tapped.
const BadInputCase kBadInput[] = {
    {"empty", {"DEL"}, {}, 0},
    {"zero", {"DEL", "0"}, {}, 0},
    {"too many", {"DEL", "5", "0"}, {}, 7},
    {"as long as the field takes", {"9", "9", "9", "9", "9", "9", "9", "9", "9"}, {}, 7},
    {"letters and signs", {"DEL"}, {'a', '-', 'e', '+'}, 0},
    {"a minus sign before digits", {"DEL"}, {'-', '3'}, 3},
};

TEST_F(BuyPopup, BadInputNeverBuysBeyondTheLimit) {
  for (const BadInputCase& c : kBadInput) {
    SCOPED_TRACE(c.name);
    waterMarket();
    // waterMarket() renews stock, credits and Food Packs but not the Water bought in the previous
    // pass, which would spoil the quantity check.
    hold("Water", 0);
    openMarket();
    tapRowButton("Water");
    tapField();
    tapKeys(c.keys);
    for (int key : c.physical) platform::dispatchKey(key);
    app.tap("buy");
    EXPECT_EQ(cargoTypes.at("Water").quantity, c.traded);
    EXPECT_EQ(player.credits, 1000 - 21 * c.traded);
    EXPECT_EQ(stockOf("Water").inStock, 7 - c.traded);
    unloadBuySell();
  }
}

using SellPopup = MarketScreen;

TEST_F(SellPopup, BadInputNeverSellsBeyondTheHold) {
  for (const BadInputCase& c : kBadInput) {
    SCOPED_TRACE(c.name);
    // An empty stock does not prevent a sale, and starting from 0 stock and 0 credits makes the
    // final figures show just what was sold.
    market({{"Water", "Rare", 0}});
    hold("Water", 7, 10);
    player.credits = 0;
    openMarket();
    app.tap("Sell");
    tapRowButton("Water");
    tapField();
    tapKeys(c.keys);
    for (int key : c.physical) platform::dispatchKey(key);
    app.tap("sell");
    EXPECT_EQ(cargoTypes.at("Water").quantity, 7 - c.traded);
    EXPECT_EQ(player.credits, 21 * c.traded);
    EXPECT_EQ(stockOf("Water").inStock, c.traded);
    unloadBuySell();
  }
}

TEST_F(SellPopup, TypingTwentyWithEightHeldSellsEightAndTheRowGoes) {
  market({{"Water", "Rare", 0}, {"Robots", "Neutral", 0}});
  hold("Water", 8, 30);
  hold("Robots", 1, 900);
  openMarket();
  app.tap("Sell");
  tapRowButton("Water");
  tapField();
  tapKeys({"DEL", "2", "0"});
  app.tap("sell");
  EXPECT_FALSE(popupShown());
  EXPECT_EQ(cargoTypes.at("Water").quantity, 0);
  // The average paid stays at 30 after the last unit is gone; the sale price of 21 does not enter
  // it.
  EXPECT_EQ(cargoTypes.at("Water").averagePaid, 30);
  EXPECT_EQ(player.credits, 4000 + 8 * 21);
  EXPECT_FALSE(hasRow("Water"));
  EXPECT_TRUE(hasRow("Robots"));
  EXPECT_TRUE(app.showsText("No. Owned"));  // still the Sell tab
  EXPECT_TRUE(app.showsText("Credits: 4168\nCargo Space: 19/20"));
}

TEST_F(SellPopup, SellingFiveAt42AddsTheStockTheBuyTabShows) {
  market({{"Water", "Rare", 2}});
  // The two events together raise Water from 21 to 42 cr, so 5 units bring 210 credits. Column 2
  // of a row is the amount owned on Sell (8 - 5 = 3) and the stock on Buy (2 + 5 = 7). Against the
  // average of 15 cr, 42 is +27 cr, or +180%.
  event("Need Water");
  event("Need Essentials");
  hold("Water", 8, 30);
  openMarket();
  app.tap("Sell");
  tapRowButton("Water");
  for (int i = 0; i < 4; ++i) app.tap("+");
  EXPECT_EQ(fieldText(), "5");
  app.tap("sell");
  EXPECT_EQ(player.credits, 4210);
  EXPECT_EQ(rowTexts("Water")[2], "3");
  app.tap("Buy");
  EXPECT_EQ(rowTexts("Water"), (std::vector<std::string>{"Water", "42 cr", "7", "+27 cr", "+180%"}));
}

TEST_F(SellPopup, SellingSpiceWhereItIsSoldOutMakesItBuyable) {
  market({{"Spice", "Rare", 0}});
  hold("Spice", 2, 1500);
  openMarket();
  EXPECT_FALSE(hasRow("Spice"));
  app.tap("Sell");
  tapRowButton("Spice");
  app.tap("max");
  app.tap("sell");
  // "max" is 2, the whole holding, and at 2100 cr each that adds 4200. The units sold become
  // stock, which is what brings the row onto the Buy tab.
  EXPECT_EQ(player.credits, 4000 + 2 * 2100);
  app.tap("Buy");
  EXPECT_EQ(rowTexts("Spice"), (std::vector<std::string>{"Spice", "2100 cr", "2", "+600 cr", "+40%"}));
}

// ---------------------------------------------------------------------------------------------
// The list keeps its place after a trade

const char* const kAllTradeGoods[] = {"Food Packs", "Water",   "Medicine",   "Metal Ore", "Robots",
                                      "Machinery",  "Drones",  "Microchips", "GameBox",   "Diamonds",
                                      "Spice",      "Biotics", "Firearms"};

using TradeKeepsScroll = MarketScreen;

TEST_F(TradeKeepsScroll, BuyListStaysWhereItWas) {
  std::vector<MarketGood> goods;
  for (const char* name : kAllTradeGoods) goods.push_back({name, "Plentiful", 5});
  market(goods);
  player.credits = 100000;
  openMarket();
  scrollListToBottom();
  const float position = buySellListPosition();
  // A list that had not scrolled would stay at 0 through the rebuild and prove nothing.
  ASSERT_GT(position, 0);
  tapRowButton("Firearms");
  app.tap("buy");
  EXPECT_EQ(cargoTypes.at("Firearms").quantity, 1);
  EXPECT_FLOAT_EQ(buySellListPosition(), position);
  EXPECT_EQ(rowTexts("Firearms")[2], "4");
}

TEST_F(TradeKeepsScroll, SellListStaysWhereItWas) {
  std::vector<MarketGood> goods;
  for (const char* name : kAllTradeGoods) {
    goods.push_back({name, "Neutral", 0});
    hold(name, 1);
  }
  market(goods);
  // Replaces the single unit set in the loop. With 3 held, selling one leaves the row in place, so
  // the list is as long after the trade as before. The hold carries 12 + 3 = 15 units, within its
  // 20.
  hold("Firearms", 3);
  openMarket();
  app.tap("Sell");
  scrollListToBottom();
  const float position = buySellListPosition();
  ASSERT_GT(position, 0);
  tapRowButton("Firearms");
  app.tap("sell");
  EXPECT_EQ(cargoTypes.at("Firearms").quantity, 2);
  EXPECT_FLOAT_EQ(buySellListPosition(), position);
  EXPECT_EQ(rowTexts("Firearms")[2], "2");
}

}  // namespace
}  // namespace quorvane::testing
