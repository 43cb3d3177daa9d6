// The autopilot's reading of screen texts and its decisions, as tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/autopilot/balance.h"
#include "tools/autopilot/reading.h"
#include "tools/autopilot/strategy.h"

namespace quorvane::autopilot {
namespace {

// Both readers return an optional, so a label without a number stays distinct from a label that
// reads 0. The sign belongs to the number, and reading stops at the first character that is not a
// digit.
TEST(AutopilotReading, NumbersInLabels) {
  struct Case {
    std::string text, key;
    std::optional<int> expected;
  };
  // In "12/20" only the 12 counts, the part of the hold in use. The fourteen-digit row must stop
  // at the largest int instead of wrapping round to a wrong or negative amount. A missing key and
  // a key followed by a word both give nothing.
  const Case cases[] = {
      {"Credits: 4000\nCargo Space: 12/20", "Credits: ", 4000},
      {"Credits: 4000\nCargo Space: 12/20", "Cargo Space: ", 12},
      {"Credits: -5", "Credits: ", -5},
      {"Credits: 99999999999999", "Credits: ", 2147483647},  // no overflow on a long number
      {"Credits: none", "Credits: ", std::nullopt},
      {"Hull: 100%", "Shields: ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(numberAfter(c.text, c.key), c.expected) << c.text;
  // A plus sign is accepted and dropped, and trailing units are ignored. A lone minus has no
  // digits after it and so is no number, not zero.
  EXPECT_EQ(leadingNumber("+12 cr"), 12);
  EXPECT_EQ(leadingNumber("-74%"), -74);
  EXPECT_EQ(leadingNumber("cr"), std::nullopt);
  EXPECT_EQ(leadingNumber("-"), std::nullopt);
}

// Both parsers take the whole popup text and return an empty optional when it is of another kind,
// so a caller can try them on any text and branch on the result.
TEST(AutopilotReading, ShipStatsAndTraderBids) {
  const auto you = shipStats("You:\n\nShields: 80%\nHull: 35%");
  ASSERT_TRUE(you);
  EXPECT_EQ(you->name, "You");
  EXPECT_EQ(you->shields, 80);
  EXPECT_EQ(you->hull, 35);
  // Prose without the shields and hull lines must not pass for a ship with zeroes in its fields.
  EXPECT_FALSE(shipStats("The pirate demands your surrender."));

  // Two prices stand in one text, and they must not be swapped: 41 is what the trader pays now, 30
  // is what the cargo cost on average. The good's name has a space in it, so it cannot be read as
  // a single word.
  const auto bid = traderBid(
      "The trader looks through your cargo manifest, perusing the types of cargo you have. Finally, he makes you "
      "an offer: He\u2019ll buy all of your Food Packs at 41 credits each. (You paid an average of about 30 "
      "credits each.)");
  ASSERT_TRUE(bid);
  EXPECT_EQ(bid->good, "Food Packs");
  EXPECT_EQ(bid->unitPrice, 41);
  EXPECT_EQ(bid->averagePaid, 30);
  // An offer to sell also names a good and a price each. Read as a bid, it would have the
  // autopilot take a purchase for a sale.
  EXPECT_FALSE(traderBid("He'll sell you 5 units of Water, at a price of 12 credits each."));
}

// The jump is the one at which the price was seen. Left at 0, with the planner asked at jump 1,
// the price counts as fresh from the last jump.
PriceSeen at(int price, int average, int stock, int jump = 0) { return {price, average, stock, jump}; }

// A market as a visit left it: the goods offered, their levels learned from the same prices.
MarketSeen visit(std::map<std::string, PriceSeen> listed, int jump = 0, std::map<std::string, int> levels = {}) {
  // The arguments are moved from here on, so the loop below has to walk market.listed and not the
  // emptied parameter.
  MarketSeen market{std::move(listed), std::move(levels), jump};
  // emplace leaves an existing key alone, so a level the caller passes wins over the one worked
  // out from the price. That is how a row can say that water at 90 was raised by an event while
  // its real level is 120 %. The levels worked out here assume no event.
  for (const auto& [good, price] : market.listed)
    market.levelPercent.emplace(good, levelPercentOf(price.price, price.average, 0));
  return market;
}

// Each row is planned from Sol, whose own visit supplies the buying prices and the stock. A plan
// with an empty good means flying without cargo, and an empty destination means there is nowhere
// to go.
TEST(AutopilotStrategy, ThePlanTakesTheBestMarginItKnows) {
  struct Case {
    const char* name;
    GalaxySeen seen;
    std::vector<std::string> inRange;
    int budget, space, jumps;
    Plan expected;
  };
  // Expected profit is the margin times the units, and units are the least of space, stock and
  // what the budget buys. In the second row 55 credits buy 5 at 10, and 5 times a margin of 20 is
  // 100. The old visit sells at 120 % of 20, which is 24, so 10 units earn 140. A good not offered
  // counts at 28, so 10 units earn 180. The guess for Vega is a margin of 10 cut to 6, so 60.
  const Case cases[] = {
      {"a seen price beats a guess",
       {{"Sol", visit({{"Water", at(10, 20, 50)}, {"Spice", at(80, 60, 50)}})},
        {"Cas", visit({{"Water", at(30, 20, 9)}, {"Spice", at(60, 60, 9)}})},
        {"Vega", {}}},
       {"Cas", "Sun"},
       1000,
       20,
       1,
       {"Cas", "Water", 20, 400}},
      {"the hold and the budget bound the units",
       {{"Sol", visit({{"Water", at(10, 20, 50)}})}, {"Cas", visit({{"Water", at(30, 20, 9)}})}},
       {"Cas"},
       55,
       20,
       1,
       {"Cas", "Water", 5, 100}},
      {"the stock bounds the units",
       {{"Sol", visit({{"Water", at(10, 20, 3)}})}, {"Cas", visit({{"Water", at(30, 20, 9)}})}},
       {"Cas"},
       1000,
       20,
       1,
       {"Cas", "Water", 3, 60}},
      {"an old visit counts at its level, not at its old events",
       {{"Sol", visit({{"Water", at(10, 20, 50, 20)}}, 20)},
        {"Cas", visit({{"Water", at(90, 20, 9, 1)}}, 1, {{"Water", 120}})}},
       {"Cas"},
       1000,
       10,
       20,
       {"Cas", "Water", 10, 140}},
      {"not offered at a visit: sold out, a rare good at 140 %",
       {{"Sol", visit({{"Water", at(10, 20, 50)}})}, {"Cas", visit({{"Spice", at(30, 20, 9)}})}},
       {"Cas"},
       1000,
       10,
       1,
       {"Cas", "Water", 10, 180}},
      {"an unvisited system is guessed at the average, at 60 % of the margin",
       {{"Sol", visit({{"Water", at(10, 20, 50)}})}},
       {"Vega"},
       1000,
       10,
       1,
       {"Vega", "Water", 10, 60}},
      {"illegal goods are never carried",
       {{"Sol", visit({{"Drones", at(10, 900, 50)}})}, {"Cas", visit({{"Drones", at(900, 900, 9)}})}},
       {"Cas"},
       1000,
       10,
       1,
       {"Cas", "", 0, 0}},
      {"here is no destination", {{"Sol", visit({{"Water", at(10, 20, 50)}})}}, {"Sol"}, 1000, 10, 1, {"", "", 0, 0}},
      {"nothing pays: the system seen longest ago, empty",
       {{"Sol", visit({{"Water", at(30, 20, 50, 5)}}, 5)},
        {"Cas", visit({{"Water", at(10, 20, 9, 4)}}, 4)},
        {"Sun", visit({{"Water", at(10, 20, 9, 2)}}, 2)}},
       {"Cas", "Sun"},
       1000,
       10,
       5,
       {"Sun", "", 0, 0}},
      {"an unvisited system first",
       {{"Sol", visit({{"Water", at(30, 20, 50, 5)}}, 5)}, {"Cas", visit({{"Water", at(10, 20, 9, 4)}}, 4)}},
       {"Cas", "Vega"},
       1000,
       10,
       5,
       {"Vega", "", 0, 0}},
      {"no budget: fly empty", {{"Sol", visit({{"Water", at(10, 20, 50)}})}}, {"Cas"}, 5, 10, 1, {"Cas", "", 0, 0}},
      {"a budget below nothing buys nothing",
       {{"Sol", visit({{"Water", at(10, 20, 50)}})}},
       {"Cas"},
       -500,
       10,
       1,
       {"Cas", "", 0, 0}},
  };
  for (const Case& c : cases) {
    // The last argument is the current jump count. It decides whether a visit's exact prices still
    // apply or only the levels learned from them.
    const Plan plan = choosePlan("Sol", c.inRange, c.seen, c.budget, c.space, c.jumps);
    EXPECT_EQ(plan.destination, c.expected.destination) << c.name;
    EXPECT_EQ(plan.good, c.expected.good) << c.name;
    EXPECT_EQ(plan.units, c.expected.units) << c.name;
    EXPECT_EQ(plan.expectedProfit, c.expected.expectedProfit) << c.name;
  }
}

TEST(AutopilotStrategy, EventLinesAndPriceLevels) {
  // A line that matches no known event adds nothing, and one line may touch several goods: the
  // doomsday rumor raises both medicine and food.
  const auto percents = eventPercents({"-This system is suffering from a drought.",
                                       "-Rumors of a doomsday event have spurred demand for essentials.",
                                       "-This system is producing an excess number of robots.", "-Not an event line."});
  EXPECT_EQ(percents,
            (std::map<std::string, int>{{"Water", 100}, {"Medicine", 50}, {"Food Packs", 50}, {"Robots", -50}}));
  EXPECT_TRUE(eventPercents({"-There are no special events in this system."}).empty());
  // The line carries a typographic apostrophe, so the match has to work on that spelling. This one
  // event changes four goods at once.
  EXPECT_EQ(eventPercents({"-A computer virus has destroyed much of this system\u2019s technology."}).size(), 4u);

  struct Case {
    int price, average, eventPercent, level;
  };
  // A price is the average times the level times the event's factor, so the event has to be
  // divided out first. 1200 against an average of 1000 is level 120 with no event, 80 under +50 %
  // (1200 / 1.5 = 800) and 60 under +100 %. Without the event percentage the same price would
  // teach three different markets the same level. An average of 0 gives the neutral 100 and avoids
  // a division by zero.
  const Case cases[] = {
      {2100, 1500, 0, 140},                                    // rare
      {450, 1500, -50, 60},                                    // plentiful, halved by an event
      {3150, 1500, 50, 140},                                   // rare, raised by half
      {1200, 1000, 0, 120},                                    // wanted
      {1200, 1000, 50, 80},                                    // not wanted, raised by half
      {1200, 1000, 100, 60},                                   // plentiful under two events
      {15, 15, 0, 100},      {9, 15, 0, 60}, {25, 0, 0, 100},  // no average: no level to read
  };
  for (const Case& c : cases)
    EXPECT_EQ(levelPercentOf(c.price, c.average, c.eventPercent), c.level) << c.price << " of " << c.average;
}

TEST(AutopilotStrategy, ExpectedPricesFromWhatWasSeen) {
  // Robots have a level but no listing, as after a later visit that found them sold out. Water's
  // level is given as 120, although its listed price is 150 % of the average.
  const GalaxySeen seen = {{"Cas", visit({{"Water", at(30, 20, 9, 10)}}, 10, {{"Water", 120}, {"Robots", 60}})}};
  struct Case {
    const char* system;
    const char* good;
    int average, jumps, price;
    bool guessed;
  };
  // The visit was at jump 10, so at jump 11 the seen 30 still holds. At jump 12 it gives way to
  // 120 % of the average 20, which is 24. Spice has neither listing nor level at a visited system,
  // so it is taken as rare: 140 % of 1500 is 2100.
  const Case cases[] = {
      {"Cas", "Water", 20, 11, 30, false},      // the last jump's price, events and all
      {"Cas", "Water", 20, 12, 24, false},      // later: its level
      {"Cas", "Robots", 1000, 12, 600, false},  // a level learned on an earlier visit
      {"Cas", "Spice", 1500, 12, 2100, false},  // never offered: rare
      {"Vega", "Water", 20, 12, 20, true},      // never visited: the average, guessed
  };
  for (const Case& c : cases) {
    // Starting from the opposite value makes the row fail if expectedPrice returns without setting
    // its output argument.
    bool guessed = !c.guessed;
    EXPECT_EQ(expectedPrice(seen, c.system, c.good, c.average, c.jumps, guessed), c.price) << c.system << " " << c.good;
    EXPECT_EQ(guessed, c.guessed) << c.system << " " << c.good;
  }
}

TEST(AutopilotStrategy, WhereAGoodCanBeBoughtAgain) {
  const GalaxySeen seen = {
      {"Rakis", visit({{"Spice", at(450, 1500, 25, 3)}}, 3)},  // plentiful: the stock grows back
      {"Cas", visit({{"Spice", at(2100, 1500, 4, 3)}}, 3)},    // rare: sold out in a jump or two
      {"Corvi", visit({{"Spice", at(2100, 1500, 4, 9)}}, 9)},  // rare, but seen in stock on the last jump
      {"Sol", visit({{"Water", at(10, 15, 40, 9)}}, 9)},       // no spice
  };
  // Spice at Rakis costs 30 % of its average, so its age of seven jumps does not matter. Corvi and
  // Cas both show the rare price, and only Corvi was seen on the last jump. One jump later Corvi
  // drops out too.
  EXPECT_EQ(goodSources(seen, "Spice", 10), (std::vector<std::string>{"Corvi", "Rakis"}));
  EXPECT_EQ(goodSources(seen, "Spice", 11), (std::vector<std::string>{"Rakis"}));
  EXPECT_TRUE(goodSources(seen, "Diamonds", 10).empty());
}

TEST(AutopilotStrategy, ACarefulTradersButtons) {
  struct Case {
    std::set<std::string> buttons;
    std::string enemy;
    int shields, hull, weapons;
    bool fighting;
    std::string expected;
  };
  const std::set<std::string> demand = {"attack", "flee", "yield"};
  // The rows sit on both sides of each limit. A fight starts with weapons 4, while weapons 3,
  // shields 99 or hull 79 prevent it. Once fighting is true those starting limits no longer apply,
  // and shields of 20 are enough to go on. Fleeing from a demand needs shields of 45 or a hull
  // above 45: 44 and 45 yield, while 45 and 45 or 0 and 46 flee. With no buttons the answer is an
  // empty string.
  const Case cases[] = {
      {{"attack", "flee", "submit"}, "Police", 100, 100, 5, false, "submit"},
      {demand, "Police", 100, 100, 5, false, "yield"},  // fleeing the police costs more
      {{"attack", "ignore"}, "Police", 100, 100, 5, false, "ignore"},
      {{"attack", "trade", "ignore"}, "Trader", 100, 100, 5, false, "trade"},
      {{"attack", "ignore"}, "Trader", 100, 100, 5, false, "ignore"},
      {{"attack", "board", "ignore"}, "Trader", 100, 100, 5, false, "ignore"},
      {demand, "Pirate", 100, 100, 0, false, "flee"},                  // unarmed: flee, whatever the flights so far
      {demand, "Pirate", 100, 100, 3, false, "flee"},                  // weapons that miss: not yet a fight
      {demand, "Pirate", 100, 100, 4, false, "attack"},                // weapons that never miss, full shields
      {demand, "Pirate", 99, 100, 4, false, "flee"},                   // a fight starts only on full shields
      {demand, "Pirate", 100, 79, 4, false, "flee"},                   // and a sound hull
      {demand, "Pirate", 20, 90, 4, true, "attack"},                   // begun: fought while the shields hold
      {demand, "Pirate", 0, 90, 4, true, "flee"},                      // shields gone: away
      {{"attack", "ignore"}, "Pirate", 125, 100, 4, false, "attack"},  // a bounty that did not see the ship
      {{"attack", "ignore"}, "Pirate", 125, 100, 2, false, "ignore"},
      {demand, "Pirate", 44, 45, 0, false, "yield"},  // three hits could end the ship: cargo instead
      {demand, "Pirate", 45, 45, 0, false, "flee"},   // the shields take the hits
      {demand, "Pirate", 0, 46, 0, false, "flee"},
      {{"yield"}, "Pirate", 100, 100, 0, false, "yield"},
      {{}, "Pirate", 100, 100, 0, false, ""},
  };
  for (const Case& c : cases) {
    // The view is filled by position, and shields, hull and weapons are all ints, so a changed
    // field order would compile and silently mix them up.
    EncounterView view{c.buttons, c.enemy, c.shields, c.hull, c.weapons, c.fighting};
    EXPECT_EQ(chooseEncounterButton(view), c.expected)
        << c.enemy << " shields " << c.shields << " hull " << c.hull << " weapons " << c.weapons;
  }
}

TEST(AutopilotStrategy, UpgradesLeaveATradingReserve) {
  // The purchase must leave 3000 credits: 13000 less 10000 just does, 12999 does not. A price of 0
  // means there is nothing to buy, however rich the trader is.
  EXPECT_TRUE(affordable(13000, 10000));
  EXPECT_FALSE(affordable(12999, 10000));
  EXPECT_FALSE(affordable(50000, 0));
  // The capital is 500 credits for each unit of hold, so a bigger ship keeps more back for cargo.
  // The reserve is the floor, which the empty hold shows.
  EXPECT_EQ(tradingCapital(20), 10000);
  EXPECT_EQ(tradingCapital(60), 30000);
  EXPECT_EQ(tradingCapital(0), kTradingReserve);
}

TEST(AutopilotStrategy, TheUpgradesATraderBuysInOrder) {
  using Levels = std::map<std::string, int>;
  const Levels insured = {{"Insurance:", 1}};
  struct Case {
    const char* name;
    Levels levels;
    int credits, hold;
    bool saving;
    std::optional<std::string> expected;
  };
  // A line missing from the map counts as level 0. Regular upgrades must leave the trading
  // capital: a hold of 20 needs 10000 kept, so the first level at 10000 needs 20000 credits.
  // Weapons from 3 to 4 cost 50000 and a hold of 40 keeps 20000, hence 70000 buys and 69999 does
  // not. Insurance needs only the smaller reserve, so 13000 is enough.
  const Case cases[] = {
      {"navigation first, with the capital left", insured, 20000, 20, false, "Navigation:"},
      {"not below the capital", insured, 19999, 20, false, std::nullopt},
      {"then scanning", {{"Insurance:", 1}, {"Navigation:", 1}}, 20000, 20, false, "Scanning:"},
      {"then the hold", {{"Insurance:", 1}, {"Navigation:", 1}, {"Scanning:", 1}}, 20000, 20, false, "Cargo:"},
      {"the hold to 40 before weapons",
       {{"Insurance:", 1}, {"Navigation:", 1}, {"Scanning:", 1}, {"Cargo:", 2}},
       60000,
       30,
       false,
       "Cargo:"},
      {"weapons that never miss next",
       {{"Insurance:", 1}, {"Navigation:", 1}, {"Scanning:", 1}, {"Cargo:", 3}, {"Weapons:", 3}},
       70000,
       40,
       false,
       "Weapons:"},
      {"in order: a cheap line waits for an expensive one",
       {{"Insurance:", 1}, {"Navigation:", 1}, {"Scanning:", 1}, {"Cargo:", 3}, {"Weapons:", 3}},
       69999,
       40,
       false,
       std::nullopt},
      {"everything owned",
       {{"Insurance:", 1}, {"Navigation:", 2}, {"Scanning:", 1}, {"Cargo:", 5}, {"Weapons:", 4}, {"Shields:", 1}},
       900000,
       60,
       false,
       std::nullopt},
      {"insurance lost with a ship comes first",
       {{"Insurance:", 0}, {"Navigation:", 0}},
       13000,
       20,
       false,
       "Insurance:"},
      {"and nothing else until it is back", {{"Insurance:", 0}}, 12999, 20, false, std::nullopt},
      {"saving for the planet: insurance only", {{"Insurance:", 0}}, 500000, 60, true, "Insurance:"},
      {"saving for the planet: nothing else", insured, 500000, 60, true, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(chooseUpgrade(c.levels, c.credits, c.hold, c.saving), c.expected) << c.name;
}

TEST(AutopilotStrategy, TheUpgradesSoldWhenTheCreditsRunOut) {
  using Levels = std::map<std::string, int>;
  struct Case {
    const char* name;
    Levels levels;
    int holdUsed;
    std::optional<std::string> expected;
  };
  // One level goes at a time, and a cargo level only if the goods aboard still fit afterwards.
  // Without its single level the ship holds 20, so 21 units block the sale, while dropping from
  // level 2 to 1 leaves room for exactly 30.
  const Case cases[] = {
      {"weapons go first", {{"Weapons:", 2}, {"Cargo:", 3}, {"Navigation:", 1}}, 0, "Weapons:"},
      {"the first navigation level stays", {{"Navigation:", 1}, {"Cargo:", 1}}, 0, "Cargo:"},
      {"a second navigation level goes", {{"Navigation:", 2}, {"Cargo:", 1}}, 0, "Navigation:"},
      {"not a cargo level the hold would not fit", {{"Navigation:", 1}, {"Cargo:", 1}}, 21, std::nullopt},
      {"a cargo level that keeps the hold's size", {{"Cargo:", 2}}, 30, "Cargo:"},
      {"insurance never", {{"Insurance:", 1}, {"Navigation:", 1}}, 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(chooseUpgradeToSell(c.levels, c.holdUsed), c.expected) << c.name;
  // Weapons 2 (12000 + 8000), cargo 3 down to 1 (24000 + 12000; a hold of 25 needs level 1's 30),
  // navigation 1 kept.
  EXPECT_EQ(sellableValue({{"Weapons:", 2}, {"Cargo:", 3}, {"Navigation:", 1}, {"Insurance:", 1}}, 25), 56000);
  // This total ignores what the trader would keep for himself: the last cargo level and the
  // navigation level add 8000 each to the 56000 above. Insurance still adds nothing.
  EXPECT_EQ(resaleValue({{"Weapons:", 2}, {"Cargo:", 3}, {"Navigation:", 1}, {"Insurance:", 1}}), 72000);
  EXPECT_EQ(levelCost(0), 0);
  EXPECT_EQ(levelCost(5), 100000);
}

TEST(AutopilotStrategy, WhereQuestsAreLookedFor) {
  // The numbers are the free space at the last look, not jump counts. Nash has no entry and so is
  // always due.
  const std::map<std::string, int> looked = {{"Cas", 10}, {"Vega", 25}, {"Sol", 30}};
  struct Case {
    int freeSpace;
    std::vector<std::string> expected;
  };
  // A system is due again only when there is more room than at its last look, with room beyond 25
  // counting as 25. At 40 free, Cas (10) is worth another look, but Vega (25) and Sol (30) are
  // not.
  const Case cases[] = {
      {10, {"Nash"}},         // only the system never docked at
      {11, {"Cas", "Nash"}},  // more room than at the last look
      {40, {"Cas", "Nash"}},  // no quest loads more than 25: a look with 25 free was enough
  };
  for (const Case& c : cases)
    EXPECT_EQ(questProbes({"Cas", "Vega", "Sol", "Nash"}, looked, c.freeSpace), c.expected) << c.freeSpace;
}

TEST(AutopilotBalance, AGameRecordReadsBackAsTheGame) {
  // The figures are filled by position, so a field added to or moved within GameFigures shifts the
  // values here as well.
  GameFigures game{1700000007, Ending::StepLimit, 81, 3000, 450, 2, 13, 107, 4000, 2500, 350000, 27000, 143000, 4.5};
  const auto read = parseFiguresRecord(figuresRecord(game));
  ASSERT_TRUE(read);
  // Comparing the written records checks all the written fields at once, so a field swapped or
  // dropped while reading shows up here.
  EXPECT_EQ(figuresRecord(*read), figuresRecord(game));
  EXPECT_EQ(read->ending, Ending::StepLimit);
  EXPECT_EQ(read->seed, 1700000007u);
  // A damaged record must be refused whole: an empty line, an unknown ending, too few fields, and
  // one field too many at the end of a good record.
  for (const std::string& bad : std::vector<std::string>{"", "1700000007\tno such ending\t1",
                                                         "1700000007\tvictory\t1\t2", figuresRecord(game) + "\t9"})
    EXPECT_FALSE(parseFiguresRecord(bad)) << bad;
}

TEST(AutopilotBalance, TheSummaryCountsEndingsAndSpreadsTheVictories) {
  auto game = [](Ending ending, int jumps, int trade, int bounties, int rewards, int losses = 0) {
    GameFigures g;
    g.ending = ending;
    g.jumps = jumps;
    g.tradeProfit = trade;
    g.bounties = bounties;
    g.rewards = rewards;
    g.insuredLosses = losses;
    return g;
  };
  // The victories take 50, 60, 70 and 90 jumps, so the lower middle is 60. The lost game's 9 jumps
  // would widen the range if it were counted. Each victory earns 600, 100 and 300 of 1000, which
  // gives the 60, 10 and 30 % below. Losses are counted over all games, 2 and 1 making 3 in two
  // games.
  const std::vector<GameFigures> games = {
      game(Ending::Victory, 70, 600, 100, 300), game(Ending::Victory, 50, 600, 100, 300, 2),
      game(Ending::GameOver, 9, 0, 0, 0, 1), game(Ending::Victory, 90, 600, 100, 300),
      game(Ending::Victory, 60, 600, 100, 300)};
  const std::string text = balanceText(games);
  EXPECT_NE(text.find("5 games: 4 victory; 1 game over; 1 ended in a game over; 2 with an insured loss (3 losses)"),
            std::string::npos)
      << text;
  // Over the victories only, the lower middle of an even count.
  EXPECT_NE(text.find("jumps median 60 (range 50 to 90)"), std::string::npos) << text;
  EXPECT_NE(text.find("trade 60 %"), std::string::npos) << text;
  EXPECT_NE(text.find("bounties 10 %"), std::string::npos) << text;
  EXPECT_NE(text.find("mission rewards 30 %"), std::string::npos) << text;
  // With no games there is no median and no total to divide by, so the text has to say "none".
  EXPECT_NE(balanceText({}).find("jumps none"), std::string::npos);
  const std::string report = balanceReport(games);
  // The report holds the summary's lines, two more, and one for each of the five games.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), std::count(text.begin(), text.end(), '\n') + 1 + 1 + 5);
}

}  // namespace
}  // namespace quorvane::autopilot
