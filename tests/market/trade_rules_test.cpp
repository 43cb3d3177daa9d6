// The market's rules without a screen: which goods are listed, what a row shows, why "buy"
// refuses, the purchase limit, the purchase, the sale and the reading of the quantity field.
#include <gtest/gtest.h>

#include <climits>

#include "platform/console.h"

#include "market/menu_buysell.h"
#include "market/popup_buy.h"
#include "market/popup_sell.h"
#include "market/popup_trade_shared.h"
#include "tests/market/market_fixture.h"

namespace quorvane::testing {
namespace {

// ---------------------------------------------------------------------------------------------
// Column texts

struct ColumnCase {
  int local, average;
  const char *price, *diffCredits, *diffPercent;
};

// The difference in credits is local minus average; the percentage is local / average * 100 - 100
// rounded down, not towards zero. So 4 against 15 gives -73.3 and shows -74%, while 31 against 30
// gives 3.3 and shows +3%. A gain carries a plus sign, a difference of 0 carries none.
TEST(MarketColumns, FormatPricesAndDifferences) {
  const ColumnCase cases[] = {
      {42, 30, "42 cr", "+12 cr", "+40%"},
      {30, 30, "30 cr", "0 cr", "0%"},
      {24, 30, "24 cr", "-6 cr", "-20%"},
      {21, 15, "21 cr", "+6 cr", "+40%"},
      {4, 15, "4 cr", "-11 cr", "-74%"},
      {9, 15, "9 cr", "-6 cr", "-40%"},
      {1, 1500, "1 cr", "-1499 cr", "-100%"},
      {6300, 1500, "6300 cr", "+4800 cr", "+320%"},
      {31, 30, "31 cr", "+1 cr", "+3%"},
      {29, 30, "29 cr", "-1 cr", "-4%"},
      // The quotient is taken in double precision as written: 57 / 50 * 100 - 100 is just under 14.
      {57, 50, "57 cr", "+7 cr", "+13%"},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.local) + " against " + std::to_string(c.average));
    EXPECT_EQ(marketFormatPrice(c.local), c.price);
    EXPECT_EQ(marketFormatDiffCredits(c.local, c.average), c.diffCredits);
    EXPECT_EQ(marketFormatDiffPercent(c.local, c.average), c.diffPercent);
  }
}

// The average is the divisor of the percentage, so an average of 0 has to be answered before the
// division.
TEST(MarketColumns, NoAverageGivesNoPercentage) { EXPECT_EQ(marketFormatDiffPercent(10, 0), "0%"); }

// ---------------------------------------------------------------------------------------------
// Which goods are listed, and what a row shows

using MarketListing = MarketRules;

// The goods are handed over with Robots first, yet Water comes out first: the order does not come
// from the market's own entries. Food Packs fail on "Not Traded" in spite of 10 in stock, and
// Spice on a stock of 0 although it is traded.
TEST_F(MarketListing, BuyTabListsTradedGoodsInStockInCatalogueOrder) {
  market({{"Robots", "Neutral", 3}, {"Food Packs", "Not Traded", 10}, {"Spice", "Rare", 0}, {"Water", "Rare", 7}});
  EXPECT_EQ(marketListedGoods(kTestSystem, MarketTab::Buy), (std::vector<std::string>{"Water", "Robots"}));
}

// Stock plays no part on this tab: Medicine is listed with none in the market, because 2 units are
// aboard and it is traded here. A good must pass both tests, being held and being traded. Medicine
// is also put aboard before Water, so the order is not that of loading.
TEST_F(MarketListing, SellTabListsHeldGoodsTradedHere) {
  market(
      {{"Medicine", "Neutral", 0}, {"Water", "Rare", 7}, {"Food Packs", "Not Traded", 10}, {"Robots", "Neutral", 3}});
  hold("Medicine", 2);
  hold("Water", 1);
  hold("Food Packs", 4);       // not traded here
  hold("Diamonds", 2);         // not in this market at all
  hold("Fabrication Kit", 3);  // a quest good
  EXPECT_EQ(marketListedGoods(kTestSystem, MarketTab::Sell), (std::vector<std::string>{"Water", "Medicine"}));
}

