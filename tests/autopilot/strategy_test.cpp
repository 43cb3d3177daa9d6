// The autopilot's reading of screen texts and its decisions, as tables.
#include <gtest/gtest.h>

#include "tools/autopilot/reading.h"
#include "tools/autopilot/strategy.h"

namespace quorvane::autopilot {
namespace {

TEST(AutopilotReading, NumbersInLabels) {
  struct Case {
    std::string text, key;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"Credits: 4000\nCargo Space: 12/20", "Credits: ", 4000},
      {"Credits: 4000\nCargo Space: 12/20", "Cargo Space: ", 12},
      {"Credits: -5", "Credits: ", -5},
      {"Credits: 99999999999999", "Credits: ", 2147483647},  // no overflow on a long number
      {"Credits: none", "Credits: ", std::nullopt},
      {"Hull: 100%", "Shields: ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(numberAfter(c.text, c.key), c.expected) << c.text;
  EXPECT_EQ(leadingNumber("+12 cr"), 12);
  EXPECT_EQ(leadingNumber("-74%"), -74);
  EXPECT_EQ(leadingNumber("cr"), std::nullopt);
  EXPECT_EQ(leadingNumber("-"), std::nullopt);
}

TEST(AutopilotReading, ShipStatsAndTraderBids) {
  const auto you = shipStats("You:\n\nShields: 80%\nHull: 35%");
  ASSERT_TRUE(you);
  EXPECT_EQ(you->name, "You");
  EXPECT_EQ(you->shields, 80);
  EXPECT_EQ(you->hull, 35);
  EXPECT_FALSE(shipStats("The pirate demands your surrender."));

  const auto bid = traderBid(
      "The trader looks through your cargo manifest, perusing the types of cargo you have. Finally, he makes you "
      "an offer: He\u2019ll buy all of your Food Packs at 41 credits each. (You paid an average of about 30 "
      "credits each.)");
  ASSERT_TRUE(bid);
  EXPECT_EQ(bid->good, "Food Packs");
  EXPECT_EQ(bid->unitPrice, 41);
  EXPECT_EQ(bid->averagePaid, 30);
  EXPECT_FALSE(traderBid("He'll sell you 5 units of Water, at a price of 12 credits each."));
}

PriceSeen at(int price, int average, int stock, int jump = 0) { return {price, average, stock, jump}; }

TEST(AutopilotStrategy, ThePlanTakesTheBestMarginItKnows) {
  struct Case {
    const char* name;
    GalaxySeen seen;
    std::vector<std::string> inRange;
    int credits, space, jumps;
    Plan expected;
  };
  const Case cases[] = {
      {"a seen price beats a guess",
       {{"Sol", {{"Water", at(10, 20, 50)}, {"Spice", at(50, 60, 50)}}}, {"Cas", {{"Water", at(30, 20, 9)}}}},
       {"Cas"}, 1000, 20, 1, {"Cas", "Water", 20, 400}},
      {"the hold and the credits bound the units",
       {{"Sol", {{"Water", at(10, 20, 50)}}}, {"Cas", {{"Water", at(30, 20, 9)}}}},
       {"Cas"}, 55, 20, 1, {"Cas", "Water", 5, 100}},
      {"an old visit counts as a guess at the average",
       {{"Sol", {{"Water", at(10, 20, 50, 20)}}}, {"Cas", {{"Water", at(90, 20, 9, 1)}}}},
       {"Cas"}, 1000, 10, 20, {"Cas", "Water", 10, 60}},
      {"not listed at a recent visit: not carried there",
       {{"Sol", {{"Water", at(10, 20, 50)}}}, {"Cas", {{"Spice", at(30, 20, 9)}}}, {"Sun", {}}},
       {"Cas", "Sun"}, 1000, 10, 1, {"Sun", "Water", 10, 60}},
      {"illegal goods are never carried",
       {{"Sol", {{"Drones", at(10, 900, 50)}}}, {"Cas", {{"Drones", at(900, 900, 9)}}}},
       {"Cas"}, 1000, 10, 1, {"Cas", "", 0, 0}},
      {"nothing pays: the system seen longest ago, empty",
       {{"Sol", {{"Water", at(30, 20, 50, 5)}}}, {"Cas", {{"Water", at(10, 20, 9, 4)}}}, {"Sun", {{"Water", at(10, 20, 9, 2)}}}},
       {"Cas", "Sun"}, 1000, 10, 5, {"Sun", "", 0, 0}},
      {"an unvisited system first",
       {{"Sol", {{"Water", at(30, 20, 50, 5)}}}, {"Cas", {{"Water", at(10, 20, 9, 4)}}}},
       {"Cas", "Vega"}, 1000, 10, 5, {"Vega", "", 0, 0}},
      {"no credits: fly empty", {{"Sol", {{"Water", at(10, 20, 50)}}}}, {"Cas"}, 5, 10, 1, {"Cas", "", 0, 0}},
  };
  for (const Case& c : cases) {
    const Plan plan = choosePlan("Sol", c.inRange, c.seen, c.credits, c.space, c.jumps);
    EXPECT_EQ(plan.destination, c.expected.destination) << c.name;
    EXPECT_EQ(plan.good, c.expected.good) << c.name;
    EXPECT_EQ(plan.units, c.expected.units) << c.name;
    EXPECT_EQ(plan.expectedProfit, c.expected.expectedProfit) << c.name;
  }
}

TEST(AutopilotStrategy, ACarefulTradersButtons) {
  struct Case {
    std::set<std::string> buttons;
    std::string enemy;
    int hull, weapons, flights;
    std::string expected;
  };
  const Case cases[] = {
      {{"attack", "flee", "submit"}, "Police", 100, 0, 0, "submit"},
      {{"attack", "flee", "yield"}, "Police", 100, 0, 0, "yield"},
      {{"attack", "flee", "yield"}, "Pirate", 100, 0, 0, "flee"},
      {{"attack", "flee", "yield"}, "Pirate", 100, 0, 3, "yield"},
      {{"attack", "flee", "yield"}, "Pirate", 100, 3, 0, "attack"},
      {{"attack", "flee", "yield"}, "Pirate", 40, 3, 0, "flee"},
      {{"attack", "trade", "ignore"}, "Trader", 100, 0, 0, "trade"},
      {{"attack", "ignore"}, "Pirate", 100, 5, 0, "ignore"},
      {{"attack", "board", "ignore"}, "Pirate", 100, 0, 0, "board"},
      {{"attack", "board", "ignore"}, "Trader", 100, 0, 0, "ignore"},
      {{}, "Pirate", 100, 0, 0, ""},
  };
  for (const Case& c : cases) {
    EncounterView view{c.buttons, c.enemy, 50, c.hull, c.weapons, c.flights};
    EXPECT_EQ(chooseEncounterButton(view), c.expected) << c.enemy << " hull " << c.hull << " flights " << c.flights;
  }
}

TEST(AutopilotStrategy, UpgradesLeaveATradingReserve) {
  EXPECT_TRUE(affordable(13000, 10000));
  EXPECT_FALSE(affordable(12999, 10000));
  EXPECT_FALSE(affordable(50000, 0));
}

}  // namespace
}  // namespace quorvane::autopilot
