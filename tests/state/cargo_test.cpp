/*
 * Checks the cargo catalogue, the questions asked about the player's hold, and the catalogue's
 * saved form. The fixture resets the global player and cargoTypes; tests then write quantities
 * straight into the records, or an upgrade level into the player, and compare what the queries
 * return. The expected prices, groups and names are kept in tables here, apart from the catalogue,
 * so a change there has to be repeated here on purpose. The last tests turn the catalogue into
 * JSON and back, and damage it to see it refused.
 */
#include "state/cargo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "platform/console.h"
#include "state/namedtable_json.h"
#include "state/playerStats.h"
#include "tests/support/prose.h"

namespace quorvane {
namespace {

class CargoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initPlayer();
    initCargo();
  }
  // The player is reset as well because the hold tests leave a cargo upgrade on it, which would
  // change the space seen by a later test.
  void TearDown() override {
    initPlayer();
    cargoTypes.clear();
  }
};

using testing::characters;
using testing::sentences;

struct GoodFacts {
  const char* name;
  int price;
  std::set<std::string> groups;
};

const std::vector<GoodFacts> kGoods = {
    {"Food Packs", 30, {"Essentials"}},
    {"Water", 15, {"Essentials"}},
    {"Medicine", 400, {"Essentials", "War"}},
    {"Metal Ore", 50, {"Industrial", "War"}},
    {"Robots", 1000, {"Industrial", "Technology"}},
    {"Machinery", 200, {"Industrial"}},
    {"Drones", 1500, {"Technology", "Illegal", "War"}},
    {"Microchips", 500, {"Technology"}},
    {"GameBox", 30, {"Technology", "Luxury", "Entertainment"}},
    {"Diamonds", 300, {"Luxury"}},
    {"Spice", 1500, {"Luxury"}},
    {"Biotics", 500, {"Entertainment", "Illegal"}},
    {"Firearms", 1000, {"Illegal", "War"}},
    {"Research Equipment", 0, {"Quest"}},
    {"Fabrication Kit", 0, {"Quest"}},
    {"Designer Clothing", 0, {"Quest"}},
};

const std::vector<std::string> kGroups = {"Essentials",    "Industrial", "Technology", "Luxury",
                                          "Entertainment", "Illegal",    "War",        "Quest"};

TEST_F(CargoTest, CatalogueHoldsTheSixteenGoodsWithPricesAndGroups) {
  // Equal sizes together with each expected name being found below mean the catalogue has no extra
  // goods.
  ASSERT_EQ(cargoTypes.size(), kGoods.size());
  EXPECT_EQ(cargoGetItemTypes().size(), 16u);
  std::set<std::string> groupTypes;
  for (const std::string& g : cargoGetGroupTypes()) groupTypes.insert(g);
  EXPECT_EQ(groupTypes, std::set<std::string>(kGroups.begin(), kGroups.end()));
  for (const GoodFacts& good : kGoods) {
    SCOPED_TRACE(good.name);
    ASSERT_TRUE(cargoTypes.contains(good.name));
    const CargoRecord& record = cargoTypes.at(good.name);
    EXPECT_EQ(record.price, good.price);
    EXPECT_EQ(record.quantity, 0);
    EXPECT_EQ(record.averagePaid, 0);
    // Each group is asked about, not just the good's own, so a flag set by mistake fails as well
    // as a missing one.
    for (const std::string& group : kGroups)
      EXPECT_EQ(cargoIsTypeOfGroup(good.name, group), good.groups.count(group) == 1) << group;
  }
  EXPECT_FALSE(cargoIsTypeOfGroup("Biotics", "Quest"));
}

TEST_F(CargoTest, DroppableListIsTheThirteenTradeGoodsIllegalFirst) {
  // The size check matters beside the set comparison below, since a set would hide a good listed
  // twice.
  ASSERT_EQ(droppableList.size(), 13u);
  std::set<std::string> trade;
  for (const GoodFacts& good : kGoods)
    if (!good.groups.count("Quest")) trade.insert(good.name);
  EXPECT_EQ(std::set<std::string>(droppableList.begin(), droppableList.end()), trade);
  // The illegal goods must fill exactly the first three places. Only the first and last goods of
  // the list are pinned by name.
  for (std::size_t i = 0; i < droppableList.size(); ++i)
    EXPECT_EQ(cargoIsTypeOfGroup(droppableList[i], "Illegal"), i < 3) << droppableList[i];
  EXPECT_EQ(droppableList.front(), "Drones");
  EXPECT_EQ(droppableList.back(), "Machinery");
}

TEST_F(CargoTest, InitCargoDiscardsTheOldCatalogueAndHold) {
  cargoTypes.at("Water").quantity = 7;
  cargoTypes.at("Water").averagePaid = 12;
  // Indexing an absent name adds a seventeenth record, which initCargo must remove rather than
  // merely reset.
  cargoTypes["Contraband Cheese"].quantity = 3;
  initCargo();
  EXPECT_EQ(cargoTypes.size(), 16u);
  EXPECT_FALSE(cargoTypes.contains("Contraband Cheese"));
  EXPECT_EQ(cargoTypes.at("Water").quantity, 0);
  EXPECT_EQ(cargoTypes.at("Water").averagePaid, 0);
}

