// The loader accepts exactly the states a game can reach: a save that breaks one of the game's
// invariants is damaged, like a malformed file, and every state the rules can produce loads back.
#include <gtest/gtest.h>

#include <climits>

#include "flow/dataManager.h"
#include "market/popup_sell.h"
#include "platform/console.h"
#include "state/amounts.h"
#include "state/strictjson.h"
#include "tests/support/saved_game.h"
#include "tests/support/tempdir.h"

namespace quorvane::testing {
namespace {

using nlohmann::json;

// Tests the save loader from both sides, in a temporary data folder. One table damages a written
// save with a single edit and expects the load to refuse it; the other puts the live game into an
// edge state and expects it back unchanged after a save and a load. The game lives in globals
// (player, settings, cargoTypes, systemList), so each table case starts from freshGame. Before a
// load, freshGame runs again with another argument, and whole GameState snapshots are compared, so
// a match has to come from the loader and not from leftovers in memory.
class SaveInvariantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setDataDirectory(dir.path());
    freshGame(21);
  }

  // GoogleTest builds a new fixture for each test, so tests share no folder, but the cases looped
  // over inside one test do.
  TempDir dir;
};

TEST_F(SaveInvariantsTest, ASaveNoGameCanReachIsDamaged) {
  struct Case {
    // Also the name that the load error and the console line must give.
    std::string file;
    std::string what;
    std::function<void(json&)> edit;
  };
  // One byte past the bound, which tests the limit itself where the 100,000-byte texts only show
  // that huge ones are refused. A lambda in the table captures it by reference, so it must be
  // declared before the table and outlive it.
  const std::string longText(kMaxSavedTextBytes + 1, 'a');
  // Several edits sit one step past a value that the reverse test loads: shields 201 against 200,
  // hull -25 against -24, tracker -2 against -1. Move a limit and both tables have to change
  // together.
  const std::vector<Case> cases = {
      {"player.json", "negative credits", [](json& j) { j["credits"] = -500; }},
      {"player.json", "credits over the ceiling", [](json& j) { j["credits"] = kCreditsCeiling + 1; }},
      {"player.json", "shields below 0", [](json& j) { j["shields"] = -1; }},
      {"player.json", "shields above every maximum", [](json& j) { j["shields"] = 201; }},
      {"player.json", "hull above full", [](json& j) { j["hull"] = 101; }},
      {"player.json", "hull beyond any hit", [](json& j) { j["hull"] = -25; }},
      {"player.json", "a changed travel range", [](json& j) { j["travelRange"] = 400; }},
      {"player.json", "a changed stored hold", [](json& j) { j["cargoSpace"] = -3; }},
      {"player.json", "negative jumps", [](json& j) { j["jumps"] = -1; }},
      {"player.json", "kills at the int limit", [](json& j) { j["piratesKilled"] = INT_MAX; }},
      {"player.json", "standing at the int limit", [](json& j) { j["policeTrust"] = INT_MIN; }},
      {"player.json", "a location of 10,000 line breaks", [](json& j) { j["location"] = std::string(10000, '\n'); }},
      {"settings.json", "tracker below -1", [](json& j) { j["ignoreTracker"] = -2; }},
      {"cargoTypes.json", "water over the hold", [](json& j) { j["Water"]["quantity"] = 1000; }},
      {"cargoTypes.json", "21 units in a 20-unit hold",
       [](json& j) {
         // Neither 11 nor 10 exceeds 20 alone, so only a check on the sum, 21, can refuse this.
         j["Water"]["quantity"] = 11;
         j["Spice"]["quantity"] = 10;
       }},
      {"cargoTypes.json", "quest goods beyond the largest hold",
       [](json& j) { j["Fabrication Kit"]["quantity"] = 61; }},
      {"cargoTypes.json", "a good outside the catalogue", [](json& j) { j["Unobtainium"] = j["Water"]; }},
      {"cargoTypes.json", "a trade good made a quest good", [](json& j) { j["Water"]["Quest"] = true; }},
      {"cargoTypes.json", "a negative average", [](json& j) { j["Water"]["averagePaid"] = -1; }},
      {"cargoTypes.json", "a price near the int limit", [](json& j) { j["Spice"]["price"] = INT_MAX; }},
      {"cargoTypes.json", "a 100 KB description", [](json& j) { j["Water"]["desc"] = std::string(100000, 'x'); }},
      {"cargoTypes.json", "a description just over the bound", [&](json& j) { j["Water"]["desc"] = longText; }},
      {"cargoTypes.json", "a control character", [](json& j) { j["Water"]["desc"] = "Clean\x07water"; }},
      {"cargoTypes.json", "a C1 control character", [](json& j) { j["Water"]["desc"] = "Clean\xC2\x85water"; }},
      {"systemList.json", "stock at the int limit",
       [](json& j) { j["Sol"]["cargoList"]["Water"]["inStock"] = INT_MAX; }},
      {"systemList.json", "an unknown availability",
       [](json& j) { j["Sol"]["cargoList"]["Water"]["availability"] = "Abundant"; }},
      {"systemList.json", "a quest good on a market",
       [](json& j) { j["Sol"]["cargoList"]["Fabrication Kit"] = j["Sol"]["cargoList"]["Water"]; }},
      {"systemList.json", "a market without water", [](json& j) { j["Sol"]["cargoList"].erase("Water"); }},
      {"systemList.json", "an unknown population", [](json& j) { j["Sol"]["pirates"] = "Hordes"; }},
      {"systemList.json", "an unknown colour", [](json& j) { j["Sol"]["color"] = "purple"; }},
      {"systemList.json", "an unknown event",
       [](json& j) {
         // Only the name is at fault here: the reverse test loads "Need Water" and "Have Spice".
         j["Sol"]["eventList"]["Need Spice"] = {{"duration", 3}};
       }},
      {"systemList.json", "an event of duration 0",
       [](json& j) {
         // The reverse test loads a duration of 1, which puts the lower edge between 0 and 1.
         j["Sol"]["eventList"]["Need Water"] = {{"duration", 0}};
       }},
      {"systemList.json", "a negative duration",
       [](json& j) {
         j["Sol"]["eventList"]["Need Water"] = {{"duration", -4}};
       }},
      {"systemList.json", "three events",
       [](json& j) {
         // Assigning replaces the whole list, so the count is three whatever events the fresh game
         // had. Two events on one system load in the reverse test.
         j["Sol"]["eventList"] = {
             {"Need Water", {{"duration", 3}}}, {"Have Spice", {{"duration", 3}}}, {"Need War", {{"duration", 3}}}};
       }},
      {"systemList.json", "a system outside the catalogue", [](json& j) { j["Nowhere"] = j["Sol"]; }},
      {"systemList.json", "a catalogue system missing", [](json& j) { j.erase("Rakis"); }},
      {"systemList.json", "a position off the map", [](json& j) { j["Sol"]["galPosX"] = 1e300; }},
      {"systemList.json", "a 100 KB description", [](json& j) { j["Sol"]["Description"] = std::string(100000, 'x'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.what);
    // The previous case left a damaged file and another live game behind, so each case builds and
    // saves a whole game again.
    freshGame(21);
    saveData();
    editSaveFile(c.file, c.edit);
    // Taken after the edit and compared at the end, so a loader that repaired, rewrote or removed
    // the file would be caught.
    const std::string damaged = saveFileText(c.file);
    // Replaces the game the save was made from. Without this, values half loaded from a refused
    // save could equal those already in memory and go unnoticed.
    freshGame(4);
    const GameState before = GameState::current();
    // Capturing starts only now, so the single line expected below is the load's own.
    platform::ConsoleCapture console;
    EXPECT_FALSE(loadData());
    EXPECT_EQ(GameState::current(), before);
    // The next check dereferences the error, so its absence has to end the test here.
    ASSERT_TRUE(lastLoadError());
    EXPECT_EQ(lastLoadError()->file, c.file) << lastLoadError()->reason;
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find(c.file), std::string::npos);
    EXPECT_EQ(saveFileText(c.file), damaged) << "a damaged file stays on disk";
  }
}

// The states at the edges of the rules: each is one a real game can be saved in.
TEST_F(SaveInvariantsTest, EveryStateTheRulesReachLoadsBack) {
  struct Case {
    const char* what;
    std::function<void()> reach;
  };
  const std::vector<Case> cases = {
      {"an insured loss with quest goods over the smallest hold",
       [] {
         // The load has to allow 50 + 10 = 60 units with no cargo upgrade, so these goods cannot
         // be held to the limit that refuses 21 units of Water and Spice.
         player.upgradeCargo = 0;
         player.upgradeInsurance = 0;
         cargoTypes.at("Fabrication Kit").quantity = 50;
         cargoTypes.at("Designer Clothing").quantity = 10;
         player.shields = 0;
         // Gives -24, the last value before the -25 that the first table expects to be refused.
         player.hull = 1 - 25;  // the hardest police hit on a hull of 1
       }},
      {"a hold filled to the largest size",
       [] {
         // 35 + 25 = 60 units fill this hold exactly; the first table refuses 61 units of quest
         // goods.
         player.upgradeCargo = 5;
         cargoTypes.at("Water").quantity = 35;
         cargoTypes.at("Fabrication Kit").quantity = 25;
       }},
      {"shields above the maximum after a shield upgrade was sold",
       [] {
         player.upgradeShields = 3;
         // The loader must measure shields against the greatest maximum of all upgrades, not the
         // one that upgrade 3 gives.
         player.shields = 200;
       }},
      {"no credits, the auto-ignore question asked",
       [] {
         player.credits = 0;
         settings.ignoreTracker = -1;
       }},
      {"credits and a stock at their ceilings",
       [] {
         // Both ceilings are inclusive: the first table refuses credits only from one above.
         player.credits = kCreditsCeiling;
         systemList.at("Sol").cargoList.at("Water").inStock = kStockCeiling;
       }},
      {"an average paid kept after everything was sold", [] { cargoTypes.at("Spice").averagePaid = 2100; }},
      {"events at 1 and at \"always\", and a system without events",
       [] {
         // Cleared first, so that the list holds just the two events added below, whatever the
         // fresh game came with.
         systemList.at("Sol").eventList.clear();
         systemList.at("Sol").eventList["Need Water"].duration = 1;
         systemList.at("Sol").eventList["Have Spice"].duration = kAlwaysDuration;
         systemList.at("Cas").eventList.clear();
       }},
      {"a stock that is not traded", [] { systemList.at("Sol").cargoList.at("Drones").inStock = 17; }},
      {"standings far below 0",
       [] {
         // Negative standing is ordinary play, however low; the first table refuses only the int
         // limit.
         player.policeTrust = -5000;
         player.pirateTrust = -300;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshGame(21);
    c.reach();
    // Must be taken before saveData and the second freshGame, which discards the state just
    // reached.
    const GameState reached = GameState::current();
    saveData();
    freshGame(4);
    // The error is optional and is read only when set, so that building the failure message cannot
    // itself fail.
    EXPECT_TRUE(loadData()) << (lastLoadError() ? lastLoadError()->file + ": " + lastLoadError()->reason : "");
    EXPECT_EQ(GameState::current(), reached);
  }
}

// The first fault the save fuzzer found: one unit of water sold into a stock at the int limit
// wrapped it negative, and the save the system screen then wrote could not be loaded. Now such a
// stock is refused at load, and a sale at the ceilings leaves a game that loads back.
TEST_F(SaveInvariantsTest, ASaleAtTheCeilingsLeavesAGameThatLoadsBack) {
  // Refers to the live entry, so the writes below change the game. It is not used after freshGame
  // and loadData, which may replace the entry.
  MarketEntry& water = systemList.at("Sol").cargoList.at("Water");
  water.availability = "Neutral";
  // Leaves room for one unit while 20 are sold, so an unclamped stock would end 19 over the
  // ceiling.
  water.inStock = kStockCeiling - 1;
  cargoTypes.at("Water").quantity = 20;
  // Leaves room for 100 credits. The exact ceiling is expected afterwards, so the 20 units must
  // bring at least 100, an average of 5 each; a lower price would break the check without any
  // fault in the clamping.
  player.credits = kCreditsCeiling - 100;
  sellCargo("Sol", "Water", 20);
  EXPECT_EQ(water.inStock, kStockCeiling);
  EXPECT_EQ(player.credits, kCreditsCeiling);
  const GameState sold = GameState::current();
  saveData();
  freshGame(4);
  ASSERT_TRUE(loadData());
  EXPECT_EQ(GameState::current(), sold);
}

}  // namespace
}  // namespace quorvane::testing
