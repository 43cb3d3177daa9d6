/*
 * Checks the mission table against a running game state: which missions exist, when each can be
 * started and finished, what accepting and rewarding them changes, what their texts say, and how
 * their statuses are saved and read back. The fixture rebuilds the global player, hold, mission
 * table and victory hook before a test and empties or resets them afterwards. Start and end
 * conditions are driven by tables of cases, where small closures arrange the state and the
 * mission's own callable is then asked for a yes or no. Acceptance and reward tests run the
 * mission's action and compare the state with a copy in which only the expected change was made.
 * The mission callables read and write those same globals, so state has to be arranged after the
 * reset and before the call.
 */
#include "flow/navigation.h"
#include "missions/missions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "galaxy/solarsystem_catalogue.h"
#include "platform/console.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/strictjson.h"
#include "tests/support/prose.h"

namespace quorvane {
namespace {

// ---- A fresh game and small ways of arranging the state before a rule is asked. ----

void freshGame() {
  // The three resets cover the state that mission callables read or write. The victory hook is
  // emptied as well, so a test that expects a victory has to install its own hook after this call.
  initPlayer();
  initCargo();
  populateMissions();
  navigation().openVictory = {};
}

// The tests share process-wide globals, so the fixture resets them on both sides. TearDown leaves
// the mission and cargo tables empty rather than freshly filled, which means a test outside this
// fixture that needs them must fill them itself.
class MissionsTest : public ::testing::Test {
 protected:
  void SetUp() override { freshGame(); }
  void TearDown() override {
    missionList.clear();
    cargoTypes.clear();
    initPlayer();
    navigation().openVictory = {};
  }
};

using Arrange = std::function<void()>;

// The closures hold copies of their arguments because they are stored in the namespace-level case
// tables and run much later, when the strings passed here no longer exist.
Arrange at(std::string system) {
  return [system] { player.location = system; };
}
// Leaves exactly `units` free: the biggest hold, topped up with Water (no rule asks about Water).
Arrange freeSpace(int units) {
  // The upgrade comes first because the remaining space is read after it. If 40 units are then
  // free and 5 are wanted, 35 Water are added. A negative request overfills the hold: with -5, 45
  // Water are added. Because the top-up is worked out from the hold as it stands, a step that
  // changes cargo later in the list also changes the free space.
  return [units] {
    player.upgradeCargo = kMaxUpgradeLevel;
    cargoTypes.at("Water").quantity += cargoGetRemainingSpace() - units;
  };
}
// Sets the quantity outright instead of adding to it, and does not look at the capacity of the
// hold.
Arrange carrying(std::string good, int units) {
  return [good, units] { cargoTypes.at(good).quantity = units; };
}
// A pointer to member lets one helper serve the int fields of the player. Fields of another type,
// such as the location, need a helper of their own.
Arrange set(int PlayerRecord::*field, int value) {
  return [field, value] { player.*field = value; };
}
// Writes the status directly, so neither the acceptance action nor the reward of that mission
// runs. A case that depends on loaded goods or paid credits has to arrange them separately.
Arrange status(std::string mission, std::string value) {
  return [mission, value] { missionList.at(mission).missionStatus = value; };
}
// Everything a storyline mission could ask for, so that a "never" start test shows itself.
Arrange everythingDone() {
  // This also puts the player in Sol, so a case that needs another system must list its move after
  // this step; in the other order the move would be overwritten. Only storyline missions are
  // marked completed, and quests keep the status they had.
  return [] {
    player.location = "Sol";
    player.credits = 1'000'000;
    player.jumps = 100;
    player.upgradeNavigation = player.upgradeScanning = kMaxUpgradeLevel;
    player.questsCompleted = 10;
    player.policeTrust = player.pirateTrust = player.traderTrust = 1000;
    for (auto& [name, mission] : missionList)
      if (mission.missionType == kMissionTypeMission) mission.missionStatus = kMissionCompleted;
  };
}

// One row of a rule table. The steps run in list order on a fresh game, and an empty list asks the
// rule about the fresh game itself. Several rows rely on that game starting in Sol, for example
// the Buy A Planet rows that set only the credits.
struct RuleCase {
  std::string mission;
  std::string label;
  std::vector<Arrange> arrange;
  bool expected;
};

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, which the index guarantees. Row 1 of the start table becomes
// "1_Upgrade_Navigation_tutorial_active". Inserting a row shifts the index of the rows below it,
// and so their test names.
std::string caseName(const ::testing::TestParamInfo<RuleCase>& info) {
  std::string name = std::to_string(info.index) + "_" + info.param.mission + "_" + info.param.label;
  // The parameter is an unsigned char because std::isalnum is undefined for negative values, which
  // a plain char can hold.
  std::replace_if(
      name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

// Joins the fixture's reset with a case parameter. SetUp has already run when a test body calls
// arrange(), so the steps work on a fresh game. The start and end suites are both aliases of this
// class, which gives them separate names and separate case tables without repeating the code.
class RuleTest : public MissionsTest, public ::testing::WithParamInterface<RuleCase> {
 protected:
  void arrange() {
    for (const Arrange& a : GetParam().arrange) a();
  }
};

// ---- The catalogue. ----

struct CatalogueFacts {
  const char* name;
  const char* shortDescription;
  const char* type;
  const char* status;
  std::vector<std::string> targets;
};

// The order of the rows is part of the expectation, so a new mission goes at the position it has
// in the table. Seven storyline missions come first, then sixteen quests. The short description is
// listed apart from the name because the two can differ, as with "Deliver Spice To Kuma" and
// "Deliver 25 Spice To Kuma". Types and statuses are written out instead of using the constants,
// so changing a constant, and with it the saved word, fails here.
const std::vector<CatalogueFacts> kMissionCatalogue = {
    {"Complete Tutorial", "Explore Ship", "mission", "active", {}},
    {"Upgrade Navigation", "Upgrade Navigation", "mission", "inactive", {}},
    {"Upgrade Sensors", "Upgrade Sensors", "mission", "inactive", {}},
    {"Complete 4 Quests", "Complete 4 Quests", "mission", "inactive", {}},
    {"Raise Reputation", "Raise Reputation", "mission", "inactive", {}},
    {"Buy A Planet", "Buy A Planet", "mission", "inactive", {"Sol"}},
    {"Claim Planet", "Claim Planet", "mission", "inactive", {"Sadr"}},
    {"Deliver Research Equipment", "Deliver Research Equipment", "quest", "inactive", {"Okul"}},
    {"Deliver More Research Equipment", "Deliver More Research Equipment", "quest", "inactive", {"Regor"}},
    {"Deliver Spice To Cygni", "Deliver 10 Spice To Cygni", "quest", "inactive", {"Cygni"}},
    {"Deliver Spice To Homam", "Deliver 10 Spice To Homam", "quest", "inactive", {"Homam"}},
    {"Deliver Spice To Kuma", "Deliver 25 Spice To Kuma", "quest", "inactive", {"Kuma"}},
    {"Deliver Spice To Keid", "Deliver 10 Spice To Keid", "quest", "inactive", {"Keid"}},
    {"Deliver Guns To Pegasi", "Deliver 25 Guns To Pegasi", "quest", "inactive", {"Pegasi"}},
    {"Deliver 10 Fabrication Kits To Chara", "Deliver 10 Fabrication Kits To Chara", "quest", "inactive", {"Chara"}},
    {"Deliver 15 Fabrication Kits To Alya", "Deliver 15 Fabrication Kits To Alya", "quest", "inactive", {"Alya"}},
    {"Deliver 25 Fabrication Kits To Gruis", "Deliver 25 Fabrication Kits To Gruis", "quest", "inactive", {"Gruis"}},
    {"Deliver 25 Fabrication Kits To Thabit", "Deliver 25 Fabrication Kits To Thabit", "quest", "inactive", {"Thabit"}},
    {"Deliver Designer Clothing To Nekkar", "Deliver Designer Clothing To Nekkar", "quest", "inactive", {"Nekkar"}},
    {"Deliver Designer Clothing To Sol", "Deliver Designer Clothing To Sol", "quest", "inactive", {"Sol"}},
    {"Deliver Designer Clothing To Keid", "Deliver Designer Clothing To Keid", "quest", "inactive", {"Keid"}},
    {"Destroy 10 Pirates", "Destroy 10 Pirates", "quest", "inactive", {}},
    {"Destroy 30 Pirates", "Destroy 30 Pirates", "quest", "inactive", {}},
};

TEST_F(MissionsTest, PopulateAddsTheCatalogueInOrderWithItsLabelsTypesStatusesAndTargets) {
  // This has to stop the test on a mismatch, because the loop advances an iterator over the table
  // in step with the expected rows and would run past the end if the table were shorter.
  ASSERT_EQ(missionList.size(), kMissionCatalogue.size());
  auto it = missionList.begin();
  for (const CatalogueFacts& facts : kMissionCatalogue) {
    SCOPED_TRACE(facts.name);
    const auto& [name, mission] = *it++;
    EXPECT_EQ(name, facts.name);
    EXPECT_EQ(mission.shortDescription, facts.shortDescription);
    EXPECT_EQ(mission.missionType, facts.type);
    EXPECT_EQ(mission.missionStatus, facts.status);
    EXPECT_EQ(mission.targetSystems, facts.targets);
    // Only checks that the four callables are present, without running them. Later tests call them
    // with no check of their own.
    EXPECT_TRUE(mission.startRequirements && mission.startEvents && mission.endRequirements && mission.setRewards);
  }
}

TEST_F(MissionsTest, ANewGameHasExactlyOneActiveMissionAndNoActiveQuest) {
  std::vector<std::string> active;
  for (const auto& [name, mission] : missionList)
    if (mission.missionStatus == kMissionActive) active.push_back(name);
  // Comparing the whole list catches an additional active mission as well as a missing one.
  EXPECT_EQ(active, std::vector<std::string>{"Complete Tutorial"});
  EXPECT_EQ(missionList.at("Complete Tutorial").missionType, kMissionTypeMission);
}

TEST_F(MissionsTest, PopulatingAgainRebuildsTheInitialStatuses) {
  // Each status is first moved to completed, which no mission starts with, so a rebuild that kept
  // existing records would show up in every row.
  for (auto& [name, mission] : missionList) mission.missionStatus = kMissionCompleted;
  populateMissions();
  ASSERT_EQ(missionList.size(), kMissionCatalogue.size());
  for (const CatalogueFacts& facts : kMissionCatalogue)
    EXPECT_EQ(missionList.at(facts.name).missionStatus, facts.status);
}

TEST_F(MissionsTest, AddMissionReplacesARecordOfTheSameNameInItsPlace) {
  bool rewarded = false;
  // The arguments after the type are the start condition, the acceptance action, the target
  // systems, the end condition, the closing text and the reward. The reward captures a local by
  // reference and stays in the table until TearDown, so it must not be called once the test body
  // has returned.
  addMission(
      "Upgrade Sensors", "short", "long", kMissionActive, kMissionTypeQuest, [] { return true; }, [] {}, {"Vega"},
      [] { return true; }, "done", [&rewarded] { rewarded = true; });
  ASSERT_EQ(missionList.size(), kMissionCatalogue.size());
  // The record must keep the third position, where the catalogue put it. Removing and appending
  // would give the same size but move it to the end.
  EXPECT_EQ(std::next(missionList.begin(), 2)->first, "Upgrade Sensors");
  const MissionRecord& m = missionList.at("Upgrade Sensors");
  EXPECT_EQ(m.shortDescription, "short");
  EXPECT_EQ(m.description, "long");
  EXPECT_EQ(m.missionStatus, kMissionActive);
  EXPECT_EQ(m.missionType, kMissionTypeQuest);
  EXPECT_EQ(m.targetSystems, std::vector<std::string>{"Vega"});
  EXPECT_EQ(m.completedDescription, "done");
  m.setRewards();
  EXPECT_TRUE(rewarded);
}

// Every system the catalogue and the cases below name must be a system of the galaxy.
TEST_F(MissionsTest, EverySystemNamedIsInTheGalaxy) {
  // These are systems that the cases use without being reached through a mission's targets alone.
  // A misspelt system would let a case that expects false pass for the wrong reason, so a new
  // system used in a case belongs in this list.
  std::vector<std::string> named = {"Sol",   "Cas",  "Pegasi", "Corvi", "Kuma",  "Vega",   "Draconis",
                                    "Zosma", "Nash", "Pollux", "Salm",  "Mizar", "Marfik", "Sadr"};
  for (const auto& [name, mission] : missionList)
    named.insert(named.end(), mission.targetSystems.begin(), mission.targetSystems.end());
  for (const std::string& system : named) {
    EXPECT_TRUE(std::any_of(galaxyCatalogue.begin(), galaxyCatalogue.end(), [&](const GalaxyCatalogueEntry& e) {
      return e.name == system;
    })) << system;
  }
}

// ---- Start tests. ----

using StartTest = RuleTest;

// The condition is called directly, whatever the mission's current status is, so a row tests the
// condition alone and not whether the mission is still open to be offered.
TEST_P(StartTest, OffersTheMissionExactlyWhenItsStartConditionHolds) {
  arrange();
  EXPECT_EQ(missionList.at(GetParam().mission).startRequirements(), GetParam().expected);
}

// Has to stay above the case tables: they copy it while they are built, and objects at namespace
// level in one file are initialised in the order they are written.
const std::string kResearch = "Deliver Research Equipment";

// Limits are tested in pairs on both sides of the edge. Kuma needs more than 20 jumps, so 20 fails
// and 21 passes; the guns quest needs police trust below -200, so -200 fails and -201 passes, in
// Sol as well as in Kuma. Quests that load goods need the pickup system and room for the load, for
// example 14 free fails and 15 passes for Alya. The second research delivery also needs the first
// one completed, not merely active, while the 30 pirates quest does not depend on the 10 pirates
// quest.
const std::vector<RuleCase> kMissionStartCases = {

    RuleCase{"Complete Tutorial", "always", {}, true},
    RuleCase{"Upgrade Navigation", "tutorial active", {}, false},
    RuleCase{"Upgrade Navigation", "tutorial completed", {status("Complete Tutorial", kMissionCompleted)}, true},
    RuleCase{"Upgrade Sensors", "never", {everythingDone()}, false},
    RuleCase{"Complete 4 Quests", "never", {everythingDone()}, false},
    RuleCase{"Raise Reputation", "never", {everythingDone()}, false},
    RuleCase{"Buy A Planet", "never", {everythingDone()}, false},
    RuleCase{"Claim Planet", "never", {everythingDone(), at("Sadr")}, false},
    RuleCase{kResearch, "Draconis 4 free", {at("Draconis"), freeSpace(4)}, false},
    RuleCase{kResearch, "Draconis 5 free", {at("Draconis"), freeSpace(5)}, true},
    RuleCase{kResearch, "Okul", {at("Okul"), freeSpace(20)}, false},
    RuleCase{"Deliver More Research Equipment", "first inactive", {at("Draconis"), freeSpace(15)}, false},
    RuleCase{"Deliver More Research Equipment",
             "first active",
             {at("Draconis"), freeSpace(15), status(kResearch, kMissionActive)},
             false},
    RuleCase{"Deliver More Research Equipment",
             "first completed 14 free",
             {at("Draconis"), freeSpace(14), status(kResearch, kMissionCompleted)},
             false},
    RuleCase{"Deliver More Research Equipment",
             "first completed 15 free",
             {at("Draconis"), freeSpace(15), status(kResearch, kMissionCompleted)},
             true},
    RuleCase{"Deliver More Research Equipment",
             "elsewhere",
             {at("Regor"), freeSpace(15), status(kResearch, kMissionCompleted)},
             false},
    RuleCase{"Deliver Spice To Cygni", "Cygni", {at("Cygni")}, true},
    RuleCase{"Deliver Spice To Cygni", "Sol", {}, false},
    RuleCase{"Deliver Spice To Homam", "Homam", {at("Homam")}, true},
    RuleCase{"Deliver Spice To Homam", "Keid", {at("Keid")}, false},
    RuleCase{"Deliver Spice To Keid", "Keid", {at("Keid")}, true},
    RuleCase{"Deliver Spice To Keid", "Homam", {at("Homam")}, false},
    RuleCase{"Deliver Spice To Kuma", "Kuma 20 jumps", {at("Kuma"), set(&PlayerRecord::jumps, 20)}, false},
    RuleCase{"Deliver Spice To Kuma", "Kuma 21 jumps", {at("Kuma"), set(&PlayerRecord::jumps, 21)}, true},
    RuleCase{"Deliver Spice To Kuma", "Cygni 21 jumps", {at("Cygni"), set(&PlayerRecord::jumps, 21)}, false},
    RuleCase{"Deliver Guns To Pegasi", "trust -200", {set(&PlayerRecord::policeTrust, -200)}, false},
    RuleCase{"Deliver Guns To Pegasi", "trust -201 Sol", {set(&PlayerRecord::policeTrust, -201)}, true},
    RuleCase{"Deliver Guns To Pegasi", "trust -201 Kuma", {at("Kuma"), set(&PlayerRecord::policeTrust, -201)}, true},
    RuleCase{"Deliver 10 Fabrication Kits To Chara", "9 free", {at("Zosma"), freeSpace(9)}, false},
    RuleCase{"Deliver 10 Fabrication Kits To Chara", "10 free", {at("Zosma"), freeSpace(10)}, true},
    RuleCase{"Deliver 10 Fabrication Kits To Chara", "at Chara", {at("Chara"), freeSpace(40)}, false},
    RuleCase{"Deliver 15 Fabrication Kits To Alya", "14 free", {at("Nash"), freeSpace(14)}, false},
    RuleCase{"Deliver 15 Fabrication Kits To Alya", "15 free", {at("Nash"), freeSpace(15)}, true},
    RuleCase{"Deliver 25 Fabrication Kits To Gruis", "24 free", {at("Pollux"), freeSpace(24)}, false},
    RuleCase{"Deliver 25 Fabrication Kits To Gruis", "25 free", {at("Pollux"), freeSpace(25)}, true},
    RuleCase{"Deliver 25 Fabrication Kits To Thabit", "24 free", {at("Salm"), freeSpace(24)}, false},
    RuleCase{"Deliver 25 Fabrication Kits To Thabit", "25 free", {at("Salm"), freeSpace(25)}, true},
    RuleCase{"Deliver 25 Fabrication Kits To Thabit", "overfull hold", {at("Salm"), freeSpace(-5)}, false},
    RuleCase{"Deliver Designer Clothing To Nekkar", "9 free", {at("Mizar"), freeSpace(9)}, false},
    RuleCase{"Deliver Designer Clothing To Nekkar", "10 free", {at("Mizar"), freeSpace(10)}, true},
    RuleCase{"Deliver Designer Clothing To Sol", "9 free", {at("Vega"), freeSpace(9)}, false},
    RuleCase{"Deliver Designer Clothing To Sol", "10 free", {at("Vega"), freeSpace(10)}, true},
    RuleCase{"Deliver Designer Clothing To Sol", "at Sol", {freeSpace(10)}, false},
    RuleCase{"Deliver Designer Clothing To Keid", "9 free", {at("Marfik"), freeSpace(9)}, false},
    RuleCase{"Deliver Designer Clothing To Keid", "10 free", {at("Marfik"), freeSpace(10)}, true},
    RuleCase{"Destroy 10 Pirates", "4 killed", {set(&PlayerRecord::piratesKilled, 4)}, false},
    RuleCase{"Destroy 10 Pirates", "5 killed", {set(&PlayerRecord::piratesKilled, 5)}, true},
    RuleCase{"Destroy 30 Pirates", "14 killed", {set(&PlayerRecord::piratesKilled, 14)}, false},
    RuleCase{"Destroy 30 Pirates", "15 killed first inactive", {set(&PlayerRecord::piratesKilled, 15)}, true},
    RuleCase{"Destroy 30 Pirates",
             "15 killed first active",
             {set(&PlayerRecord::piratesKilled, 15), status("Destroy 10 Pirates", kMissionActive)},
             true}};
// Each row becomes a test of its own with its own reset, so a failing row neither stops nor
// affects the others.
INSTANTIATE_TEST_SUITE_P(Missions, StartTest, ::testing::ValuesIn(kMissionStartCases), caseName);

// ---- End tests. ----

using EndTest = RuleTest;

TEST_P(EndTest, IsDoneExactlyWhenItsEndConditionHolds) {
  arrange();
  EXPECT_EQ(missionList.at(GetParam().mission).endRequirements(), GetParam().expected);
}

// One level is enough for the end condition, as the Kuma row below shows.
Arrange navigationUpgraded() { return set(&PlayerRecord::upgradeNavigation, 1); }

// Two kinds of delivery differ here. Quests that load their goods on acceptance need only the
// arrival, so the Okul row passes with nothing carried. Spice and gun quests need the goods on
// board too, so 9 Spice fails and 10 passes in Cygni. Upgrade Navigation needs the upgrade and a
// place beyond Sol, Cas, Pegasi and Corvi. Raise Reputation is met by any one of the three trusts
// above 300, and Buy A Planet by exactly 400000 credits or more while in Sol.
const std::vector<RuleCase> kMissionEndCases = {

    RuleCase{"Complete Tutorial", "no jump", {}, false},
    RuleCase{"Complete Tutorial", "first jump", {set(&PlayerRecord::jumps, 1)}, true},
    RuleCase{"Upgrade Navigation", "not upgraded", {at("Kuma")}, false},
    RuleCase{"Upgrade Navigation", "Sol", {navigationUpgraded()}, false},
    RuleCase{"Upgrade Navigation", "Cas", {navigationUpgraded(), at("Cas")}, false},
    RuleCase{"Upgrade Navigation", "Pegasi", {navigationUpgraded(), at("Pegasi")}, false},
    RuleCase{"Upgrade Navigation", "Corvi", {navigationUpgraded(), at("Corvi")}, false},
    RuleCase{"Upgrade Navigation", "Kuma", {navigationUpgraded(), at("Kuma")}, true},
    RuleCase{"Upgrade Sensors", "not upgraded", {}, false},
    RuleCase{"Upgrade Sensors", "upgraded", {set(&PlayerRecord::upgradeScanning, 1)}, true},
    RuleCase{"Complete 4 Quests", "3 quests", {set(&PlayerRecord::questsCompleted, 3)}, false},
    RuleCase{"Complete 4 Quests", "4 quests", {set(&PlayerRecord::questsCompleted, 4)}, true},
    RuleCase{"Raise Reputation", "police 300", {set(&PlayerRecord::policeTrust, 300)}, false},
    RuleCase{"Raise Reputation", "police 301", {set(&PlayerRecord::policeTrust, 301)}, true},
    RuleCase{"Raise Reputation", "pirates 300", {set(&PlayerRecord::pirateTrust, 300)}, false},
    RuleCase{"Raise Reputation", "pirates 301", {set(&PlayerRecord::pirateTrust, 301)}, true},
    RuleCase{"Raise Reputation", "traders 300", {set(&PlayerRecord::traderTrust, 300)}, false},
    RuleCase{"Raise Reputation", "traders 301", {set(&PlayerRecord::traderTrust, 301)}, true},
    RuleCase{"Buy A Planet", "Sol 399999", {set(&PlayerRecord::credits, 399999)}, false},
    RuleCase{"Buy A Planet", "Sol 400000", {set(&PlayerRecord::credits, 400000)}, true},
    RuleCase{"Buy A Planet", "Vega 400000", {at("Vega"), set(&PlayerRecord::credits, 400000)}, false},
    RuleCase{"Claim Planet", "Sadr", {at("Sadr")}, true},
    RuleCase{"Claim Planet", "Sol", {}, false},
    RuleCase{kResearch, "Okul empty hold", {at("Okul")}, true},
    RuleCase{kResearch, "Draconis", {at("Draconis"), carrying("Research Equipment", 5)}, false},
    RuleCase{"Deliver More Research Equipment", "Regor", {at("Regor")}, true},
    RuleCase{"Deliver More Research Equipment", "Okul", {at("Okul"), carrying("Research Equipment", 15)}, false},
    RuleCase{"Deliver Spice To Cygni", "9 Spice", {at("Cygni"), carrying("Spice", 9)}, false},
    RuleCase{"Deliver Spice To Cygni", "10 Spice", {at("Cygni"), carrying("Spice", 10)}, true},
    RuleCase{"Deliver Spice To Cygni", "elsewhere", {carrying("Spice", 10)}, false},
    RuleCase{"Deliver Spice To Homam", "9 Spice", {at("Homam"), carrying("Spice", 9)}, false},
    RuleCase{"Deliver Spice To Homam", "10 Spice", {at("Homam"), carrying("Spice", 10)}, true},
    RuleCase{"Deliver Spice To Kuma", "24 Spice", {at("Kuma"), carrying("Spice", 24)}, false},
    RuleCase{"Deliver Spice To Kuma", "25 Spice", {at("Kuma"), carrying("Spice", 25)}, true},
    RuleCase{"Deliver Spice To Keid", "9 Spice", {at("Keid"), carrying("Spice", 9)}, false},
    RuleCase{"Deliver Spice To Keid", "10 Spice", {at("Keid"), carrying("Spice", 10)}, true},
    RuleCase{"Deliver Guns To Pegasi", "24 Firearms", {at("Pegasi"), carrying("Firearms", 24)}, false},
    RuleCase{"Deliver Guns To Pegasi", "25 Firearms", {at("Pegasi"), carrying("Firearms", 25)}, true},
    RuleCase{"Deliver Guns To Pegasi", "elsewhere", {carrying("Firearms", 25)}, false},
    RuleCase{"Deliver 10 Fabrication Kits To Chara", "Chara", {at("Chara")}, true},
    RuleCase{"Deliver 10 Fabrication Kits To Chara", "Zosma", {at("Zosma"), carrying("Fabrication Kit", 10)}, false},
    RuleCase{"Deliver 15 Fabrication Kits To Alya", "Alya", {at("Alya")}, true},
    RuleCase{"Deliver 25 Fabrication Kits To Gruis", "Gruis", {at("Gruis")}, true},
    RuleCase{"Deliver 25 Fabrication Kits To Thabit", "Thabit", {at("Thabit")}, true},
    RuleCase{"Deliver 25 Fabrication Kits To Thabit", "Salm", {at("Salm")}, false},
    RuleCase{"Deliver Designer Clothing To Nekkar", "Nekkar", {at("Nekkar")}, true},
    RuleCase{"Deliver Designer Clothing To Sol", "Sol", {}, true},
    RuleCase{"Deliver Designer Clothing To Sol", "Vega", {at("Vega")}, false},
    RuleCase{"Deliver Designer Clothing To Keid", "Keid", {at("Keid")}, true},
    RuleCase{"Destroy 10 Pirates", "9 killed", {set(&PlayerRecord::piratesKilled, 9)}, false},
    RuleCase{"Destroy 10 Pirates", "10 killed", {set(&PlayerRecord::piratesKilled, 10)}, true},
    RuleCase{"Destroy 30 Pirates", "29 killed", {set(&PlayerRecord::piratesKilled, 29)}, false},
    RuleCase{"Destroy 30 Pirates", "30 killed", {set(&PlayerRecord::piratesKilled, 30)}, true}};
INSTANTIATE_TEST_SUITE_P(Missions, EndTest, ::testing::ValuesIn(kMissionEndCases), caseName);

// The tests are asked any number of times, so they must change nothing.
TEST_F(MissionsTest, StartAndEndTestsChangeNothing) {
  // The first pair of parentheses builds the closure and the second runs it. The busy state gives
  // the conditions nonzero counters, goods and completed missions to read, so that an unwanted
  // write has something to alter.
  everythingDone()();
  freeSpace(3)();
  carrying("Spice", 30)();
  // The copies are taken after the state is arranged and before the first condition is asked.
  // Player, hold and statuses are what the callables could change.
  const PlayerRecord playerBefore = player;
  const NamedTable<CargoRecord> holdBefore = cargoTypes;
  const nlohmann::json statusesBefore = missionGetSavedStatuses();
  for (int round = 0; round < 2; ++round)
    for (const auto& [name, mission] : missionList) {
      // The answers are dropped on purpose, since only side effects matter in this test.
      mission.startRequirements();
      mission.endRequirements();
    }
  EXPECT_EQ(player, playerBefore);
  EXPECT_EQ(cargoTypes, holdBefore);
  EXPECT_EQ(missionGetSavedStatuses(), statusesBefore);
}

// ---- Acceptance actions. ----

struct LoadCase {
  std::string mission;
  std::string good;
  // Only a row that starts above zero tells setting from adding. Going from 3 to 5 for a load of 5
  // means the quantity is set, and going from 7 to 17 for a load of 10 means it is added. A row
  // that starts at 0 fits both.
  int heldBefore;
  int heldAfter;
};

TEST_F(MissionsTest, AcceptingADeliverySetsOrAddsItsGoodsAsTheQuestSays) {
  const std::vector<LoadCase> cases = {
      {kResearch, "Research Equipment", 3, 5},  // set, not added
      {"Deliver More Research Equipment", "Research Equipment", 2, 15},
      {"Deliver 10 Fabrication Kits To Chara", "Fabrication Kit", 7, 17},  // added to another job's kits
      {"Deliver 15 Fabrication Kits To Alya", "Fabrication Kit", 0, 15},
      {"Deliver 25 Fabrication Kits To Gruis", "Fabrication Kit", 0, 25},
      {"Deliver 25 Fabrication Kits To Thabit", "Fabrication Kit", 25, 50},
      {"Deliver Designer Clothing To Nekkar", "Designer Clothing", 10, 20},
      {"Deliver Designer Clothing To Sol", "Designer Clothing", 0, 10},
      {"Deliver Designer Clothing To Keid", "Designer Clothing", 0, 10},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.mission);
    // Several rows use the same good, so without a reset the units loaded by one row would still
    // be there in the next.
    freshGame();
    cargoTypes.at(c.good).quantity = c.heldBefore;
    // The expectation is the whole hold with one quantity replaced, so an action that touches any
    // other good fails too.
    NamedTable<CargoRecord> expected = cargoTypes;
    expected.at(c.good).quantity = c.heldAfter;
    const PlayerRecord playerBefore = player;
    // The action runs without asking the start condition, so neither the location nor the free
    // space plays a part here.
    missionList.at(c.mission).startEvents();
    EXPECT_EQ(cargoTypes, expected);
    EXPECT_EQ(player, playerBefore);
  }
}

TEST_F(MissionsTest, AcceptingAnyOtherMissionChangesNothing) {
  // These are the nine missions covered by the previous test. A new quest that loads goods has to
  // be added to both lists, or this test fails on it.
  const std::vector<std::string> loading = {kResearch,
                                            "Deliver More Research Equipment",
                                            "Deliver 10 Fabrication Kits To Chara",
                                            "Deliver 15 Fabrication Kits To Alya",
                                            "Deliver 25 Fabrication Kits To Gruis",
                                            "Deliver 25 Fabrication Kits To Thabit",
                                            "Deliver Designer Clothing To Nekkar",
                                            "Deliver Designer Clothing To Sol",
                                            "Deliver Designer Clothing To Keid"};
  for (const auto& [name, mission] : missionList) {
    if (std::find(loading.begin(), loading.end(), name) != loading.end()) continue;
    SCOPED_TRACE(name);
    // The copies are taken again for each mission, so a change is reported under the mission that
    // made it and not under those that follow.
    const PlayerRecord playerBefore = player;
    const NamedTable<CargoRecord> holdBefore = cargoTypes;
    const nlohmann::json statusesBefore = missionGetSavedStatuses();
    mission.startEvents();
    EXPECT_EQ(player, playerBefore);
    EXPECT_EQ(cargoTypes, holdBefore);
    EXPECT_EQ(missionGetSavedStatuses(), statusesBefore);
  }
}

// ---- Rewards. ----

struct RewardCase {
  // The missing Claim Planet row is deliberate in effect: its reward calls the victory hook, which
  // is empty after a reset, so it has tests of its own.
  std::string mission;
  int creditsBefore;
  int creditsAfter;
  // Goods not named here must keep their quantity, and an empty map means that the reward leaves
  // the hold alone.
  std::map<std::string, std::pair<int, int>> hold;  // good: units before and after
  std::string activates;                            // the next storyline mission, or empty
};

TEST_F(MissionsTest, RewardsPayTakeGoodsAndActivateTheNextStorylineMission) {
  // Rows that start above what the quest takes show that the reward subtracts and does not clear:
  // 35 kits less 10 leave 25 for other jobs, and 12 Spice less 10 leave 2. Buy A Planet appears
  // twice for the same reason: 400500 credits must end at 500, which shows that a fixed price of
  // 400000 is taken and not the whole balance.
  const std::vector<RewardCase> cases = {
      {"Complete Tutorial", 4000, 5000, {}, "Upgrade Navigation"},
      {"Upgrade Navigation", 4000, 6000, {}, "Upgrade Sensors"},
      {"Upgrade Sensors", 4000, 9000, {}, "Complete 4 Quests"},
      {"Complete 4 Quests", 4000, 19000, {}, "Raise Reputation"},
      {"Raise Reputation", 4000, 34000, {}, "Buy A Planet"},
      {"Buy A Planet", 400000, 0, {}, "Claim Planet"},
      {"Buy A Planet", 400500, 500, {}, "Claim Planet"},
      {kResearch, 4000, 14000, {{"Research Equipment", {5, 0}}}, ""},
      {"Deliver More Research Equipment", 4000, 29000, {{"Research Equipment", {15, 0}}}, ""},
      {"Deliver Spice To Cygni", 4000, 39000, {{"Spice", {12, 2}}}, ""},
      {"Deliver Spice To Homam", 4000, 39000, {{"Spice", {10, 0}}}, ""},
      {"Deliver Spice To Kuma", 4000, 69000, {{"Spice", {30, 5}}}, ""},
      {"Deliver Spice To Keid", 4000, 39000, {{"Spice", {10, 0}}}, ""},
      {"Deliver Guns To Pegasi", 4000, 39000, {{"Firearms", {26, 1}}}, ""},
      {"Deliver 10 Fabrication Kits To Chara", 4000, 19000, {{"Fabrication Kit", {35, 25}}}, ""},
      {"Deliver 10 Fabrication Kits To Chara", 4000, 19000, {{"Fabrication Kit", {4, 0}}}, ""},  // never below 0
      {"Deliver 15 Fabrication Kits To Alya", 4000, 24000, {{"Fabrication Kit", {15, 0}}}, ""},
      {"Deliver 25 Fabrication Kits To Gruis", 4000, 34000, {{"Fabrication Kit", {25, 0}}}, ""},
      {"Deliver 25 Fabrication Kits To Thabit", 4000, 34000, {{"Fabrication Kit", {50, 25}}}, ""},
      {"Deliver Designer Clothing To Nekkar", 4000, 24000, {{"Designer Clothing", {20, 10}}}, ""},
      {"Deliver Designer Clothing To Sol", 4000, 24000, {{"Designer Clothing", {10, 0}}}, ""},
      {"Deliver Designer Clothing To Keid", 4000, 24000, {{"Designer Clothing", {10, 0}}}, ""},
      {"Destroy 10 Pirates", 4000, 19000, {}, ""},
      {"Destroy 30 Pirates", 4000, 44000, {}, ""},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.mission + " from " + std::to_string(c.creditsBefore));
    freshGame();
    player.credits = c.creditsBefore;
    for (const auto& [good, units] : c.hold) cargoTypes.at(good).quantity = units.first;
    // Copied after the starting units are in place, so that the only differences from the real
    // hold are the units the reward should take.
    NamedTable<CargoRecord> expectedHold = cargoTypes;
    for (const auto& [good, units] : c.hold) expectedHold.at(good).quantity = units.second;
    nlohmann::json expectedStatuses = missionGetSavedStatuses();
    // The expected statuses are those of a fresh game with this one mission switched to active, so
    // activating a second mission, or none, fails the comparison below.
    if (!c.activates.empty()) expectedStatuses[c.activates]["mStatus"] = kMissionActive;

    missionList.at(c.mission).setRewards();
    EXPECT_EQ(player.credits, c.creditsAfter);
    EXPECT_EQ(cargoTypes, expectedHold);
    EXPECT_EQ(missionGetSavedStatuses(), expectedStatuses);  // the reward does not complete itself
  }
}

TEST_F(MissionsTest, ClaimPlanetRewardOpensTheVictoryThroughItsHook) {
  int victories = 0;
  // The hook refers to a local counter. TearDown empties the hook, and nothing may call it between
  // the end of the test body and that point.
  navigation().openVictory = [&victories] { ++victories; };
  // Made active first so that the status check further down can notice a reward that changes its
  // own mission's status.
  missionList.at("Claim Planet").missionStatus = kMissionActive;
  const PlayerRecord playerBefore = player;
  missionList.at("Claim Planet").setRewards();
  EXPECT_EQ(victories, 1);
  EXPECT_EQ(player, playerBefore);
  EXPECT_EQ(missionList.at("Claim Planet").missionStatus, kMissionActive);
  EXPECT_TRUE(missionList.at("Claim Planet").completedDescription.empty());
}

TEST_F(MissionsTest, ClaimPlanetRewardWithoutAVictoryHookReportsAnErrorLine) {
  platform::ConsoleCapture console;
  missionList.at("Claim Planet").setRewards();
  ASSERT_EQ(console.lines().size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so the result is 0 when
  // the line begins with the prefix and npos otherwise.
  EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u);
  EXPECT_NE(console.lines()[0].find("Claim Planet"), std::string::npos);
}

// Counters are read whenever a test runs, so progress made before a mission was active counts.
TEST_F(MissionsTest, CountersIncludeWhatHappenedBeforeActivation) {
  // The counter is raised while "Complete 4 Quests" is still inactive. A condition that counted
  // only from activation would see no progress and fail.
  player.questsCompleted = 4;
  missionList.at("Upgrade Sensors").setRewards();  // activates "Complete 4 Quests"
  ASSERT_EQ(missionList.at("Complete 4 Quests").missionStatus, kMissionActive);
  EXPECT_TRUE(missionList.at("Complete 4 Quests").endRequirements());

  // Ten kills meet the start limit of 5 and the end limit of 10 at once, so the quest is already
  // finished when it is accepted. That holds only as long as the acceptance action does not reset
  // the counter.
  player.piratesKilled = 10;
  MissionRecord& bounty = missionList.at("Destroy 10 Pirates");
  ASSERT_TRUE(bounty.startRequirements());
  bounty.missionStatus = kMissionActive;
  bounty.startEvents();
  EXPECT_TRUE(bounty.endRequirements());
}

TEST_F(MissionsTest, TheStorylineRunsFromTheTutorialToClaimPlanet) {
  int victories = 0;
  navigation().openVictory = [&victories] { ++victories; };
  // These values satisfy the end conditions up to Raise Reputation all at once. Kuma is used
  // because Upgrade Navigation cannot be finished in the systems close to Sol, and trader trust of
  // 301 is just over the limit of 300.
  player.jumps = 1;
  player.upgradeNavigation = 1;
  player.upgradeScanning = 1;
  player.questsCompleted = 4;
  player.traderTrust = 301;
  player.location = "Kuma";
  std::string current = "Complete Tutorial";
  const std::vector<std::string> chain = {"Upgrade Navigation", "Upgrade Sensors", "Complete 4 Quests",
                                          "Raise Reputation",   "Buy A Planet",    "Claim Planet"};
  // Each pass finishes the current mission and expects its reward to activate the next one. Claim
  // Planet is only ever the next mission here, and its reward is run after the loop because
  // nothing follows it.
  for (const std::string& next : chain) {
    SCOPED_TRACE(current);
    if (current == "Buy A Planet") {
      player.location = "Sol";
      // Replaces the credits earned so far with the exact price, which is why the balance is 0
      // after the loop.
      player.credits = 400000;
    }
    MissionRecord& mission = missionList.at(current);
    ASSERT_EQ(mission.missionStatus, kMissionActive);
    ASSERT_TRUE(mission.endRequirements());
    mission.setRewards();
    // A reward activates the next mission but leaves its own status alone, so whoever runs it has
    // to mark the mission completed.
    mission.missionStatus = kMissionCompleted;
    EXPECT_EQ(missionList.at(next).missionStatus, kMissionActive);
    current = next;
  }
  EXPECT_EQ(player.credits, 0);
  player.location = "Sadr";
  ASSERT_TRUE(missionList.at("Claim Planet").endRequirements());
  missionList.at("Claim Planet").setRewards();
  EXPECT_EQ(victories, 1);
}

// ---- Texts. ----

// The amount a reward adds, found by running it on a fresh game whose hold has enough of every good.
int creditsAddedBy(const std::string& mission) {
  // Resets the whole game, so anything the caller arranged is lost and references into the mission
  // table from before the call must not be used again. The player and the hold are left as the
  // reward made them, with about 100 units of each good.
  freshGame();
  // An empty function keeps the Claim Planet reward off its error path.
  navigation().openVictory = [] {};
  player.credits = 1'000'000;
  for (auto& [good, record] : cargoTypes) record.quantity = 100;
  missionList.at(mission).setRewards();
  // The starting balance is large enough for Buy A Planet to be paid, so the result can be
  // negative: that mission gives -400000, and Claim Planet gives 0.
  return player.credits - 1'000'000;
}

TEST_F(MissionsTest, EveryRewardThatAddsCreditsEndsItsTextWithTheAmount) {
  std::vector<std::string> names;
  // The names are copied first because creditsAddedBy rebuilds the mission table, which must not
  // happen while a loop is walking over it.
  for (const auto& [name, mission] : missionList) names.push_back(name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const int added = creditsAddedBy(name);
    // Taken after creditsAddedBy, since that call replaces the records.
    const std::string& text = missionList.at(name).completedDescription;
    const std::string line = "\n\nReward: " + std::to_string(added) + " credits";
    if (added > 0) {
      // Must stop the test when the text is too short: the unsigned subtraction below would wrap
      // round and substr would throw.
      ASSERT_GE(text.size(), line.size());
      EXPECT_EQ(text.substr(text.size() - line.size()), line);
      // The first match has to be the one in the closing line, and the 2 skips its two line
      // breaks. With a reward of 1000 the line has 22 characters, so in a text of 200 it starts at
      // 178 and the word at 180.
      EXPECT_EQ(text.find("Reward:"), text.size() - line.size() + 2);  // only once
    } else {
      EXPECT_EQ(text.find("Reward:"), std::string::npos);
    }
    if (name != "Claim Planet") {
      // There must be some text besides the reward line. Claim Planet is left out because its
      // closing text is empty.
      EXPECT_GT(text.size(), line.size());
    }
  }
}

TEST_F(MissionsTest, DescriptionsStateTheTaskInOneToThreeSentences) {
  for (const auto& [name, mission] : missionList) {
    SCOPED_TRACE(name);
    EXPECT_GE(testing::sentences(mission.description), 1u);
    EXPECT_LE(testing::sentences(mission.description), 3u);
  }
}

// A quest's description names its payment, and a quest that loads goods the cargo slots they take.
TEST_F(MissionsTest, QuestDescriptionsNameThePaymentAndTheSlotsTaken) {
  std::vector<std::string> quests;
  for (const auto& [name, mission] : missionList)
    if (mission.missionType == kMissionTypeQuest) quests.push_back(name);
  // Guards against a filter that finds too few quests and lets the loop pass without checking
  // them. Adding a quest means raising this number.
  ASSERT_EQ(quests.size(), 16u);
  for (const std::string& name : quests) {
    SCOPED_TRACE(name);
    const int payment = creditsAddedBy(name);
    // Needed a second time because creditsAddedBy leaves the hold full of goods. Starting again
    // makes the total below count what the acceptance action loaded. For the Nekkar quest that is
    // 10, so its text must contain "10 cargo slots", and its payment of 20000 must appear as
    // "20000 credits".
    freshGame();
    missionList.at(name).startEvents();
    const int slots = cargoGetTotal();
    const std::string& text = missionList.at(name).description;
    EXPECT_NE(text.find(std::to_string(payment) + " credits"), std::string::npos);
    // Spice, gun and pirate quests load nothing when accepted, so there is no slot count for their
    // text to state.
    if (slots > 0) {
      EXPECT_NE(text.find(std::to_string(slots) + " cargo slots"), std::string::npos);
    }
  }
}

struct RequiredWords {
  std::string mission;
  // Points to the text to search, so one table can cover both the description and the closing text
  // of a mission.
  std::string MissionRecord::*text;
  std::vector<std::string> words;
};

TEST_F(MissionsTest, StorylineTextsCarryTheirAdvice) {
  const std::vector<RequiredWords> cases = {
      {"Complete Tutorial", &MissionRecord::completedDescription, {"Old Trader", "inner systems", "navigation"}},
      {"Upgrade Navigation", &MissionRecord::description, {"inner systems", "navigation"}},
      {"Upgrade Navigation", &MissionRecord::completedDescription, {"scanning"}},
      {"Upgrade Sensors", &MissionRecord::completedDescription, {"quests"}},
      {"Complete 4 Quests",
       &MissionRecord::completedDescription,
       {"pirates", "traders", "police", "Admired", "Feared"}},
      {"Raise Reputation", &MissionRecord::description, {"Admired", "Feared"}},
      {"Raise Reputation", &MissionRecord::completedDescription, {"planet", "upgrades", "sold"}},
      {"Buy A Planet", &MissionRecord::completedDescription, {"Sadr", "ends the game"}},
      {"Claim Planet", &MissionRecord::description, {"Sadr"}},
      {kResearch, &MissionRecord::completedDescription, {"Draconis"}},
  };
  for (const RequiredWords& c : cases) {
    const std::string& text = missionList.at(c.mission).*c.text;
    // Plain search with case respected: "Admired" does not match "admired", and rewording a text
    // must keep these words as they are spelled here.
    for (const std::string& word : c.words) EXPECT_NE(text.find(word), std::string::npos) << c.mission << ": " << word;
  }
}

TEST_F(MissionsTest, TextsUseTypographicApostrophes) {
  for (const auto& [name, mission] : missionList) {
    // Only the description and the closing text are checked for the straight apostrophe, not the
    // short description.
    EXPECT_EQ(mission.description.find('\''), std::string::npos) << name;
    EXPECT_EQ(mission.completedDescription.find('\''), std::string::npos) << name;
  }
}

// ---- Save helpers. ----

TEST_F(MissionsTest, SavedStatusesHoldEveryMissionUnderItsName) {
  const nlohmann::json saved = missionGetSavedStatuses();
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved.size(), kMissionCatalogue.size());
  for (const CatalogueFacts& facts : kMissionCatalogue)
    EXPECT_EQ(saved.at(facts.name), (nlohmann::json{{"mStatus", facts.status}})) << facts.name;
}

TEST_F(MissionsTest, StatusesSurviveASaveAndALoad) {
  missionList.at("Complete Tutorial").missionStatus = kMissionCompleted;
  missionList.at("Upgrade Navigation").missionStatus = kMissionActive;
  missionList.at(kResearch).missionStatus = kMissionCompleted;
  missionList.at("Destroy 10 Pirates").missionStatus = kMissionActive;
  const nlohmann::json saved = missionGetSavedStatuses();
  // Going through text makes the test cover what a file could hold, and not just a copy of the
  // JSON value in memory.
  const std::string file = saved.dump();

  populateMissions();
  // Loading has two steps: reading checks the JSON and throws if it is damaged, and applying
  // writes the statuses into the table. The table was rebuilt just before, so the match below can
  // come only from the applied values.
  missionApplySavedStatuses(missionReadSavedStatuses(nlohmann::json::parse(file)));
  EXPECT_EQ(missionGetSavedStatuses(), saved);
  EXPECT_EQ(missionList.at("Upgrade Navigation").shortDescription, "Upgrade Navigation");  // texts built in
}

TEST_F(MissionsTest, AMissionMissingFromTheSaveKeepsItsInitialStatus) {
  const auto saved = nlohmann::json::parse(R"({"Upgrade Navigation": {"mStatus": "active"},
                                               "Deliver Spice To Keid": {"mStatus": "completed"}})");
  missionApplySavedStatuses(missionReadSavedStatuses(saved));
  // The tutorial stays active next to the loaded active mission. Applying a save does not switch
  // off missions that the save leaves out.
  EXPECT_EQ(missionList.at("Complete Tutorial").missionStatus, kMissionActive);
  EXPECT_EQ(missionList.at("Upgrade Sensors").missionStatus, kMissionInactive);
  EXPECT_EQ(missionList.at("Upgrade Navigation").missionStatus, kMissionActive);
  EXPECT_EQ(missionList.at("Deliver Spice To Keid").missionStatus, kMissionCompleted);
}