// total and remaining together give the hold's size: 20 units at level 0, 30 at level 1, 40 at
// level 3 and 60 at level 5.
struct HoldCase {
  const char* name;
  int cargoLevel;
  std::map<std::string, int> held;
  int total;
  int remaining;
  std::map<std::string, int> groups;  // groups not listed hold 0
  std::vector<std::string> owned;
};

// A good counts once in the total but in full in each of its groups, so group counts can add up to
// more than the total: 3 GameBox are 3 units, yet 3 in each of three groups. Quest goods take up
// space but are left out of the owned list. Remaining space is not clamped at zero: 25 units in a
// hold of 20 leave -5.
TEST_F(CargoTest, HoldQueries) {
  const std::vector<HoldCase> cases = {
      {"fresh", 0, {}, 0, 20, {}, {}},
      {"three GameBox count towards three groups",
       0,
       {{"GameBox", 3}},
       3,
       17,
       {{"Technology", 3}, {"Luxury", 3}, {"Entertainment", 3}},
       {"GameBox"}},
      {"only quest goods", 0, {{"Research Equipment", 2}, {"Designer Clothing", 1}}, 3, 17, {{"Quest", 3}}, {}},
      {"quest goods overfill a lost ship's hold", 0, {{"Fabrication Kit", 25}}, 25, -5, {{"Quest", 25}}, {}},
      {"owned goods follow the droppable order",
       5,
       {{"Machinery", 1}, {"Water", 4}, {"Drones", 2}, {"Spice", 9}},
       16,
       44,
       {{"Industrial", 1}, {"Essentials", 4}, {"Technology", 2}, {"Illegal", 2}, {"War", 2}, {"Luxury", 9}},
       {"Drones", "Spice", "Water", "Machinery"}},
      {"contraband",
       3,
       {{"Biotics", 5}, {"Firearms", 6}, {"Food Packs", 10}},
       21,
       19,
       {{"Entertainment", 5}, {"Illegal", 11}, {"War", 6}, {"Essentials", 10}},
       {"Biotics", "Firearms", "Food Packs"}},
      {"a full hold", 1, {{"Metal Ore", 30}}, 30, 0, {{"Industrial", 30}, {"War", 30}}, {"Metal Ore"}},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty hold; otherwise the goods of the case before would be counted
    // too.
    initCargo();
    player.upgradeCargo = c.cargoLevel;
    for (const auto& [good, units] : c.held) cargoTypes.at(good).quantity = units;
    EXPECT_EQ(cargoGetTotal(), c.total);
    EXPECT_EQ(cargoGetRemainingSpace(), c.remaining);
    for (const std::string& group : kGroups) {
      auto it = c.groups.find(group);
      EXPECT_EQ(cargoGetQuantityGroup(group), it == c.groups.end() ? 0 : it->second) << group;
    }
    // The order is compared as well. Owned goods follow droppableList, not the alphabet: Drones,
    // Spice, Water, Machinery.
    EXPECT_EQ(cargoGetStockItemTypesOwned(), c.owned);
    for (const auto& [good, units] : c.held) EXPECT_EQ(cargoGetQuantity(good), units) << good;
  }
}

// Two counts at the int limit can't be added in an int, and signed overflow is undefined in C++,
// so both sums must stop at the limit. Water and Food Packs are both Essentials, which puts the
// group sum through the same test. Remaining space then only has to be negative.
TEST_F(CargoTest, HugeSavedCountsSaturateInsteadOfOverflowing) {
  cargoTypes.at("Water").quantity = std::numeric_limits<int>::max();
  cargoTypes.at("Food Packs").quantity = std::numeric_limits<int>::max();
  EXPECT_EQ(cargoGetTotal(), std::numeric_limits<int>::max());
  EXPECT_EQ(cargoGetQuantityGroup("Essentials"), std::numeric_limits<int>::max());
  EXPECT_LT(cargoGetRemainingSpace(), 0);
}

// Bad names give 0 or false and one error line for each call. The last two calls show that either
// argument can be the one reported: first an unknown good with a real group, then a real good with
// an unknown group.
TEST_F(CargoTest, UnknownNamesAreReportedAndCountAsNothing) {
  platform::ConsoleCapture capture;
  EXPECT_EQ(cargoGetQuantity("Rubber Ducks"), 0);
  EXPECT_EQ(cargoGetQuantityGroup("Weapons"), 0);
  EXPECT_FALSE(cargoIsTypeOfGroup("Rubber Ducks", "War"));
  EXPECT_FALSE(cargoIsTypeOfGroup("Water", "Drinks"));
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                 "ERROR: Invalid cargo type (Rubber Ducks) in cargoGetQuantity (cargo)",
                                 "ERROR: Invalid cargo group (Weapons) in cargoGetQuantityGroup (cargo)",
                                 "ERROR: Invalid cargo type (Rubber Ducks) in cargoIsTypeOfGroup (cargo)",
                                 "ERROR: Invalid cargo group (Drinks) in cargoIsTypeOfGroup (cargo)",
                             }));
}