TEST_F(MarketListing, EmptyListsWhenNothingIsInStockOrHeld) {
  market({{"Water", "Rare", 0}, {"Robots", "Plentiful", 0}});
  EXPECT_TRUE(marketListedGoods(kTestSystem, MarketTab::Buy).empty());
  EXPECT_TRUE(marketListedGoods(kTestSystem, MarketTab::Sell).empty());
}

// Against Water's average of 15, a price of 42 gives 42 - 15 = 27 and 42 / 15 = 2.8, hence +180%.
// Only the quantity is compared on both tabs: 7 is the market's stock on the buy tab, 3 the units
// aboard on the sell tab.
TEST_F(MarketListing, RowsShowLocalPriceQuantityAndDifferences) {
  market({{"Water", "Rare", 7}});
  event("Need Water");
  event("Need Essentials");  // 15 × 1.4 × 2 = 42
  hold("Water", 3);
  const MarketRow buy = marketRow(kTestSystem, "Water", MarketTab::Buy);
  EXPECT_EQ(buy.name, "Water");
  EXPECT_EQ(buy.price, "42 cr");
  EXPECT_EQ(buy.quantity, "7");
  EXPECT_EQ(buy.diffCredits, "+27 cr");
  EXPECT_EQ(buy.diffPercent, "+180%");
  EXPECT_EQ(marketRow(kTestSystem, "Water", MarketTab::Sell).quantity, "3");
}

// Both differences start from the whole price of 4, not from 4.5. The unrounded value would give
// 4.5 / 15 = 0.3 and so -70%, where the row has to show 4 / 15, rounded down to -74%.
TEST_F(MarketListing, PlentifulWaterUnderHaveWaterShowsMinus74Percent) {
  market({{"Water", "Plentiful", 25}});
  event("Have Water");  // 15 × 0.6 × 0.5 = 4.5, price 4
  const MarketRow row = marketRow(kTestSystem, "Water", MarketTab::Buy);
  EXPECT_EQ(row.price, "4 cr");
  EXPECT_EQ(row.diffCredits, "-11 cr");
  EXPECT_EQ(row.diffPercent, "-74%");
}

// The first cargo number is the free space, not the load: 20 - 8 = 12.
TEST_F(MarketListing, CreditsAndCargoLine) {
  hold("Water", 8);
  EXPECT_EQ(marketCreditsLine(), "Credits: 4000\nCargo Space: 12/20");
}

// ---------------------------------------------------------------------------------------------
// The "buy" button's refusals

struct RefusalCase {
  const char* name;
  int heldOther;  // units of another good aboard
  int credits;
  int stock;
  const char* title;  // "" for no refusal
};

using MarketRefusals = MarketRules;

// The checks rank space, then credits, then stock, and the first that fails names the refusal. The
// rows let several fail together to pin that order, and the last row sits on all three edges at
// once: one free unit, credits for exactly one unit and one unit in stock.
TEST_F(MarketRefusals, FirstApplicableRefusal) {
  const RefusalCase cases[] = {
      {"full hold beats everything", 20, 100000, 10, "No Space"},
      {"full hold without credits or stock", 20, 0, 0, "No Space"},
      {"overfull hold", 25, 100000, 10, "No Space"},
      {"one credit short of one unit", 0, 20, 10, "No Credits"},
      {"no credits and no stock", 0, 0, 0, "No Credits"},
      {"sold out", 0, 100000, 0, "No Stock"},
      {"exactly one unit's price", 19, 21, 1, ""},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Stock, load and credits are all set again on each pass, since the game state outlives a pass
    // and an earlier row would otherwise decide a later one.
    market({{"Water", "Rare", c.stock}});  // 21 cr
    hold("Fabrication Kit", c.heldOther);
    player.credits = c.credits;
    const auto refusal = marketBuyRefusal(kTestSystem, "Water");
    // No refusal is turned into an empty title, so one comparison covers both outcomes and the
    // refusal is read only when there is one.
    EXPECT_EQ(refusal ? refusal->title : "", c.title);
  }
}

