/*
 * Compares the systems that populateSystems() creates with a design table kept here, down to the
 * order in which random numbers are consumed. ExpectedGalaxy walks the table with its own computed
 * draws and records them beside the galaxy they should give; one test forces those draws on the
 * creation code and compares the results. Other tests check order, texts, and the ranges and fixed
 * facts that hold under several seeds. The system list, cargo types and forced draws are global,
 * so the fixture loads the cargo before each test and clears all three afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "galaxy/solarsystem.h"
#include "platform/console.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/cargo_price.h"
#include "tests/support/prose.h"

namespace quorvane {
namespace {

// The galaxy as it is designed: name, colour, x, y, police, pirates, traders, market pattern and
// starting events (key, duration).
struct CatalogueRow {
  const char* name;
  const char* color;
  double x;
  double y;
  // A fixed population word, or "random", which costs one draw.
  const char* police;
  const char* pirates;
  const char* traders;
  // A key of kPatterns; settingOf() looks it up with at(), so an unknown name throws.
  const char* market;
  std::vector<std::pair<std::string, std::string>> events;
};

// Row order matters: draws are taken row by row, and the order test compares position by position.
// Moving a row changes which draws reach the systems after it.
const std::vector<CatalogueRow> kSystemCatalogue = {
    {"Sol", "blue", 0, 0, "High", "None", "Moderate", "Sol", {{"Need Microchips", "random"}}},
    {"Cas", "random", 3, -1, "Moderate", "None", "Moderate", "inner", {}},
    {"Pegasi", "random", -2, 3, "Moderate", "None", "Moderate", "inner", {}},
    {"Corvi", "random", 1, 2, "Moderate", "None", "High", "inner", {}},
    {"Alkes", "random", -4, -1, "Moderate", "Low", "Moderate", "Alkes", {}},
    {"Gruis", "random", 3, -5, "Moderate", "Low", "Moderate", "standard", {}},
    {"Hydrae", "random", -6, 4, "Moderate", "Low", "Moderate", "standard", {}},
    {"Draconis", "random", 7, -1, "Moderate", "Low", "Moderate", "standard", {}},
    {"Alya", "random", 5, 3, "Moderate", "Low", "Moderate", "standard", {}},
    {"Areneb", "random", -3, 8, "random", "random", "random", "standard", {}},
    {"Cygni", "random", 0, 10, "random", "random", "random", "standard", {}},
    {"Avior", "random", 3, 7, "random", "random", "random", "standard", {}},
    {"Baham", "random", 6, 9, "random", "random", "random", "standard", {}},
    {"Beid", "random", 8, 5, "random", "random", "random", "standard", {}},
    {"Enif", "random", 11, 1, "random", "random", "random", "standard", {}},
    {"Homam", "random", 8, 2, "random", "random", "random", "standard", {}},
    {"Kastra", "random", 10, -3, "random", "random", "random", "standard", {}},
    {"Jih", "random", 13, -1, "random", "random", "random", "standard", {}},
    {"Keid", "random", 11, -4.5, "random", "random", "random", "standard", {}},
    {"Nekkar", "random", 8, -6, "random", "random", "random", "standard", {}},
    {"Subra", "random", 5, -8, "random", "random", "random", "standard", {}},
    {"Thuban", "random", 1, -7, "random", "random", "random", "standard", {}},
    {"Nash", "random", -2, -5, "random", "High", "random", "standard", {}},
    {"Miram", "random", -1, -10, "random", "random", "random", "standard", {}},
    {"Salm", "random", -5, -8, "random", "random", "random", "standard", {}},
    {"Diphda", "random", -5, -4, "random", "random", "random", "standard", {}},
    {"Kuma", "random", -9, -4, "random", "random", "random", "standard", {}},
    {"Rana", "random", -7, -6, "random", "random", "random", "standard", {}},
    {"Sirius", "random", -7, 0, "random", "random", "random", "standard", {}},
    {"Wazn", "random", -10, 3, "random", "random", "random", "standard", {}},
    {"Yildun", "random", -12, 0, "random", "random", "random", "standard", {}},
    {"Zosma", "random", -12, 6, "random", "random", "random", "standard", {}},
    {"Pollux", "random", -15, 4, "random", "random", "random", "standard", {}},
    {"Mizar", "random", -15, 9, "random", "random", "random", "standard", {}},
    {"Marfik", "random", -13, 12, "random", "random", "random", "standard", {}},
    {"Regor", "random", -11, 10, "random", "random", "random", "standard", {}},
    {"Sadr", "random", -8, 13, "random", "random", "random", "standard", {}},
    {"Vega", "random", -4, 11, "random", "random", "random", "standard", {}},
    {"Thabit", "random", -2, 14, "random", "random", "random", "standard", {}},
    {"Giedi", "random", 2, 12, "random", "random", "random", "standard", {}},
    {"Gemma", "random", 7, 12, "random", "random", "random", "standard", {}},
    {"Chort", "random", 10, 10, "random", "random", "random", "standard", {}},
    {"Chara", "random", 12, 7, "random", "random", "random", "standard", {}},
    {"Decrux", "random", 13, 4, "random", "random", "random", "standard", {}},
    {"Jabbah", "random", -14, -3, "random", "random", "random", "standard", {}},
    {"Maia", "random", -12, -6, "random", "random", "random", "standard", {}},
    {"Okul", "random", -16, 1, "random", "random", "random", "standard", {}},
    {"Nunki", "random", -9, -9, "random", "random", "random", "standard", {}},
    {"Zavijava", "random", 8, -10, "random", "random", "random", "standard", {}},
    {"Rakis",
     "random",
     -9,
     16,
     "random",
     "random",
     "random",
     "Rakis",
     {{"Have Spice", "always"}, {"Need Water", "always"}}},
};

// The goods in which a market pattern differs from "random" stock at a "random" level.
struct GoodSetting {
  std::string stock;  // "random", "default" or a number
  // Either "random" or a fixed word. With stock "default", the resulting word must be a key of
  // kBaselines.
  std::string level;
};
// A good missing from its pattern is random in both respects. "standard" therefore takes two draws
// for each of twelve goods and none for Spice, 24 in all. "Sol" takes 18 for nine goods and 3 more
// for its untraded ones, which still draw a stock.
const std::map<std::string, std::map<std::string, GoodSetting>> kPatterns = {
    {"standard", {{"Spice", {"0", "Rare"}}}},
    {"Sol",
     {{"Drones", {"random", "Not Traded"}},
      {"Biotics", {"random", "Not Traded"}},
      {"Firearms", {"random", "Not Traded"}},
      {"Spice", {"0", "Rare"}}}},
    {"inner",
     {{"Drones", {"random", "Not Traded"}},
      {"Biotics", {"random", "Not Traded"}},
      {"Firearms", {"random", "Not Traded"}},
      {"Spice", {"random", "Rare"}}}},
    {"Alkes", {{"Spice", {"random", "Rare"}}}},
    {"Rakis", {{"Water", {"0", "Rare"}}, {"Spice", {"default", "Plentiful"}}}},
};
const std::vector<std::string> kMarketOrder = {"Food Packs", "Water",   "Medicine",   "Metal Ore", "Robots",
                                               "Machinery",  "Drones",  "Microchips", "GameBox",   "Diamonds",
                                               "Spice",      "Biotics", "Firearms"};
// Only positions 1 to 3 can be drawn, through draw(2, 4) - 1, so a random population is Low,
// Moderate or High.
const std::vector<std::string> kPopulations = {"None", "Low", "Moderate", "High", "Swarms"};
// Positions count here and in the levels below: a draw of 1 picks the first entry, so reordering
// changes what the same draw means.
const std::vector<std::string> kColors = {"red", "blue", "brown", "green"};
const std::vector<std::string> kRandomLevels = {"Rare", "Wanted", "Neutral", "Not Wanted", "Plentiful"};
// The stock that the "default" setting gives at each level. Rakis's Spice is Plentiful and so
// starts at 25.
const std::map<std::string, int> kBaselines = {{"Not Traded", 0}, {"Rare", 5},        {"Wanted", 10},
                                               {"Neutral", 15},   {"Not Wanted", 20}, {"Plentiful", 25}};

GoodSetting settingOf(const CatalogueRow& row, const std::string& good) {
  const auto& pattern = kPatterns.at(row.market);
  auto it = pattern.find(good);
  return it == pattern.end() ? GoodSetting{"random", "random"} : it->second;
}

class GalaxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initCargo();
    platform::randomClearForced();
  }
  void TearDown() override {
    // Forced draws outlast the code that queued them: the extra 424242 in the first test is still
    // waiting when that test ends, and would otherwise reach the next one.
    platform::randomClearForced();
    systemList.clear();
    cargoTypes.clear();
  }
};

// Builds the galaxy a given sequence of draws must give, taking each draw where creation takes it:
// police, pirates, traders, colour, then per good its level and its stock, then each event's duration.
class ExpectedGalaxy {
 public:
  NamedTable<SystemRecord> systems;
  // The draws in the order taken, ready for randomForceNext().
  std::vector<int> draws;

  ExpectedGalaxy() {
    for (const CatalogueRow& row : kSystemCatalogue) add(row);
  }

 private:
  int next_ = 0;

  // A different value in range for each draw, so that a draw taken in the wrong place shows.
  int draw(int lo, int hi) {
    // For the first draw next_ is 0, so a level in 1 to 5 becomes 1 + 3 % 5 = 4, "Not Wanted"; the
    // second, a stock in 1 to 20, becomes 1 + 10 % 20 = 11. Sol's Food Packs get both. Two draws
    // in a row over the same range differ, since none of the range sizes used (3, 4, 5, 9 and 20)
    // divides the step of 7.
    int value = lo + (next_++ * 7 + 3) % (hi - lo + 1);
    draws.push_back(value);
    return value;
  }
  std::string population(const std::string& given) {
    return given == "random" ? kPopulations[static_cast<std::size_t>(draw(2, 4) - 1)] : given;
  }
  // Draws are consumed as the statements run, so swapping two that may draw shifts the values
  // recorded after them and no longer matches creation.
  void add(const CatalogueRow& row) {
    SystemRecord& s = systems[row.name];
    s.galPosX = row.x * 0.4;
    s.galPosY = row.y * 0.4;
    s.police = population(row.police);
    s.pirates = population(row.pirates);
    s.traders = population(row.traders);
    s.color = std::string(row.color) == "random" ? kColors[static_cast<std::size_t>(draw(1, 4) - 1)] : row.color;
    for (const std::string& good : kMarketOrder) {
      GoodSetting given = settingOf(row, good);
      MarketEntry& entry = s.cargoList[good];
      // The level must be settled before the stock: it takes the first of the good's draws, and
      // "default" stock is looked up by it.
      entry.availability =
          given.level == "random" ? kRandomLevels[static_cast<std::size_t>(draw(1, 5) - 1)] : given.level;
      entry.inStock = given.stock == "random"    ? draw(1, 20)
                      : given.stock == "default" ? kBaselines.at(entry.availability)
                                                 : std::stoi(given.stock);
    }
    // Events draw last. Sol has used 21 draws by then, so its event lasts 2 + (21 * 7 + 3) % 9 =
    // 8. "always" becomes 9999999 without a draw.
    for (const auto& [key, duration] : row.events)
      s.eventList[key].duration = duration == "random"   ? draw(2, 10)
                                  : duration == "always" ? 9999999
                                                         : std::stoi(duration);
  }
};

TEST_F(GalaxyTest, EveryDrawOfTheGalaxyLandsWhereCreationTakesIt) {
  ExpectedGalaxy expected;
  platform::randomForceNext(expected.draws);
  // A sentinel queued behind the expected draws. Exactly one value left means creation took as
  // many draws as the model; none left means it took more, and several left means it took fewer.
  platform::randomForceNext({424242});
  platform::ConsoleCapture capture;
  populateSystems();
  EXPECT_EQ(platform::randomForcedRemaining(), 1u) << "the galaxy takes exactly " << expected.draws.size() << " draws";
  EXPECT_TRUE(capture.lines().empty());
  ASSERT_EQ(systemList.size(), 50u);
  // Systems are looked up by expected name, so only the count above would reveal an extra one.
  for (const auto& [name, want] : expected.systems) {
    SCOPED_TRACE(name);
    const SystemRecord& got = systemList.at(name);
    EXPECT_EQ(got.police, want.police);
    EXPECT_EQ(got.pirates, want.pirates);
    EXPECT_EQ(got.traders, want.traders);
    EXPECT_EQ(got.color, want.color);
    EXPECT_DOUBLE_EQ(got.galPosX, want.galPosX);
    EXPECT_DOUBLE_EQ(got.galPosY, want.galPosY);
    EXPECT_EQ(got.cargoList, want.cargoList);
    EXPECT_EQ(got.eventList, want.eventList);
    EXPECT_FALSE(got.hasVisited);
  }
}

TEST_F(GalaxyTest, SystemsAreBuiltInCatalogueOrderAndMarketsInMarketOrder) {
  // A leftover entry must disappear, because populateSystems() has to rebuild the list and not add
  // to it.
  systemList["Bogus"];
  populateSystems();
  // This has to stop the test on failure: row advances once per system below and would run past
  // the catalogue if the list were longer.
  ASSERT_EQ(systemList.size(), kSystemCatalogue.size());
  auto row = kSystemCatalogue.begin();
  for (const auto& [name, s] : systemList) {
    EXPECT_EQ(name, row++->name);
    std::vector<std::string> goods;
    for (const auto& [good, entry] : s.cargoList) goods.push_back(good);
    EXPECT_EQ(goods, kMarketOrder) << name;
  }
}

// Facts that hold for every new game, whatever the draws.
TEST_F(GalaxyTest, FactsOfEveryNewGame) {
  // The patterns of these four keep Spice Rare but draw its stock from 1 to 20. Every other system
  // starts with none, except Rakis.
  const std::set<std::string> spiceSellers = {"Cas", "Pegasi", "Corvi", "Alkes"};
  for (std::uint64_t seed : {1u, 7u, 1700000000u, 4294967295u}) {
    SCOPED_TRACE(seed);
    platform::randomSeed(seed);
    populateSystems();
    for (const CatalogueRow& row : kSystemCatalogue) {
      SCOPED_TRACE(row.name);
      const SystemRecord& s = systemList.at(row.name);
      // Pairs each designed word with a pointer to the created one, so one loop checks all three
      // populations.
      const std::pair<const char*, const std::string*> populations[] = {
          {row.police, &s.police}, {row.pirates, &s.pirates}, {row.traders, &s.traders}};
      for (const auto& [given, level] : populations) {
        if (std::string(given) == "random") {
          EXPECT_TRUE(*level == "Low" || *level == "Moderate" || *level == "High") << *level;
        } else {
          EXPECT_EQ(*level, given);
        }
      }
      EXPECT_NE(s.police, "Swarms");
      EXPECT_NE(s.pirates, "Swarms");
      EXPECT_NE(s.traders, "Swarms");
      if (std::string(row.color) == "random") {
        EXPECT_NE(std::find(kColors.begin(), kColors.end(), s.color), kColors.end()) << s.color;
      }
      // Drawn stock is 1 to 20 and fixed stock is 0; the upper bound of 25 comes from Rakis's
      // Spice at its Plentiful baseline.
      for (const auto& [good, entry] : s.cargoList) {
        EXPECT_GE(entry.inStock, 0) << good;
        EXPECT_LE(entry.inStock, 25) << good;
      }
      const MarketEntry& spice = s.cargoList.at("Spice");
      if (spiceSellers.count(row.name)) {
        EXPECT_EQ(spice.availability, "Rare");
        EXPECT_GE(spice.inStock, 1);
        EXPECT_LE(spice.inStock, 20);
        // The same 2100 is expected here with 1 to 20 in stock and in the last branch with none;
        // Plentiful Spice on Rakis costs 450.
        EXPECT_EQ(cargoGetSystemPrice(row.name, "Spice"), 2100);
      } else if (std::string(row.name) == "Rakis") {
        EXPECT_EQ(spice.availability, "Plentiful");
        EXPECT_EQ(spice.inStock, 25);
        EXPECT_EQ(cargoGetSystemPrice(row.name, "Spice"), 450);
      } else {
        EXPECT_EQ(spice.availability, "Rare");
        EXPECT_EQ(spice.inStock, 0);
        EXPECT_EQ(cargoGetSystemPrice(row.name, "Spice"), 2100);
      }
    }
    EXPECT_EQ(systemList.at("Sol").color, "blue");
    EXPECT_EQ(systemList.at("Nash").pirates, "High");
    for (const char* good : {"Drones", "Biotics", "Firearms"})
      EXPECT_EQ(systemList.at("Sol").cargoList.at(good).availability, "Not Traded") << good;
    const SystemRecord& rakis = systemList.at("Rakis");
    EXPECT_EQ(rakis.cargoList.at("Water").inStock, 0);
    EXPECT_EQ(rakis.cargoList.at("Water").availability, "Rare");
    EXPECT_EQ(cargoGetSystemPrice("Rakis", "Water"), 31);
    ASSERT_EQ(rakis.eventList.size(), 2u);
    EXPECT_EQ(rakis.eventList.at("Have Spice").duration, 9999999);
    EXPECT_EQ(rakis.eventList.at("Need Water").duration, 9999999);
    const SystemRecord& sol = systemList.at("Sol");
    ASSERT_EQ(sol.eventList.size(), 1u);
    // The limits are those of the draw for a "random" duration, 2 to 10, both included.
    EXPECT_GE(sol.eventList.at("Need Microchips").duration, 2);
    EXPECT_LE(sol.eventList.at("Need Microchips").duration, 10);
  }
}

TEST_F(GalaxyTest, KeidIsTheOnlyHalfUnitCoordinate) {
  populateSystems();
  for (const auto& [name, s] : systemList) {
    // Divides the 0.4 scale back out and measures the distance to the nearest whole number. Keid's
    // y of -4.5 leaves 0.5, while the 1e-9 margin absorbs rounding, since 0.4 has no exact binary
    // form.
    bool half = std::abs(s.galPosX / 0.4 - std::round(s.galPosX / 0.4)) > 1e-9 ||
                std::abs(s.galPosY / 0.4 - std::round(s.galPosY / 0.4)) > 1e-9;
    EXPECT_EQ(half, name == "Keid") << name;
  }
  EXPECT_DOUBLE_EQ(systemList.at("Keid").galPosX, 4.4);
  EXPECT_DOUBLE_EQ(systemList.at("Keid").galPosY, -1.8);
}

using testing::characters;
using testing::sentences;

TEST_F(GalaxyTest, DescriptionsAreDistinctParagraphsOfOneToFourSentences) {
  populateSystems();
  std::set<std::string> seen;
  for (const auto& [name, s] : systemList) {
    SCOPED_TRACE(name);
    const std::string& d = s.Description;
    EXPECT_GE(characters(d), 112u);
    EXPECT_LE(characters(d), 337u);
    EXPECT_GE(sentences(d), 1u);
    EXPECT_LE(sentences(d), 4u);
    EXPECT_EQ(d.find('\n'), std::string::npos);
    EXPECT_EQ(d.find('\''), std::string::npos) << "apostrophes are typographic";
    // insert() reports false for a text already in the set, so a repeated description fails at the
    // second system that has it.
    EXPECT_TRUE(seen.insert(d).second) << "descriptions differ";
  }
}

TEST_F(GalaxyTest, TheSystemsNearSolSpeakOfSafetyAndTheFirstColonies) {
  populateSystems();
  for (const char* name : {"Sol", "Cas", "Pegasi", "Corvi"}) {
    const std::string& d = systemList.at(name).Description;
    EXPECT_NE(d.find("safe"), std::string::npos) << name;
    // The search is for a stem, so both "colony" and "colonies" satisfy it; like the one above, it
    // is case-sensitive.
    EXPECT_NE(d.find("colon"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace quorvane