TEST_F(MissionsTest, NamesNotInTheTableAreIgnored) {
  const nlohmann::json before = missionGetSavedStatuses();
  // The second name differs from a real mission only in its capitals, so it shows that names are
  // matched exactly.
  const auto saved = nlohmann::json::parse(R"({"Retired Mission": {"mStatus": "completed"},
                                               "complete tutorial": {"mStatus": "completed"}})");
  missionApplySavedStatuses(missionReadSavedStatuses(saved));
  EXPECT_EQ(missionList.size(), kMissionCatalogue.size());
  EXPECT_FALSE(missionList.contains("Retired Mission"));
  EXPECT_EQ(missionGetSavedStatuses(), before);
}

TEST_F(MissionsTest, OtherMembersBesideTheStatusAreIgnored) {
  const auto saved = nlohmann::json::parse(R"({"Upgrade Navigation": {"mStatus": "active", "note": 3}})");
  missionApplySavedStatuses(missionReadSavedStatuses(saved));
  EXPECT_EQ(missionList.at("Upgrade Navigation").missionStatus, kMissionActive);
}

TEST_F(MissionsTest, ADamagedSaveIsRejectedBeforeAnythingChanges) {
  // Each text is valid JSON, so parsing succeeds and the refusal has to come from the reader. The
  // rows cover a wrong outer type, a member that is not an object, a missing mStatus, a status
  // that is not a string, and words outside the three statuses, including one that differs only in
  // its capital letter.
  const std::vector<std::string> damaged = {
      R"([])",
      R"("statuses")",
      R"({"Complete Tutorial": "completed"})",
      R"({"Complete Tutorial": {}})",
      R"({"Complete Tutorial": {"status": "completed"}})",
      R"({"Complete Tutorial": {"mStatus": 2}})",
      R"({"Complete Tutorial": {"mStatus": null}})",
      R"({"Complete Tutorial": {"mStatus": "failed"}})",
      R"({"Complete Tutorial": {"mStatus": "Completed"}})",
      R"({"Complete Tutorial": {"mStatus": ""}})",
      // a good member first, so a reader that applied as it went would have changed something
      R"({"Upgrade Navigation": {"mStatus": "active"}, "Complete Tutorial": {"mStatus": true}})",
      // names the table does not know are ignored, but a damaged member still marks a damaged file
      R"({"Upgrade Navigation": {"mStatus": "active"}, "Retired Mission": {"mStatus": 7}})",
  };
  const nlohmann::json before = missionGetSavedStatuses();
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    const auto j = nlohmann::json::parse(text);
    EXPECT_THROW(missionReadSavedStatuses(j), SaveFormatError);
    SavedMissionStatuses target;
    // Gives the target one entry beforehand, so a conversion that cleared it or added to it before
    // failing would change the size checked below.
    target["Complete Tutorial"] = {kMissionActive};
    EXPECT_ANY_THROW(j.get_to(target));
    EXPECT_EQ(target.size(), 1u);  // a failed read leaves its target alone
    EXPECT_EQ(missionGetSavedStatuses(), before);
  }
}

TEST(MissionStatusTest, OnlyTheThreeStatusesAreValid) {
  // The words must match exactly, so a capital letter or a trailing space makes them invalid. The
  // quotes in the failure message make such a space visible.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"inactive", true}, {"active", true},   {"completed", true}, {"", false},
      {"Active", false},  {"active ", false}, {"failed", false},   {"done", false},
  };
  for (const auto& [status, valid] : cases) EXPECT_EQ(missionIsValidStatus(status), valid) << '"' << status << '"';
}

}  // namespace
}  // namespace quorvane
