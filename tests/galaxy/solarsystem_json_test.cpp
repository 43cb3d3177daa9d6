/*
 * Checks that the galaxy table can be written to JSON and read back without loss, and that damaged
 * input is refused as a whole. The fixture builds a seeded galaxy, which the tests turn into JSON
 * through the table's and the record's conversions. One test compares a full round trip, one
 * applies a list of single damages to a record and to the table holding it, and the last reads the
 * error text. A failed load must throw and leave its destination as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "galaxy/solarsystem.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/namedtable_json.h"

namespace quorvane {
namespace {

class SystemJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initCargo();
    platform::randomSeed(77);
    populateSystems();
  }
  void TearDown() override {
    systemList.clear();
    cargoTypes.clear();
  }
};

std::set<std::string> keysOf(const nlohmann::json& j) {
  std::set<std::string> keys;
  for (const auto& item : j.items()) keys.insert(item.key());
  return keys;
}

TEST_F(SystemJsonTest, TheWholeGalaxySurvivesTheSaveFile) {
  // Five jumps take an event of duration 9999999 down to 9999994, the number expected in the saved
  // text below.
  for (int i = 0; i < 5; ++i) systemsIncrement();
  systemList.at("Sol").hasVisited = true;
  systemList.at("Sol").cargoList.at("Water").inStock = 55;
  systemList.at("Cas").eventList.clear();     // a system without events is written as an empty map
  systemList.at("Keid").galPosX = 1.0 / 3.0;  // a fraction that no short decimal holds
  nlohmann::json saved = systemList;
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved.size(), 50u);
  // Comparing whole key sets makes an added field fail as well as a lost or renamed one.
  EXPECT_EQ(keysOf(saved["Sol"]), (std::set<std::string>{"Description", "galPosX", "galPosY", "color", "hasVisited",
                                                         "cargoList", "police", "pirates", "traders", "eventList"}));
  EXPECT_EQ(keysOf(saved["Sol"]["cargoList"]["Water"]), (std::set<std::string>{"inStock", "availability"}));
  EXPECT_EQ(saved["Cas"]["eventList"], nlohmann::json::object());
  EXPECT_EQ(saved["Rakis"]["eventList"]["Have Spice"], (nlohmann::json{{"duration", 9999994}}));

  auto loaded = nlohmann::json::parse(saved.dump()).get<NamedTable<SystemRecord>>();
  EXPECT_EQ(loaded, systemList);
  // Exact equality is meant here: the dump writes enough digits for a double to parse back to the
  // same value.
  EXPECT_EQ(loaded.at("Keid").galPosX, 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(loaded.at("Keid").galPosY, -1.8);
}

TEST_F(SystemJsonTest, DamagedSystemRecordsAreRejected) {
  const nlohmann::json good = systemList.at("Sol");
  struct Damage {
    const char* name;
    std::function<void(nlohmann::json&)> apply;
  };
  // Each entry spoils one thing in an otherwise valid record. Indexing a mutable json object
  // creates an absent key, so the duration damages take effect whether or not the system has that
  // event. The 1e12 case is whole but far above the largest 32-bit int, about 2.1e9.
  const std::vector<Damage> damages = {
      {"missing Description", [](nlohmann::json& j) { j.erase("Description"); }},
      {"lower-case description only",
       [](nlohmann::json& j) {
         j["description"] = j["Description"];
         j.erase("Description");
       }},
      {"missing eventList", [](nlohmann::json& j) { j.erase("eventList"); }},
      {"position as text", [](nlohmann::json& j) { j["galPosX"] = "0"; }},
      {"flag as number", [](nlohmann::json& j) { j["hasVisited"] = 0; }},
      {"police as number", [](nlohmann::json& j) { j["police"] = 3; }},
      {"market as array", [](nlohmann::json& j) { j["cargoList"] = nlohmann::json::array(); }},
      {"events as null", [](nlohmann::json& j) { j["eventList"] = nullptr; }},
      {"stock as text", [](nlohmann::json& j) { j["cargoList"]["Water"]["inStock"] = "5"; }},
      {"fractional stock", [](nlohmann::json& j) { j["cargoList"]["Water"]["inStock"] = 5.5; }},
      {"negative stock", [](nlohmann::json& j) { j["cargoList"]["Water"]["inStock"] = -1; }},
      {"missing availability", [](nlohmann::json& j) { j["cargoList"]["Water"].erase("availability"); }},
      {"entry not an object", [](nlohmann::json& j) { j["cargoList"]["Water"] = 5; }},
      {"duration as text", [](nlohmann::json& j) { j["eventList"]["Need Microchips"]["duration"] = "always"; }},
      {"fractional duration", [](nlohmann::json& j) { j["eventList"]["Need Microchips"]["duration"] = 2.5; }},
      {"duration beyond whole numbers",
       [](nlohmann::json& j) { j["eventList"]["Need Microchips"]["duration"] = 1e12; }},
  };
  for (const Damage& d : damages) {
    nlohmann::json damaged = good;
    d.apply(damaged);
    // The destination starts as a different system from the damaged one, so a field copied before
    // the error was found would show up in the comparison. Calling from_json directly keeps that
    // destination at hand, which get() would not.
    SystemRecord target = systemList.at("Cas");
    EXPECT_ANY_THROW(from_json(damaged, target)) << d.name;
    EXPECT_EQ(target, systemList.at("Cas")) << d.name << " must leave the record untouched";
    nlohmann::json table = systemList;
    // The other systems stay valid, so a single bad record has to sink the whole table.
    table["Sol"] = damaged;
    NamedTable<SystemRecord> galaxy = systemList;
    EXPECT_ANY_THROW(from_json(table, galaxy)) << d.name;
    EXPECT_EQ(galaxy, systemList) << d.name << " must leave the table untouched";
  }
}

TEST_F(SystemJsonTest, TheErrorNamesTheDamagedSystemAndField) {
  nlohmann::json table = systemList;
  table["Vega"]["cargoList"]["Spice"]["inStock"] = "lots";
  try {
    (void)table.get<NamedTable<SystemRecord>>();
    // Reached only if the load did not throw; it ends the test as failed.
    FAIL() << "a damaged stock was accepted";
  } catch (const std::exception& e) {
    std::string what = e.what();
    // The message must lead from system to good to field, so that one bad value can be found in a
    // large save.
    EXPECT_NE(what.find("Vega"), std::string::npos) << what;
    EXPECT_NE(what.find("Spice"), std::string::npos) << what;
    EXPECT_NE(what.find("inStock"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace quorvane