// All three reasons apply at the start. Each step then removes the highest ranked one, first the
// load and then the lack of credits, so that the next text comes to light. The stock stays 0
// throughout, which keeps a refusal present at each dereference.
TEST_F(MarketRefusals, RefusalTexts) {
  market({{"Water", "Rare", 0}});
  player.credits = 0;
  hold("Food Packs", 20);
  EXPECT_EQ(marketBuyRefusal(kTestSystem, "Water")->text,
            "You do not have any free cargo space. You cannot buy cargo until you make room.");
  hold("Food Packs", 0);
  EXPECT_EQ(marketBuyRefusal(kTestSystem, "Water")->text,
            "You do not have enough credits to buy any of this type of cargo.");
  player.credits = 1000;
  EXPECT_EQ(marketBuyRefusal(kTestSystem, "Water")->text, "This system is currently sold out of this type of cargo.");
}

// ---------------------------------------------------------------------------------------------
// Purchase limit

struct LimitCase {
  const char* name;
  int held;  // units of another good aboard (20-unit hold)
  int stock;
  int credits;
  int limit;
  // A key, "space", "stock" or "funds", that the test turns into the full sentence.
  const char* sentence;
};

using PurchaseLimits = MarketRules;

// The free space is the starting limit. Stock replaces it only when strictly lower, and the units
// the credits pay for replace the result only when lower again, so a tie keeps the earlier reason.
// With 5 aboard, 315 credits pay for 315 / 21 = 15 units, equal to the space, and the reason stays
// "space"; 314 pay for 14 and the reason becomes "funds".
TEST_F(PurchaseLimits, LimitAndReasonSentence) {
  const std::string space = "Due to a lack of available cargo space in your ship, the most you can purchase is ";
  const std::string stock = "Due to limited available stock, the most you can purchase is ";
  const std::string funds = "Due to a lack of funds, the most you can purchase is ";
  const LimitCase cases[] = {
      {"stock below space", 5, 7, 1000, 7, "stock"},
      {"credits below stock and space", 5, 20, 100, 4, "funds"},
      {"stock equal to space is no stock limit", 8, 12, 100000, 12, "space"},
      {"credits paying exactly for the space", 5, 20, 315, 15, "space"},
      {"one credit short of the space", 5, 20, 314, 14, "funds"},
      {"credits paying exactly for the stock", 5, 7, 147, 7, "stock"},
      {"funds replace the stock reason", 5, 7, 100, 4, "funds"},
      {"one free unit", 19, 20, 100000, 1, "space"},
      {"a full hold", 20, 20, 100000, 0, "space"},
      // An insured loss may leave more units aboard than the hold holds; the limit stays at 0.
      {"a hold 40 units over its size", 60, 20, 100000, 0, "space"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    market({{"Water", "Rare", c.stock}});  // 21 cr
    hold("Food Packs", c.held);
    player.credits = c.credits;
    const PurchaseLimit limit = buyGetPurchaseLimit(kTestSystem, "Water");
    EXPECT_EQ(limit.limit, c.limit);
    // The key is made a std::string so that its characters are compared and not two pointers. All
    // three choices are const strings that outlive the loop, so the reference binds to one of them
    // without a copy.
    const std::string& prefix = std::string(c.sentence) == "space"   ? space
                                : std::string(c.sentence) == "stock" ? stock
                                                                     : funds;
    EXPECT_EQ(buyReasonSentence(limit), prefix + std::to_string(c.limit) + ".");
  }
}

// Space would allow 15 units and the credits 1000 / 21 = 47, so the stock of 7 decides both the
// number and the reason.
TEST_F(PurchaseLimits, DescriptionNamesPriceAndReason) {
  market({{"Water", "Rare", 7}});
  hold("Food Packs", 5);
  player.credits = 1000;
  EXPECT_EQ(buyDescription(kTestSystem, "Water", buyGetPurchaseLimit(kTestSystem, "Water")),
            "Water currently costs 21 cr. Due to limited available stock, the most you can "
            "purchase is 7.");
}

// ---------------------------------------------------------------------------------------------
// Purchase

struct PurchaseCase {
  const char* name;
  int price;  // the good's average, sold "Neutral"
  int heldBefore, averageBefore;
  int amount;
  // The expected state after the purchase. The stock has no field of its own, since it must fall
  // by exactly what the hold gains.
  int heldAfter, averageAfter, creditsSpent;
};

using Purchases = MarketRules;

// The new average weighs the old units at their old average and the new ones at the price, in
// whole numbers rounded down: 10 units at 20 and 5 at 26 make 330 / 15 = 22. Space and credits are
// ample in each row, so only the stock of 9 cuts the order for 50, which then costs 9 * 21 = 189.
TEST_F(Purchases, HoldAveragePaidCreditsAndStock) {
  const PurchaseCase cases[] = {
      {"seven at 21 cost 147", 21, 0, 0, 7, 7, 21, 147},
      {"(130 + 200) / 15 = 22", 26, 10, 20, 5, 15, 22, 130},
      {"(12 + 30) / 4 = 10.5 is stored as 10", 12, 3, 10, 1, 4, 10, 12},
      {"an old average weighs nothing without units", 20, 0, 55, 2, 2, 20, 40},
      {"nothing for an amount of 0", 21, 3, 10, 0, 3, 10, 0},
      {"nothing for a negative amount", 21, 3, 10, -4, 3, 10, 0},
      {"above the limit buys the limit", 21, 0, 0, 50, 9, 21, 189},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    averagePrice("Water", c.price);
    market({{"Water", "Neutral", 9}});
    hold("Water", c.heldBefore, c.averageBefore);
    player.credits = 10000;
    buyCargo(kTestSystem, "Water", c.amount);
    EXPECT_EQ(cargoTypes.at("Water").quantity, c.heldAfter);
    EXPECT_EQ(cargoTypes.at("Water").averagePaid, c.averageAfter);
    EXPECT_EQ(player.credits, 10000 - c.creditsSpent);
    // Units move from market to hold one for one: going from 10 to 15 aboard leaves 9 - 5 = 4 in
    // stock.
    EXPECT_EQ(stockOf("Water").inStock, 9 - (c.heldAfter - c.heldBefore));
  }
}

// The values sit on either side of the edges: 20 and 21 credits around one unit, 62 and 63 around
// three, and loads that leave 20, 3, no and less than no free units. Asking for INT_MAX leaves the
// purchase limit alone to hold the order back, and a cost worked out before the limit is applied
// would overflow an int.
TEST_F(Purchases, NeverSpendsBeyondCreditsSpaceOrStock) {
  market({{"Water", "Rare", 5}});  // 21 cr
  for (int credits : {0, 20, 21, 62, 63, 10000}) {
    for (int held : {0, 17, 20, 24}) {
      hold("Food Packs", held);
      // The Water bought on the previous pass has to go, or it would take up space in this one.
      // The stock is refilled below for the same reason.
      hold("Water", 0);
      stockOf("Water").inStock = 5;
      player.credits = credits;
      buyCargo(kTestSystem, "Water", INT_MAX);
      EXPECT_GE(player.credits, 0);
      EXPECT_GE(stockOf("Water").inStock, 0);
      // An overfull hold may stay as it is but must not grow: 24 aboard allows a total of 24,
      // while 17 aboard allows no more than 20.
      EXPECT_LE(cargoGetTotal(), std::max(20, held));
    }
  }
}

// The shared arithmetic the trader met on a journey also uses: its totals run past an int.
TEST_F(Purchases, TheAveragePaidOfAHugeStackIsWorkedOutWithoutOverflow) {
  // INT_MAX - 10 units at 1500 are worth over 3 * 10^12, far beyond an int, while the unit count
  // after buying 10 more is exactly INT_MAX and still fits. The sum of the values is what needs a
  // wider type.
  CargoRecord stack;
  stack.quantity = INT_MAX - 10;
  stack.averagePaid = 1500;
  EXPECT_EQ(tradeAverageAfterPurchase(stack, 10, 1500), 1500);
  // Ten free units pull the average down by 15000 / INT_MAX, a tiny fraction below 1500, and
  // rounding down turns that into 1499.
  EXPECT_EQ(tradeAverageAfterPurchase(stack, 10, 0), 1499);
  EXPECT_EQ(tradeAverageAfterPurchase(CargoRecord{}, 0, 1500), 0) << "no units, no average";
}

// ---------------------------------------------------------------------------------------------
// Sale

using Sales = MarketRules;

// Five units at 42 add 210 to the 4000 credits at the start and lift the stock from 2 to 7. The
// average paid stays at 30 although the sale was made at 42, because it describes the units that
// remain.
TEST_F(Sales, FiveAt42Add210AndRaiseTheStock) {
  market({{"Water", "Rare", 2}});
  event("Need Water");
  event("Need Essentials");  // 42 cr
  hold("Water", 8, 30);
  sellCargo(kTestSystem, "Water", 5);
  EXPECT_EQ(player.credits, 4210);
  EXPECT_EQ(cargoTypes.at("Water").quantity, 3);
  EXPECT_EQ(cargoTypes.at("Water").averagePaid, 30);
  EXPECT_EQ(stockOf("Water").inStock, 7);
}

struct SaleCase {
  const char* name;
  int amount;
  // The units that really change hands, from which each expected value below is worked out.
  int sold;
};

// The amount is clamped to the range from 0 to the units held. Twenty asked of eight therefore
// sells 8 for 100 + 21 * 8 = 268 credits, and a negative amount sells nothing instead of buying.
TEST_F(Sales, AmountIsBroughtIntoTheHold) {
  const SaleCase cases[] = {
      {"all eight of eight", 8, 8}, {"twenty of eight", 20, 8}, {"none", 0, 0}, {"negative", -3, 0}, {"one", 1, 1},
  };
  for (const SaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    market({{"Water", "Rare", 0}});  // 21 cr
    hold("Water", 8, 17);
    player.credits = 100;
    sellCargo(kTestSystem, "Water", c.amount);
    // Selling all eight must leave Water's record in place with a quantity of 0, since at() throws
    // for a missing key.
    EXPECT_EQ(cargoTypes.at("Water").quantity, 8 - c.sold);
    EXPECT_EQ(player.credits, 100 + 21 * c.sold);
    EXPECT_EQ(stockOf("Water").inStock, c.sold);
    EXPECT_EQ(cargoTypes.at("Water").averagePaid, 17);  // selling never changes it
  }
}

// Sold units join the market's stock, and the buy tab lists a traded good as soon as its stock is
// above 0. The same sale empties the hold, so Spice moves from one tab to the other.
TEST_F(Sales, SellingSpiceWhereItIsRareAndSoldOutMakesItBuyable) {
  market({{"Spice", "Rare", 0}});
  hold("Spice", 2, 1500);
  EXPECT_TRUE(marketListedGoods(kTestSystem, MarketTab::Buy).empty());
  sellCargo(kTestSystem, "Spice", 2);
  EXPECT_EQ(marketListedGoods(kTestSystem, MarketTab::Buy), std::vector<std::string>{"Spice"});
  EXPECT_EQ(marketRow(kTestSystem, "Spice", MarketTab::Buy).quantity, "2");
  EXPECT_TRUE(marketListedGoods(kTestSystem, MarketTab::Sell).empty());
}

// The whole text is compared, so the space before the first line break counts as part of it.
TEST_F(Sales, DescriptionHasThreeLines) {
  market({{"Water", "Rare", 0}});
  hold("Water", 8, 30);
  EXPECT_EQ(sellDescription(kTestSystem, "Water"),
            "Water currently sells for 21 cr. \n"
            "You have paid about 30 cr for each unit of Water.\n"
            "You have a total of 8 in your cargo hold.");
}

TEST_F(Sales, FreeCargoShowsAnAverageOfZero) {
  market({{"Water", "Rare", 0}});
  hold("Water", 4, 0);  // picked up from a wreck, never bought
  EXPECT_NE(sellDescription(kTestSystem, "Water").find("You have paid about 0 cr for each unit"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Reading the quantity field

struct FieldCase {
  const char* text;
  int amount;  // what the action trades, limit 9
  int entry;   // what a finished entry becomes, limit 9
};

// Only a text made wholly of digits is a number; a sign, a space, a point or a stray letter makes
// the whole text worth 0, so "5a" is not read as 5. Large numbers are cut to the limit, even
// twenty nines, which no 64-bit integer holds. The finished entry follows the same reading but
// never falls below 1, so an empty field trades nothing yet becomes 1 when the entry ends.
TEST(QuantityField, TextToAmountAndFinishedEntry) {
  const FieldCase cases[] = {
      {"5", 5, 5},   {"9", 9, 9},   {"50", 9, 9},
      {"0", 0, 1},   {"", 0, 1},    {"abc", 0, 1},
      {"5a", 0, 1},  {"-3", 0, 1},  {"-", 0, 1},
      {" 5", 0, 1},  {"5.5", 0, 1}, {"99999999999999999999", 9, 9},
      {"007", 7, 7}, {"1", 1, 1},   {"-99999999999999999999", 0, 1},
  };
  for (const FieldCase& c : cases) {
    // The quotes keep the empty text and the leading space visible in a failure message.
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(tradeAmountFromText(c.text, 9), c.amount);
    EXPECT_EQ(tradeClampEntry(c.text, 9), c.entry);
  }
}

// ---------------------------------------------------------------------------------------------
// Misuse

using TradeMisuse = MarketRules;

// Each of the five calls names a system or a good for which there is no market entry, and each
// must report exactly one error. The Robots are aboard, so their sale fails for want of a market
// and not for want of units.
TEST_F(TradeMisuse, AGoodWithoutAMarketIsReportedAndNothingChanges) {
  market({{"Water", "Rare", 7}});
  hold("Robots", 4, 900);
  platform::ConsoleCapture console;
  buyCargo("Nowhere", "Water", 3);
  buyCargo(kTestSystem, "Robots", 3);  // not traded in this market at all
  sellCargo(kTestSystem, "Robots", 3);
  sellCargo(kTestSystem, "Unobtainium", 1);
  EXPECT_EQ(buyGetPurchaseLimit("Nowhere", "Water").limit, 0);
  // An ASSERT, because the checks below index into the lines and must not run on a shorter list.
  ASSERT_EQ(console.lines().size(), 5u);
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for the prefix.
  for (const std::string& line : console.lines()) EXPECT_EQ(line.rfind("ERROR: ", 0), 0u) << line;
  EXPECT_NE(console.lines()[0].find("(Nowhere)"), std::string::npos);
  EXPECT_NE(console.lines()[1].find("(Robots)"), std::string::npos);
  EXPECT_EQ(player.credits, 4000);
  EXPECT_EQ(cargoTypes.at("Robots").quantity, 4);
  EXPECT_EQ(stockOf("Water").inStock, 7);
}

}  // namespace
}  // namespace quorvane::testing
