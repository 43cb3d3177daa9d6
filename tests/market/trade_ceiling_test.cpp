// Trades on amounts near their ceilings, as a hand-edited or long-played save can hold them: no
// overflow (the sanitizer build stops on one), credits and stock held under their ceilings, and
// every result a state the loader accepts.
#include <gtest/gtest.h>

#include <climits>

#include "market/popup_buy.h"
#include "market/popup_sell.h"
#include "state/amounts.h"
#include "tests/market/market_fixture.h"

namespace quorvane::testing {
namespace {

TEST(AddWithinTest, HoldsTheSumBetweenZeroAndTheCeiling) {
  struct Case {
    int value;
    std::int64_t delta;
    int expected;
  };
  const int top = kCreditsCeiling;
  const std::vector<Case> cases = {
      {4000, 250, 4250},       {top - 10, 10, top}, {top - 10, 11, top},
      {top, 1, top},           {INT_MAX, 1, top},  // a value above the ceiling comes back down to it
      {0, INT64_MAX, top},     {100, -100, 0},      {100, -101, 0},
      {INT_MAX, INT64_MIN, 0}, {0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(addWithin(c.value, c.delta, top), c.expected) << c.value << " + " << c.delta;
}

using TradeCeilingTest = MarketRules;

TEST_F(TradeCeilingTest, SellingIntoAFullMarketNeverOverflows) {
  struct Case {
    const char* name;
    int stock;
    int held;
    int credits;
    int expectedStock;
    int expectedCredits;
  };
  // Water in a "Neutral" market sells at 15 cr.
  const std::vector<Case> cases = {
      {"stock at the int limit, one unit", INT_MAX, 1, 4000, kStockCeiling, 4015},
      {"stock at the ceiling", kStockCeiling, 1, 4000, kStockCeiling, 4015},
      {"stock just below the ceiling", kStockCeiling - 2, 5, 4000, kStockCeiling, 4075},
      {"a hold near the int limit into a small stock", 18, INT_MAX - 1, 4000, kStockCeiling, kCreditsCeiling},
      {"credits at the ceiling", 10, 3, kCreditsCeiling, 13, kCreditsCeiling},
      {"credits just below the ceiling", 10, 3, kCreditsCeiling - 20, 13, kCreditsCeiling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    market({{"Water", "Neutral", c.stock}});
    hold("Water", c.held);
    player.credits = c.credits;
    sellCargo(kTestSystem, "Water", c.held);
    EXPECT_EQ(stockOf("Water").inStock, c.expectedStock);
    EXPECT_EQ(player.credits, c.expectedCredits);
    EXPECT_EQ(cargoTypes.at("Water").quantity, 0);
  }
}

TEST_F(TradeCeilingTest, BuyingWithCreditsAtTheCeilingStaysInRange) {
  averagePrice("Spice", 1'000'000);
  market({{"Spice", "Rare", kStockCeiling}});  // 1.4 million a unit
  hold("Spice", 3, kCreditsCeiling);
  player.credits = kCreditsCeiling;
  buyCargo(kTestSystem, "Spice", INT_MAX);
  EXPECT_EQ(cargoTypes.at("Spice").quantity, 20);  // the hold's 17 free units
  EXPECT_EQ(player.credits, kCreditsCeiling - 17 * 1'400'000);
  EXPECT_EQ(stockOf("Spice").inStock, kStockCeiling - 17);
  EXPECT_GT(cargoTypes.at("Spice").averagePaid, 0);
  EXPECT_LE(cargoTypes.at("Spice").averagePaid, kCreditsCeiling);
}

}  // namespace
}  // namespace quorvane::testing
