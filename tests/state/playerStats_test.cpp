/*
 * Checks the statistics derived from upgrade levels, the random rolls, the start values and the
 * JSON form of the player record. The statistic queries take their levels from the shared global
 * player, so a test writes a level there first and then calls the query. The fixture resets that
 * record before and after each test, and also drops forced draws and the test clock. The JSON
 * tests build on the same fixture but mostly work on local records, comparing whole records to
 * show that nothing was lost or half read.
 */
#include "state/playerStats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <limits>
#include <set>

#include "platform/random.h"

namespace quorvane {
namespace {

// Shared state outlives a test, so the fixture cleans up on both sides: SetUp gives start values
// to a test whatever ran before, and TearDown leaves none of its changes to tests outside this
// fixture.
class PlayerStatsTest : public ::testing::Test {
 protected:
  void SetUp() override { initPlayer(); }
  void TearDown() override {
    platform::randomClearForced();
    // The clocks installed below are lambdas holding references to locals of the test body, which
    // are gone by now, so they must be replaced before anything asks for the time again.
    platform::setClockForTest({});
    initPlayer();
  }
};

// One row of the level table: which upgrade line to set, which statistic to ask, and the answer
// expected at each level from 0 to 5, used as the index into byLevel.
struct StatCase {
  const char* name;
  int PlayerRecord::*line;
  // A std::function takes both the plain query functions and the lambdas that fix an argument,
  // such as playerGetCargoMaxSteal(10).
  std::function<int()> query;
  std::array<int, 6> byLevel;
};

TEST_F(PlayerStatsTest, EveryStatisticAtEveryLevel) {
  // clang-format off
  const std::vector<StatCase> cases = {
      {"ShieldsMax", &PlayerRecord::upgradeShields, playerGetShieldsMax, {100, 125, 125, 125, 200, 200}},
      {"ShieldsRegenRate", &PlayerRecord::upgradeShields, playerGetShieldsRegenRate, {2, 2, 5, 5, 5, 15}},
      {"ShieldsDamageReduction", &PlayerRecord::upgradeShields, playerGetShieldsDamageReduction, {0, 0, 0, 5, 5, 5}},
      {"WeaponsBoost(shields)", &PlayerRecord::upgradeWeapons, [] { return playerGetWeaponsBoost(true); }, {0, 5, 5, 10, 10, 15}},
      {"WeaponsBoost(hull)", &PlayerRecord::upgradeWeapons, [] { return playerGetWeaponsBoost(false); }, {0, 5, 5, 5, 5, 15}},
      {"NavigationRange", &PlayerRecord::upgradeNavigation, playerGetNavigationRange, {0, 2, 2, 2, 2, 4}},
      {"NavigationDodgeRate", &PlayerRecord::upgradeNavigation, playerGetNavigationDodgeRate, {0, 0, 3, 3, 3, 3}},
      {"NavigationEnemyFleeRate", &PlayerRecord::upgradeNavigation, playerGetNavigationEnemyFleeRate, {2, 2, 2, 2, 3, 3}},
      {"NavigationPlayerFleeRate", &PlayerRecord::upgradeNavigation, playerGetNavigationPlayerFleeRate, {3, 3, 3, 2, 2, 2}},
      {"CargoSize", &PlayerRecord::upgradeCargo, playerGetCargoSize, {20, 30, 30, 40, 40, 60}},
      {"CargoMaxSteal(10)", &PlayerRecord::upgradeCargo, [] { return playerGetCargoMaxSteal(10); }, {10, 10, 5, 5, 5, 5}},
      {"CargoMaxIllegal", &PlayerRecord::upgradeCargo, playerGetCargoMaxIllegal, {0, 0, 0, 0, 15, 15}},
      {"TotalUpgradeValue(one line)", &PlayerRecord::upgradeScanning, playerGetTotalUpgradeValue, {0, 8000, 28000, 68000, 128000, 248000}},
  };
  // clang-format on
  for (const auto& c : cases) {
    for (int level = 0; level <= 5; ++level) {
      // Puts the other lines back to their start level, so that only the line under test can move
      // the result. The total value relies on this: with scanning at 3 and the rest at 0 it must
      // be 68000 exactly.
      initPlayer();
      player.*c.line = level;
      EXPECT_EQ(c.query(), c.byLevel[level]) << c.name << " at level " << level;
    }
  }
}

// Guards against a query reading a neighbouring line: the others go to 5 while the line asked
// about stays at 0, then the other way round.
TEST_F(PlayerStatsTest, EachStatisticReadsOnlyItsOwnLine) {
  player.upgradeWeapons = 5;
  player.upgradeNavigation = 5;
  player.upgradeCargo = 5;
  player.upgradeScanning = 5;
  // Shields are still at level 0 here; reading one of the lines set to 5 would give 200 and 15
  // instead of 100 and 2.
  EXPECT_EQ(playerGetShieldsMax(), 100);
  EXPECT_EQ(playerGetShieldsRegenRate(), 2);
  // Without this reset cargo, navigation and weapons would still be at 5 from the first half, and
  // the checks below would see 60, 4 and 15.
  initPlayer();
  player.upgradeShields = 5;
  EXPECT_EQ(playerGetCargoSize(), 20);
  EXPECT_EQ(playerGetNavigationRange(), 0);
  EXPECT_EQ(playerGetWeaponsBoost(true), 0);
}

TEST_F(PlayerStatsTest, FreshRecordHasTheStartValues) {
  // Changes a few fields first so that initPlayer has something to undo; the comparison with
  // PlayerRecord{} then covers the whole record, and the single values after it pin the defaults
  // themselves.
  player.credits = 1;
  player.location = "Vega";
  player.upgradeCargo = 4;
  player.tutorialIntro = true;
  initPlayer();
  EXPECT_EQ(player, PlayerRecord{});
  EXPECT_EQ(player.location, "Sol");
  EXPECT_EQ(player.credits, 4000);
  EXPECT_EQ(player.traderTrust, 50);
  EXPECT_EQ(player.travelRange, 4);
  EXPECT_EQ(player.upgradeInsurance, 1);
  EXPECT_EQ(playerGetCargoSize(), 20);
  EXPECT_EQ(playerGetShieldsMax(), 100);
  EXPECT_EQ(playerGetNavigationRange(), 0);
  EXPECT_FALSE(player.tutorialIntro);
}

// Levels 0 and 1 take all that was picked, from level 2 on half of it, rounded up: 3 gives 1.5 and
// so 2, 7 gives 3.5 and so 4. The largest int must give 1073741824, which rules out adding 1 in
// int before halving, since that would overflow.
TEST_F(PlayerStatsTest, CargoMaxStealRoundsHalfUpFromLevelTwo) {
  struct Case {
    int level, picked, taken;
  };
  for (auto c : std::vector<Case>{{2, 1, 1},
                                  {2, 3, 2},
                                  {2, 10, 5},
                                  {5, 7, 4},
                                  {3, 0, 0},
                                  {0, 1, 1},
                                  {0, 3, 3},
                                  {1, 10, 10},
                                  {2, std::numeric_limits<int>::max(), 1073741824},
                                  {0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}}) {
    player.upgradeCargo = c.level;
    EXPECT_EQ(playerGetCargoMaxSteal(c.picked), c.taken) << c.level << "/" << c.picked;
  }
}

TEST_F(PlayerStatsTest, TotalUpgradeValueSumsTheFiveLinesAndIgnoresInsurance) {
  player.upgradeShields = 2;
  player.upgradeCargo = 5;
  for (int insurance = 0; insurance <= 2; ++insurance) {
    player.upgradeInsurance = insurance;
    // Shields at 2 are worth 28000 and cargo at 5 is worth 248000, together 276000, whatever the
    // insurance level.
    EXPECT_EQ(playerGetTotalUpgradeValue(), 276000);
  }
  player.upgradeShields = player.upgradeWeapons = player.upgradeNavigation = player.upgradeCargo =
      player.upgradeScanning = 5;
  // Five lines at the top level, 5 times 248000.
  EXPECT_EQ(playerGetTotalUpgradeValue(), 1240000);
}

// A level past either end is held to the table instead of indexing outside it: 9 reads as 5 and
// gives 60, -3 reads as 0 and gives 20.
TEST_F(PlayerStatsTest, LevelsOutsideTheTableCountAsTheNearestLevel) {
  player.upgradeCargo = 9;
  EXPECT_EQ(playerGetCargoSize(), 60);
  player.upgradeCargo = -3;
  EXPECT_EQ(playerGetCargoSize(), 20);
}

// The values each random statistic can give, by level, over many seconds of the clock.
TEST_F(PlayerStatsTest, RandomStatisticsCoverTheirRangesByLevel) {
  struct Case {
    int PlayerRecord::*line;
    std::function<int()> query;
    // The exact set of values per level. Comparing sets checks both ways: no value outside the
    // range turns up, and no value inside it is missing.
    std::array<std::set<int>, 6> byLevel;
  };
  const std::vector<Case> cases = {
      {&PlayerRecord::upgradeWeapons,
       playerGetWeaponsHitRate,
       {{{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {2}, {2}}}},
      {&PlayerRecord::upgradeScanning, playerGetScanningFindDebris, {{{1, 2}, {1, 2}, {1}, {1}, {1}, {1}}}},
  };
  std::int64_t now = 1700000000;
  // The lambda holds now by reference, so the ++now in the loop below moves the clock on by one
  // second per roll.
  platform::setClockForTest([&] { return now; });
  // With a fixed seed and a clock driven by the test, the rolls are the same on every run, so the
  // coverage check can't fail by chance now and then.
  platform::randomSeed(5);
  for (const auto& c : cases) {
    for (int level = 0; level <= 5; ++level) {
      initPlayer();
      player.*c.line = level;
      std::set<int> seen;
      // 400 rolls are plenty to meet each of at most six values.
      for (int i = 0; i < 400; ++i, ++now) seen.insert(c.query());
      EXPECT_EQ(seen, c.byLevel[level]) << "level " << level;
    }
  }
}

// The hit roll re-seeds the shared generator from the current second mixed with its own state:
// the same state and second give the same draws, another second other draws, and two rolls
// within one second never replay the same sequence.
TEST_F(PlayerStatsTest, HitRateReseedsFromTheClockWithoutRepeatingWithinASecond) {
  std::int64_t second = 1712345678;
  platform::setClockForTest([&] { return second; });
  // Rolls once and then takes four numbers from the shared generator, which show the state the
  // roll left behind. The range of a million makes four equal numbers from different states very
  // unlikely.
  auto drawsAfterRoll = [] {
    playerGetWeaponsHitRate();
    std::array<int, 4> draws{};
    for (int& d : draws) d = platform::randomInt(1, 1000000);
    return draws;
  };
  // Levels 4 and 5 belong here too: their result is fixed, yet the roll must still re-seed the
  // generator.
  for (int level = 0; level <= 5; ++level) {
    player.upgradeWeapons = level;
    platform::randomSeed(1);
    const auto first = drawsAfterRoll();
    // Starts from the state the first call left, not from seed 1, so the clock alone can't bring
    // the same numbers back.
    const auto secondInTheSameSecond = drawsAfterRoll();
    EXPECT_NE(first, secondInTheSameSecond) << "level " << level;

    platform::randomSeed(1);
    EXPECT_EQ(drawsAfterRoll(), first) << "level " << level;

    platform::randomSeed(1);
    ++second;
    EXPECT_NE(drawsAfterRoll(), first) << "the clock takes part, level " << level;
    // Goes back to the starting second, so each level is compared under the same clock.
    --second;
  }
}

TEST_F(PlayerStatsTest, HitRateAtLevelFourAndFiveNeverMissesAndDrawsNothing) {
  for (int level : {4, 5}) {
    player.upgradeWeapons = level;
    // Queues a 1, the miss. If the roll drew, it would return 1 and empty the queue; a result of 2
    // with one number left shows that it did not draw.
    platform::randomForceNext({1});
    EXPECT_EQ(playerGetWeaponsHitRate(), 2);
    EXPECT_EQ(platform::randomForcedRemaining(), 1u) << "level " << level;
    platform::randomClearForced();
  }
  player.upgradeWeapons = 0;
  platform::randomForceNext({1});
  EXPECT_EQ(playerGetWeaponsHitRate(), 1);  // a forced miss at level 0 comes through
  EXPECT_EQ(platform::randomForcedRemaining(), 0u);
}

// From scanning level 2 on the debris result is fixed at 1. The forced 2, which levels 0 and 1 can
// return, must stay in the queue.
TEST_F(PlayerStatsTest, DeterministicStatisticsDrawNothing) {
  player.upgradeScanning = 3;
  platform::randomForceNext({2});
  EXPECT_EQ(playerGetScanningFindDebris(), 1);
  EXPECT_EQ(platform::randomForcedRemaining(), 1u);
}

// "player.json": a full round trip, and a damaged file rejected without touching the target.
class PlayerJsonTest : public PlayerStatsTest {
 protected:
  // A valid record far from the start values. The five upgrade lines hold 5, 4, 3, 2 and 1, so
  // reading one line from another's key shows up in the round trip.
  static PlayerRecord sample() {
    PlayerRecord p;
    p.location = "Vega";
    p.credits = 123456;
    p.shields = 37;
    p.hull = 12;
    p.policeTrust = -40;
    p.upgradeShields = 5;
    p.upgradeWeapons = 4;
    p.upgradeNavigation = 3;
    p.upgradeCargo = 2;
    p.upgradeScanning = 1;
    p.upgradeInsurance = 2;
    p.bribes = 3;
    p.jumps = 77;
    p.piratesKilled = 9;
    p.questsCompleted = 4;
    p.tutorialIntro = true;
    p.tutorialEnterCombat = true;
    p.hasBeenInspected = true;
    return p;
  }
};

TEST_F(PlayerJsonTest, RoundTripKeepsEveryFieldUnderItsName) {
  nlohmann::json j = sample();
  // A field added to the record changes this count as well as the full list in the next test.
  EXPECT_EQ(j.size(), 29u);
  EXPECT_EQ(j.at("location"), "Vega");
  EXPECT_EQ(j.at("policeTrust"), -40);
  EXPECT_EQ(j.at("tutorialEnterPirateSystem"), false);
  // Goes through text, as a saved file would, so a value that only survives in memory does not
  // pass.
  PlayerRecord back = nlohmann::json::parse(j.dump()).get<PlayerRecord>();
  EXPECT_EQ(back, sample());
}

// Every field of a new game's record with its start value, written out in full so that a changed
// start value or a lost field shows.
TEST_F(PlayerJsonTest, AFreshRecordHoldsExactlyTheStartValues) {
  player = sample();
  initPlayer();
  const nlohmann::json want = {{"location", "Sol"},
                               {"credits", 4000},
                               {"shields", 100},
                               {"hull", 100},
                               {"cargoSpace", 20},
                               {"policeTrust", 0},
                               {"pirateTrust", 0},
                               {"traderTrust", 50},
                               {"travelRange", 4},
                               {"upgradeShields", 0},
                               {"upgradeWeapons", 0},
                               {"upgradeNavigation", 0},
                               {"upgradeCargo", 0},
                               {"upgradeScanning", 0},
                               {"upgradeInsurance", 1},
                               {"bribes", 0},
                               {"jumps", 0},
                               {"policeKilled", 0},
                               {"piratesKilled", 0},
                               {"tradersKilled", 0},
                               {"questsCompleted", 0},
                               {"tutorialIntro", false},
                               {"tutorialEnterMarket", false},
                               {"tutorialEnterTech", false},
                               {"tutorialEnterShip", false},
                               {"tutorialEnterTravel", false},
                               {"tutorialEnterCombat", false},
                               {"tutorialEnterPirateSystem", false},
                               {"hasBeenInspected", false}};
  // Compares whole objects, so an extra key fails just as a missing one does; the order of the
  // keys does not matter.
  EXPECT_EQ(nlohmann::json(player), want);
}

TEST_F(PlayerJsonTest, AcceptsWholeNumbersWrittenAsFractions) {
  nlohmann::json j = sample();
  // The JSON library keeps 4000.0 as a floating-point value, a different type from 4000. It is
  // accepted since nothing is lost, while 2.5 is refused in the next test.
  j["credits"] = 4000.0;
  EXPECT_EQ(j.get<PlayerRecord>().credits, 4000);
}

TEST_F(PlayerJsonTest, DamagedRecordsThrowAndLeaveTheTargetAlone) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
  };
  const std::vector<Case> cases = {
      {"missing field", [](nlohmann::json& j) { j.erase("hull"); }},
      {"text for number", [](nlohmann::json& j) { j["credits"] = "lots"; }},
      {"flag for number", [](nlohmann::json& j) { j["credits"] = true; }},
      {"fraction for whole number", [](nlohmann::json& j) { j["jumps"] = 2.5; }},
      {"number for flag", [](nlohmann::json& j) { j["tutorialIntro"] = 1; }},
      {"number for text", [](nlohmann::json& j) { j["location"] = 5; }},
      {"null", [](nlohmann::json& j) { j["shields"] = nullptr; }},
      {"level too high", [](nlohmann::json& j) { j["upgradeCargo"] = 6; }},
      {"negative level", [](nlohmann::json& j) { j["upgradeWeapons"] = -1; }},
      {"insurance too high", [](nlohmann::json& j) { j["upgradeInsurance"] = 3; }},
      {"huge number", [](nlohmann::json& j) { j["credits"] = 1e12; }},
      {"not an object",
       [](nlohmann::json& j) {
         j = nlohmann::json::array({1, 2});
       }},
  };
  for (const auto& c : cases) {
    // Each case damages its own valid copy, so the one fault is the only reason for the throw.
    nlohmann::json j = sample();
    c.damage(j);
    PlayerRecord target;  // fresh start values
    // Calls from_json directly because get<PlayerRecord>() would fill a record of its own, leaving
    // no target to look at after the throw. The sample differs from the start values, so a
    // location "Vega" copied before a bad "hull" was met would show in the comparison below.
    EXPECT_ANY_THROW(from_json(j, target)) << c.what;
    EXPECT_EQ(target, PlayerRecord{}) << c.what;
  }
}

}  // namespace
}  // namespace quorvane
