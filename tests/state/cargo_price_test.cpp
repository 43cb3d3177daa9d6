/*
 * Checks what a good costs in a system and how much stock each availability level starts from. The
 * fixture fills the global catalogue and a one-system market, a test sets a level and a list of
 * events through setMarket, and cargoGetSystemPrice is then compared with the expected figure.
 * Expected prices come from a hand-worked table and from whole-number arithmetic run over each
 * combination of events that touch a good. Console capture shows which bad names are reported and
 * that good ones stay quiet.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

#include "galaxy/solarsystem.h"
#include "platform/console.h"
#include "state/cargo.h"
#include "state/cargo_price.h"

namespace quorvane {
namespace {

constexpr const char* kPriceSystem = "Testa";

// One system whose market trades every good; each case sets a level and events.
class PriceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initCargo();
    systemList.clear();
    SystemRecord& system = systemList[kPriceSystem];
    // Only droppable goods are listed, so quest goods such as Designer Clothing have no market
    // entry; a later test relies on that.
    for (const std::string& good : droppableList) system.cargoList[good] = MarketEntry{10, "Neutral"};
  }
  // Both tables are global, so they are emptied here to keep one test's market and prices out of
  // the next.
  void TearDown() override {
    systemList.clear();
    cargoTypes.clear();
  }
  SystemRecord& system() { return systemList.at(kPriceSystem); }
  // Events are replaced, not added to, but the levels set earlier for other goods stay. Indexing
  // cargoList creates a missing entry, so calling this for an erased good would list it again.
  void setMarket(const std::string& good, const std::string& level, std::vector<std::string> events) {
    system().cargoList[good].availability = level;
    system().eventList.clear();
    for (const std::string& key : events) system().eventList[key].duration = 5;
  }
};

struct PriceCase {
  const char* good;
  const char* level;
  std::vector<std::string> events;
  int price;
};

// A price is the base price times the level's factor times an event factor, rounded down. The
// event factor starts at 1 and moves by a half for each event covering the good, up for a need and
// down for a surplus. GameBox at 30, Wanted (1.2) with four needs gives 30 x 1.2 x 3 = 108; adding
// "Have GameBox" lowers the last factor to 2.5 and the price to 90.
TEST_F(PriceTest, LocalPrices) {
  const std::vector<PriceCase> cases = {
      {"Water", "Plentiful", {"Have Water"}, 4},  // 4.5 rounded down
      {"Water", "Rare", {"Need Water", "Need Essentials"}, 42},
      {"Water", "Rare", {"Need Water"}, 31},  // Rakis: 31.5 rounded down
      {"Food Packs", "Neutral", {"Need War"}, 45},
      {"Machinery", "Neutral", {"Need War"}, 200},
      {"GameBox", "Wanted", {"Need GameBox", "Need Technology", "Need Luxury", "Need Entertainment"}, 108},
      {"GameBox",
       "Wanted",
       {"Need GameBox", "Need Technology", "Need Luxury", "Need Entertainment", "Have GameBox"},
       90},
      {"Robots", "Not Wanted", {"NeedRobots", "Have Robots"}, 800},
      {"Robots", "Plentiful", {}, 600},
      {"Robots", "Rare", {}, 1400},
      {"Spice", "Rare", {}, 2100},
      {"Spice", "Plentiful", {"Have Spice"}, 450},                 // Rakis
      {"Spice", "Rare", {"Need Microchips", "Have Water"}, 2100},  // events that do not cover it
      {"Diamonds", "Not Traded", {"Need Luxury"}, 450},            // "Not Traded" prices at factor 1
      {"Medicine", "Wanted", {"Need Medicine", "Need Essentials", "Need War"}, 1200},
      {"Drones", "Neutral", {"Need Technology", "Need War", "Have Drones"}, 2250},
      {"Firearms", "Not Wanted", {"Need War", "Have Firearms"}, 800},
      {"Biotics", "Plentiful", {"Need Entertainment"}, 450},
      {"Metal Ore", "Wanted", {"Need Industrial", "Need War", "Have Metal Ore"}, 90},
      {"Microchips", "Plentiful", {"Need Technology", "Have Microchips"}, 300},
  };
  for (const PriceCase& c : cases) {
    setMarket(c.good, c.level, c.events);
    EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, c.good), c.price) << c.good << " " << c.level;
  }
}

// Each key's goods, as the economy is designed; every other good is untouched by the key.
const std::map<std::string, std::pair<int, std::set<std::string>>> kEventGoods = {
    {"NeedRobots", {+1, {"Robots"}}},
    {"Need Water", {+1, {"Water"}}},
    {"Need Diamonds", {+1, {"Diamonds"}}},
    {"Need Microchips", {+1, {"Microchips"}}},
    {"Need Food Packs", {+1, {"Food Packs"}}},
    {"Need GameBox", {+1, {"GameBox"}}},
    {"Need Medicine", {+1, {"Medicine"}}},
    {"Need Essentials", {+1, {"Medicine", "Food Packs", "Water"}}},
    {"Need Industrial", {+1, {"Metal Ore", "Robots", "Machinery"}}},
    {"Need Technology", {+1, {"Robots", "Microchips", "GameBox", "Drones"}}},
    {"Need Luxury", {+1, {"Spice", "GameBox", "Diamonds"}}},
    {"Need War", {+1, {"Metal Ore", "Food Packs", "Medicine", "Firearms", "Drones"}}},
    {"Need Entertainment", {+1, {"GameBox", "Biotics"}}},
    {"Have Drones", {-1, {"Drones"}}},
    {"Have Firearms", {-1, {"Firearms"}}},
    {"Have Robots", {-1, {"Robots"}}},
    {"Have Spice", {-1, {"Spice"}}},
    {"Have Water", {-1, {"Water"}}},
    {"Have Diamonds", {-1, {"Diamonds"}}},
    {"Have Microchips", {-1, {"Microchips"}}},
    {"Have Food Packs", {-1, {"Food Packs"}}},
    {"Have Metal Ore", {-1, {"Metal Ore"}}},
    {"Have GameBox", {-1, {"GameBox"}}},
    {"Have Medicine", {-1, {"Medicine"}}},
};

TEST_F(PriceTest, EachEventMovesExactlyItsGoodsByHalf) {
  // Pins the size of the table, so a key added or dropped there by mistake stops the test.
  ASSERT_EQ(kEventGoods.size(), 24u);
  platform::ConsoleCapture capture;
  for (const auto& [key, effect] : kEventGoods) {
    for (const std::string& good : droppableList) {
      // Each key is tried on each droppable good, so a key that wrongly moves a good outside its
      // set fails as surely as one that misses its own.
      setMarket(good, "Neutral", {key});
      int base = cargoTypes.at(good).price;
      bool covered = effect.second.count(good) == 1;
      // Whole-number division rounds down as the price does: Water at 15 becomes 22 with a need
      // and 7 with a surplus.
      int expected = covered ? (effect.first > 0 ? base * 3 / 2 : base / 2) : base;
      EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, good), expected) << key << " on " << good;
    }
  }
  EXPECT_TRUE(capture.lines().empty()) << "every key is known";
}

// Availability in tenths, event factor in halves: the exact price is price × tenths × halves / 20.
TEST_F(PriceTest, DoublePrecisionAgreesWithExactArithmeticForEveryCombination) {
  const std::map<std::string, int> tenths = {{"Not Traded", 10}, {"Rare", 14},      {"Wanted", 12},
                                             {"Neutral", 10},    {"Not Wanted", 8}, {"Plentiful", 6}};
  for (const std::string& good : droppableList) {
    std::vector<std::string> covering;
    for (const auto& [key, effect] : kEventGoods)
      if (effect.second.count(good)) covering.push_back(key);
    for (const auto& [level, factor] : tenths) {
      // Each bit of subset switches one covering event on or off. GameBox has the most, five,
      // which makes 32 subsets for each level.
      for (unsigned subset = 0; subset < (1u << covering.size()); ++subset) {
        std::vector<std::string> events;
        // Two halves are the neutral factor 1. No good has more than one "Have" key, so the count
        // never falls below 1 and no price is driven to zero by events.
        int halves = 2;
        for (std::size_t i = 0; i < covering.size(); ++i) {
          if (!(subset & (1u << i))) continue;
          events.push_back(covering[i]);
          halves += kEventGoods.at(covering[i]).first;
        }
        setMarket(good, level, events);
        // Multiplying first and dividing once keeps the sum exact: Water, Rare, with one need is
        // 15 x 14 x 3 / 20 = 630 / 20 = 31. Where the exact result is whole, such as 42 with two
        // needs, a double a hair too low would round down to 41 and be caught here.
        int exact = cargoTypes.at(good).price * factor * halves / 20;
        ASSERT_EQ(cargoGetSystemPrice(kPriceSystem, good), exact) << good << " " << level << " subset " << subset;
      }
    }
  }
}

// Rare with two needs multiplies by 2.8, which an int can't hold, so the result is clamped.
// Plentiful with a surplus multiplies by 0.3, which fits, and shows that only the result is
// limited, not the base price.
TEST_F(PriceTest, AHugeSavedPriceIsHeldToTheLargestWholeNumber) {
  cargoTypes.at("GameBox").price = std::numeric_limits<int>::max();
  setMarket("GameBox", "Rare", {"Need GameBox", "Need Technology"});
  EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, "GameBox"), std::numeric_limits<int>::max());
  setMarket("GameBox", "Plentiful", {"Have GameBox"});
  EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, "GameBox"), static_cast<int>(std::numeric_limits<int>::max() * 0.3));
}

// The first price is the reference; changing stock to 0 or 500, or the pirates, must leave it
// alone.
TEST_F(PriceTest, PriceIgnoresStockAndPopulations) {
  setMarket("Microchips", "Wanted", {"Need Microchips"});
  int price = cargoGetSystemPrice(kPriceSystem, "Microchips");
  system().cargoList["Microchips"].inStock = 0;
  system().pirates = "Swarms";
  EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, "Microchips"), price);
  system().cargoList["Microchips"].inStock = 500;
  EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, "Microchips"), price);
}

TEST_F(PriceTest, AGoodTheMarketDoesNotListPricesAtFactorOne) {
  system().cargoList.erase("Diamonds");
  // The events are set through Water because naming Diamonds would put it back on the market.
  // Diamonds still feels its event: 300 x 1 x 1.5 = 450.
  setMarket("Water", "Neutral", {"Need Diamonds"});
  EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, "Diamonds"), 450);
  EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, "Designer Clothing"), 0);
}

// The known key is "NeedRobots", without a space, so "Need Robots" is skipped while "Have Robots"
// still halves 1000 to 500. The Water query reports the bad key too, although neither event covers
// Water.
TEST_F(PriceTest, UnknownEventKeyIsReportedAtEveryQueryAndChangesNothing) {
  setMarket("Robots", "Neutral", {"Need Robots", "Have Robots"});
  platform::ConsoleCapture capture;
  EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, "Robots"), 500);
  EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, "Water"), 15);
  const std::string line = "ERROR: Invalid event type (Need Robots) in cargoGetSystemPrice (cargo)";
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{line, line}));
}

TEST_F(PriceTest, UnknownSystemOrGoodIsReported) {
  platform::ConsoleCapture capture;
  // An unknown system falls back to the good's base price, while an unknown good has no base price
  // and gives 0.
  EXPECT_EQ(cargoGetSystemPrice("Nowhere", "Water"), 15);
  EXPECT_EQ(cargoGetSystemPrice(kPriceSystem, "Rubber Ducks"), 0);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                 "ERROR: Invalid system (Nowhere) in cargoGetSystemPrice (cargo)",
                                 "ERROR: Invalid cargo type (Rubber Ducks) in cargoGetSystemPrice (cargo)",
                             }));
}

struct BaselineCase {
  const char* level;
  int stock;
};

// Runs without the fixture, so no catalogue or market is set up for it. Level names are matched by
// case: "plentiful" is reported and gives 0, not 25.
TEST(StockBaselineTest, EveryLevelAndTheErrorLine) {
  const std::vector<BaselineCase> cases = {{"Not Traded", 0}, {"Rare", 5},        {"Wanted", 10},
                                           {"Neutral", 15},   {"Not Wanted", 20}, {"Plentiful", 25}};
  platform::ConsoleCapture capture;
  for (const BaselineCase& c : cases) EXPECT_EQ(cargoGetStockBaseline("Water", c.level), c.stock) << c.level;
  // Checked before the bad levels are tried, so a line printed for a valid level can't be mistaken
  // for one of theirs.
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(cargoGetStockBaseline("Spice", "Scarce"), 0);
  EXPECT_EQ(cargoGetStockBaseline("Water", "plentiful"), 0);
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{
                "ERROR: Invalid availability (Scarce) specified for cargo: 'Spice' in cargoGetStockBaseline (cargo)",
                "ERROR: Invalid availability (plentiful) specified for cargo: 'Water' in cargoGetStockBaseline (cargo)",
            }));
}

}  // namespace
}  // namespace quorvane