TEST_F(CargoTest, DescriptionsAreOneParagraphOfOneToFourSentences) {
  std::set<std::string> seen;
  for (const auto& [name, record] : cargoTypes) {
    SCOPED_TRACE(name);
    EXPECT_GE(characters(record.desc), 102u);
    EXPECT_LE(characters(record.desc), 294u);
    EXPECT_GE(sentences(record.desc), 1u);
    EXPECT_LE(sentences(record.desc), 4u);
    EXPECT_EQ(record.desc.find('\n'), std::string::npos);
    EXPECT_EQ(record.desc.find('\''), std::string::npos) << "apostrophes are typographic";
    // insert reports false when the text is already in the set, which is how two goods sharing a
    // description are found.
    EXPECT_TRUE(seen.insert(record.desc).second) << "descriptions differ";
  }
}

TEST_F(CargoTest, QuestEquipmentAndKitEndByAskingForDelivery) {
  for (const char* name : {"Research Equipment", "Fabrication Kit"}) {
    const std::string& desc = cargoTypes.at(name).desc;
    // Takes the text after the last full stop that is followed by a space; the closing full stop
    // has no space after it and isn't matched. With a single sentence rfind gives npos, and npos +
    // 2 wraps round to 1, so the first letter would be cut and the check would fail.
    std::string last = desc.substr(desc.rfind(". ") + 2);
    EXPECT_EQ(last.rfind("Deliver", 0), 0u) << name << ": " << last;
  }
}

// ---- Saved catalogue -----------------------------------------------------------------------------

TEST_F(CargoTest, CatalogueSurvivesTheSaveFileWordForWord) {
  cargoTypes.at("Spice").quantity = 4;
  cargoTypes.at("Spice").averagePaid = 1234;
  cargoTypes.at("Fabrication Kit").quantity = 2;
  // Curly quotes take several bytes each in UTF-8, so this also checks that non-ASCII text
  // survives.
  cargoTypes.at("Water").desc = "Edited \u201cquoted\u201d text";
  nlohmann::json saved = cargoTypes;
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved.size(), 16u);
  std::set<std::string> keys;
  for (const auto& item : saved["Spice"].items()) keys.insert(item.key());
  // The exact set of keys is compared, so a renamed, added or dropped field fails here: four data
  // fields and one flag for each of the eight groups.
  EXPECT_EQ(keys, (std::set<std::string>{"quantity", "averagePaid", "desc", "price", "Essentials", "Industrial",
                                         "Technology", "Luxury", "Entertainment", "Illegal", "War", "Quest"}));
  // Goes through real text with dump and parse, so the comparison covers what a file would hold
  // and not just the JSON object in memory.
  auto loaded = nlohmann::json::parse(saved.dump()).get<NamedTable<CargoRecord>>();
  EXPECT_EQ(loaded, cargoTypes);
  EXPECT_NO_THROW(cargoRequireCompleteCatalogue(loaded));
}

TEST_F(CargoTest, DamagedCargoRecordsAreRejected) {
  const nlohmann::json good = cargoTypes.at("Drones");
  struct Damage {
    const char* name;
    std::function<void(nlohmann::json&)> apply;
  };
  // Several of these would slip through the JSON library's own conversions, which turn true into 1
  // and cut 1500.5 to 1500 when an int is asked for, so the types have to be checked before
  // reading.
  const std::vector<Damage> damages = {
      {"missing quantity", [](nlohmann::json& j) { j.erase("quantity"); }},
      {"missing Quest flag", [](nlohmann::json& j) { j.erase("Quest"); }},
      {"quantity as text", [](nlohmann::json& j) { j["quantity"] = "3"; }},
      {"quantity as flag", [](nlohmann::json& j) { j["quantity"] = true; }},
      {"fractional price", [](nlohmann::json& j) { j["price"] = 1500.5; }},
      {"negative quantity", [](nlohmann::json& j) { j["quantity"] = -1; }},
      {"flag as number", [](nlohmann::json& j) { j["Illegal"] = 1; }},
      {"desc as null", [](nlohmann::json& j) { j["desc"] = nullptr; }},
      {"not an object",
       [](nlohmann::json& j) {
         j = nlohmann::json::array({1, 2});
       }},
  };
  for (const Damage& d : damages) {
    nlohmann::json damaged = good;
    d.apply(damaged);
    // The target starts as Water while the damaged data comes from Drones, so fields copied before
    // the error was noticed would show up as a difference.
    CargoRecord target = cargoTypes.at("Water");
    EXPECT_ANY_THROW(from_json(damaged, target)) << d.name;
    EXPECT_EQ(target, cargoTypes.at("Water")) << d.name << " must leave the record untouched";
  }
  // Each remaining record is valid, so only the completeness check can notice that Spice is gone.
  NamedTable<CargoRecord> partial = cargoTypes;
  partial.erase("Spice");
  EXPECT_THROW(cargoRequireCompleteCatalogue(partial), SaveFormatError);
  EXPECT_ANY_THROW((nlohmann::json::array().get<NamedTable<CargoRecord>>()));
}

}  // namespace
}  // namespace quorvane
