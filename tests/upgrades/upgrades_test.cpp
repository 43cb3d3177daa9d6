// The upgrade catalogue and its purchase and sale rules, without a screen.
#include "upgrades/upgrades.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/console.h"
#include "state/amounts.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/support/prose.h"

namespace quorvane {
namespace {

using Lines = std::vector<std::string>;

// Used for insurance as well: this refusal keeps the word "upgrade", while the ones about order
// and ownership switch to "insurance".
constexpr const char* kCreditsMessage = "You do not have enough credits to buy this upgrade.";

// A fresh player and an empty hold for every case.
class UpgradeRules : public ::testing::Test {
 protected:
  // Player and cargo are global, so they are reset on both sides of a test: before it, to start
  // from a known state, and after it, to leave nothing behind for tests that use another fixture.
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    initPlayer();
    initCargo();
  }
};

// ---------------------------------------------------------------------------------------------
// The catalogue

TEST(UpgradeCatalogue, NamesCostsAndResaleValuesInIndexOrder) {
  struct Row {
    const char* name;
    int cost, resale;
  };
  // Position in the table is the index minus 1, so the row order is part of what is tested.
  // Indices are what the screen and the trade functions work with, and a swapped pair of entries
  // would sell the wrong upgrade.
  const Row rows[kUpgradeCount] = {
      {"Shields Mk. II", 10000, 8000},     {"Shields Mk. III", 15000, 12000},  {"Shields Mk. IV", 30000, 24000},
      {"Shields Mk. V", 50000, 40000},     {"Shields Mk. VI", 100000, 80000},  {"Weapons Mk. II", 10000, 8000},
      {"Weapons Mk. III", 15000, 12000},   {"Weapons Mk. IV", 30000, 24000},   {"Weapons Mk. V", 50000, 40000},
      {"Weapons Mk. VI", 100000, 80000},   {"Navigation Mk. II", 10000, 8000}, {"Navigation Mk. III", 15000, 12000},
      {"Navigation Mk. IV", 30000, 24000}, {"Navigation Mk. V", 50000, 40000}, {"Navigation Mk. VI", 100000, 80000},
      {"Cargo Mk. II", 10000, 8000},       {"Cargo Mk. III", 15000, 12000},    {"Cargo Mk. IV", 30000, 24000},
      {"Cargo Mk. V", 50000, 40000},       {"Cargo Mk. VI", 100000, 80000},    {"Scanning Mk. II", 10000, 8000},
      {"Scanning Mk. III", 15000, 12000},  {"Scanning Mk. IV", 30000, 24000},  {"Scanning Mk. V", 50000, 40000},
      {"Scanning Mk. VI", 100000, 80000},  {"Basic Insurance", 10000, 8000},   {"Advanced Insurance", 75000, 60000},
  };
  for (int index = 1; index <= kUpgradeCount; ++index) {
    const Row& want = rows[index - 1];
    SCOPED_TRACE(want.name);
    const UpgradeEntry* entry = upgradeEntry(index, "test");
    // An ASSERT, because the entry is dereferenced on the next lines.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, want.name);
    EXPECT_EQ(entry->cost, want.cost);
    // The resale value is four fifths of the cost, for example 60000 for the 75000 of Advanced
    // Insurance, but it is written out here as a plain number so that the rule itself is checked.
    EXPECT_EQ(upgradeResaleValue(index), want.resale);
  }
}

TEST(UpgradeCatalogue, EveryDescriptionIsOneOrTwoSentencesOfItsOwn) {
  std::set<std::string_view> seen;
  for (const UpgradeEntry& entry : upgradeList) {
    SCOPED_TRACE(std::string(entry.name));
    const std::size_t count = testing::sentences(entry.description);
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, 2u);
    EXPECT_LE(testing::characters(entry.description), 200u);  // fits the detail pane unscrolled
    // The insert reports false in its second member when the text is already in the set, which is
    // how a copied description is caught.
    EXPECT_TRUE(seen.insert(entry.description).second) << "repeats another entry's description";
  }
}

using UpgradeIndices = UpgradeRules;

TEST_F(UpgradeIndices, OutsideTheCatalogueAreReportedAndChangeNothing) {
  const PlayerRecord before = player;
  // 0 and 28 lie directly outside the range of 1 to 27. INT_MIN guards the order of work:
  // subtracting 1 from it overflows, so the range has to be checked before an index is turned into
  // a slot.
  for (int index : {0, -1, 28, INT_MIN}) {
    SCOPED_TRACE(index);
    // A new capture for each index, so that the lines compared below belong to this index alone.
    platform::ConsoleCapture console;
    EXPECT_FALSE(upgradeIsObtained(index));
    EXPECT_EQ(upgradeResaleValue(index), 0);
    // A braced list is evaluated from left to right, so the buy reports before the sale, as the
    // expected lines require. An invalid index gives an outcome that is neither done nor refused,
    // so there is no message for a popup to show.
    for (UpgradeOutcome outcome : {upgradeBuy(index), upgradeSell(index)}) {
      EXPECT_FALSE(outcome.done);
      EXPECT_FALSE(outcome.refusal);
    }
    const std::string id = "(" + std::to_string(index) + ")";
    // The whole list is compared: one line for each call, naming the function that was called, and
    // nothing besides.
    EXPECT_EQ(console.lines(), (Lines{"ERROR: Invalid upgrade index " + id + " in upgradeIsObtained (upgrades)",
                                      "ERROR: Invalid upgrade index " + id + " in upgradeResaleValue (upgrades)",
                                      "ERROR: Invalid upgrade index " + id + " in upgradeBuy (upgrades)",
                                      "ERROR: Invalid upgrade index " + id + " in upgradeSell (upgrades)"}));
    EXPECT_EQ(player, before);
  }
}

// ---------------------------------------------------------------------------------------------
// Ownership

TEST_F(UpgradeRules, ANewGameOwnsBasicInsuranceAndNothingElse) {
  for (int index = 1; index <= kUpgradeCount; ++index)
    EXPECT_EQ(upgradeIsObtained(index), index == 26) << upgradeList[index - 1].name;
}

TEST_F(UpgradeRules, ALineOwnsItsEntriesUpToItsLevel) {
  struct Case {
    int PlayerRecord::*level;
    int value;
    int firstIndex, entries;
  };
  // Each row gives a line's level field, the level to set, the line's first index and its number
  // of entries. Insurance comes twice, to cover both entries owned and neither.
  const Case cases[] = {
      {&PlayerRecord::upgradeShields, 3, 1, 5},     {&PlayerRecord::upgradeWeapons, 5, 6, 5},
      {&PlayerRecord::upgradeNavigation, 1, 11, 5}, {&PlayerRecord::upgradeCargo, 0, 16, 5},
      {&PlayerRecord::upgradeScanning, 4, 21, 5},   {&PlayerRecord::upgradeInsurance, 2, 26, 2},
      {&PlayerRecord::upgradeInsurance, 0, 26, 2},
  };
  for (const Case& c : cases) {
    // No reset is needed between the cases, because each one sets the field that its own checks
    // depend on.
    player.*c.level = c.value;
    for (int k = 1; k <= c.entries; ++k) {
      // k is the entry's level within its line. With Shields at 3, indices 1 to 3 are owned and 4
      // and 5 are not; with Weapons at 5, all of 6 to 10 are.
      const int index = c.firstIndex + k - 1;
      EXPECT_EQ(upgradeIsObtained(index), k <= c.value) << upgradeList[index - 1].name << " at level " << c.value;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Buying and selling

struct TradeCase {
  const char* what;
  // A pointer to member names the line's field, so one table can set and check the level of
  // different lines.
  int PlayerRecord::*level;
  int levelBefore;
  int credits;
  int index;
  const char* title;  // nullptr: the trade goes through
  const char* message;
  int levelAfter = 0;  // when it goes through
  int creditsAfter = 0;
};

// Runs one case: a refusal must carry exactly its title and message and change nothing at all.
void expectTrade(const TradeCase& c, UpgradeOutcome (*trade)(int)) {
  SCOPED_TRACE(c.what);
  player.*c.level = c.levelBefore;
  player.credits = c.credits;
  // Copied after the case has been set up, so the comparison for a refusal sees only what the
  // trade itself changed.
  const PlayerRecord before = player;
  const UpgradeOutcome outcome = trade(c.index);
  if (!c.title) {
    EXPECT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.refusal);
    EXPECT_EQ(player.*c.level, c.levelAfter);
    EXPECT_EQ(player.credits, c.creditsAfter);
    return;
  }
  // The ASSERT below protects the reads through the refusal. It leaves only this helper when it
  // fails, so the remaining cases of the table still run.
  EXPECT_FALSE(outcome.done);
  ASSERT_TRUE(outcome.refusal);
  EXPECT_EQ(outcome.refusal->title, c.title);
  EXPECT_EQ(outcome.refusal->message, c.message);
  EXPECT_EQ(player, before);
}

TEST_F(UpgradeRules, Buying) {
  using P = PlayerRecord;
  const char* already = "You already have this upgrade.";
  const char* lower = "You must first purchase the lower version upgrade.";
  // The checks run in a fixed order: owned already, then the lower level missing, then credits.
  // "Two above, credits would not do" has 0 credits and still gets the message about the lower
  // version. Where a trade succeeds, the last two numbers are level and credits afterwards:
  // Navigation Mk. IV, index 13, takes 30000 of 40000 and leaves 10000 at level 3.
  const TradeCase cases[] = {
      {"next level, credits exactly its cost", &P::upgradeShields, 0, 10000, 1, nullptr, nullptr, 1, 0},
      {"next level, one credit short", &P::upgradeShields, 0, 9999, 1, "No Credits", kCreditsMessage},
      {"next level with credits to spare", &P::upgradeNavigation, 2, 40000, 13, nullptr, nullptr, 3, 10000},
      {"the top of a line", &P::upgradeWeapons, 4, 100000, 10, nullptr, nullptr, 5, 0},
      {"below the current level", &P::upgradeShields, 3, 1000000, 1, "Order", already},
      {"at the current level", &P::upgradeShields, 3, 1000000, 3, "Order", already},
      {"two above, credits would not do", &P::upgradeShields, 0, 0, 3, "Order", lower},
      {"two above, credits would do", &P::upgradeCargo, 1, 1000000, 18, "Order", lower},
      {"the top of an untouched line", &P::upgradeScanning, 0, 1000000, 25, "Order", lower},
      {"owned from the start", &P::upgradeInsurance, 1, 1000000, 26, "Order", "You already have this insurance."},
      {"advanced over basic", &P::upgradeInsurance, 1, 75000, 27, nullptr, nullptr, 2, 0},
      {"advanced, one credit short", &P::upgradeInsurance, 1, 74999, 27, "No Credits", kCreditsMessage},
      {"advanced without basic", &P::upgradeInsurance, 0, 0, 27, "Order",
       "You must first purchase the lower version insurance."},
      {"advanced again", &P::upgradeInsurance, 2, 1000000, 27, "Order", "You already have this insurance."},
      {"basic after losing it", &P::upgradeInsurance, 0, 10000, 26, nullptr, nullptr, 1, 0},
  };
  for (const TradeCase& c : cases) expectTrade(c, upgradeBuy);
}

TEST_F(UpgradeRules, Selling) {
  using P = PlayerRecord;
  // Only the entry at the line's current level can be sold. Selling index 3 at Shields level 3
  // adds 24000 to the 100 credits and drops the level to 2. In the last case 8000 would pass the
  // ceiling, which is only 10 away, so the credits stop there but the level is still given up.
  const TradeCase cases[] = {
      {"the current level", &P::upgradeShields, 3, 100, 3, nullptr, nullptr, 2, 24100},
      {"below the current level", &P::upgradeShields, 3, 100, 2, "Order",
       "You must first sell the higher version upgrade."},
      {"above the current level", &P::upgradeShields, 3, 100, 4, "Order", "You do not own this upgrade."},
      {"from an untouched line", &P::upgradeWeapons, 0, 100, 6, "Order", "You do not own this upgrade."},
      {"the top of a line", &P::upgradeNavigation, 5, 0, 15, nullptr, nullptr, 4, 80000},
      {"basic insurance in a new game", &P::upgradeInsurance, 1, 4000, 26, nullptr, nullptr, 0, 12000},
      {"basic under advanced", &P::upgradeInsurance, 2, 0, 26, "Order",
       "You must first sell the higher version insurance."},
      {"advanced, not owned", &P::upgradeInsurance, 1, 0, 27, "Order", "You do not own this insurance."},
      {"basic, not owned", &P::upgradeInsurance, 0, 0, 26, "Order", "You do not own this insurance."},
      {"advanced", &P::upgradeInsurance, 2, 0, 27, nullptr, nullptr, 1, 60000},
      // A save may hold no more than the ceiling: a resale past it would write one "continue" refuses.
      {"a resale near the credits ceiling stops at it", &P::upgradeShields, 1, kCreditsCeiling - 10, 1, nullptr,
       nullptr, 0, kCreditsCeiling},
  };
  for (const TradeCase& c : cases) expectTrade(c, upgradeSell);
}

// The level field of an entry's line and the entry's level in it, as the index numbering lays
// them out.
int PlayerRecord::*lineLevel(int index) {
  static int PlayerRecord::*const fields[] = {&PlayerRecord::upgradeShields,    &PlayerRecord::upgradeWeapons,
                                              &PlayerRecord::upgradeNavigation, &PlayerRecord::upgradeCargo,
                                              &PlayerRecord::upgradeScanning,   &PlayerRecord::upgradeInsurance};
  // Whole division groups the first 25 indices by five: 5 gives field 0 and 6 gives field 1.
  // Indices 26 and 27 both give 5, the insurance field.
  return fields[std::min((index - 1) / 5, 5)];
}
// The remainder counts 1 to 5 within a full line, so index 25 is level 5. The insurance line has
// just two levels, and 26 and 27 become 1 and 2.
int entryLevel(int index) { return index <= 25 ? (index - 1) % 5 + 1 : index - 25; }

TEST_F(UpgradeRules, EveryEntryBoughtAndSoldBackLosesAFifthOfItsCost) {
  for (int index = 1; index <= kUpgradeCount; ++index) {
    const UpgradeEntry& entry = upgradeList[index - 1];
    SCOPED_TRACE(std::string(entry.name));
    reset();
    // One level below the entry, so that it is the next one for sale. For index 26 this also takes
    // away the Basic Insurance that the reset has just given.
    player.*lineLevel(index) = entryLevel(index) - 1;
    player.credits = entry.cost;
    ASSERT_TRUE(upgradeBuy(index).done);
    EXPECT_EQ(player.credits, 0);
    EXPECT_TRUE(upgradeIsObtained(index));
    ASSERT_TRUE(upgradeSell(index).done);
    // Entries are bought with exactly their cost, so what remains is the resale value alone: 75000
    // minus 15000 leaves 60000 for index 27.
    EXPECT_EQ(player.credits, entry.cost - entry.cost / 5);
    EXPECT_EQ(player.*lineLevel(index), entryLevel(index) - 1);
  }
}

TEST_F(UpgradeRules, BasicInsuranceSoldInANewGameCostsMoreToBuyBack) {
  ASSERT_TRUE(upgradeSell(26).done);
  // 4000 starting credits plus 8000. Buying it back costs 10000, so the round trip ends at 2000
  // with the same insurance as before.
  EXPECT_EQ(player.credits, 12000);
  ASSERT_TRUE(upgradeBuy(26).done);
  EXPECT_EQ(player.credits, 2000);
  EXPECT_TRUE(upgradeIsObtained(26));
}

// ---------------------------------------------------------------------------------------------
// Cargo hold checks

std::string holdMessage(const char* mark, int units) {
  // Builds the full refusal text. The mark is that of the entry being sold, while the number of
  // units is the smaller size the hold would have afterwards.
  return std::string(
             "You must first sell some of your cargo before reducing the size of your cargo "
             "hold. The ") +
         mark + " capacity is " + std::to_string(units) + " units.";
}

TEST_F(UpgradeRules, SellingACargoEntryThatShrinksTheHoldChecksTheCargoAboard) {
  struct Case {
    int cargoLevel;  // the entry sold is this level of the Cargo line
    int unitsAboard;
    const char* refusedMark;  // nullptr: the sale goes through
    int sizeAfter;
  };
  // Only the sales of levels 1, 3 and 5 shrink the hold, to 20, 30 and 40 units. For each, the
  // pair around the limit shows that a cargo of exactly the new size is accepted and one unit more
  // is refused.
  std::vector<Case> cases = {
      {1, 20, nullptr, 20},
      {1, 21, "Mark I", 20},
      {3, 30, nullptr, 30},
      {3, 31, "Mark III", 30},
      {5, 40, nullptr, 40},
      // Selling "Cargo Mk. III" or "Cargo Mk. V" leaves the hold as it is, so it is not checked,
      // not even when quest goods handed over beyond the space already fill it past its size.
      {2, 30, nullptr, 30},
      {4, 40, nullptr, 40},
      {2, 31, nullptr, 30},
      {4, 45, nullptr, 40},
  };
  // Adds twenty cases for the top level, from one unit over the new size of 40 up to 60, and all
  // of them must be refused with the same text.
  for (int units = 41; units <= 60; ++units) cases.push_back({5, units, "Mark V", 40});
  for (const Case& c : cases) {
    SCOPED_TRACE("Cargo level " + std::to_string(c.cargoLevel) + ", " + std::to_string(c.unitsAboard) +
                 " units aboard");
    // Without this, the level and cargo of the case before would carry over, including a level
    // already lowered by a completed sale.
    reset();
    player.upgradeCargo = c.cargoLevel;
    // Trade goods and a quest good: the check counts every unit aboard.
    cargoTypes.at("Research Equipment").quantity = 1;
    // One unit is already taken by the research equipment, so water makes up the rest: 21 aboard
    // means 20 of water. If the quest good were left out of the count, the cases one unit over
    // would wrongly go through.
    cargoTypes.at("Water").quantity = c.unitsAboard - 1;
    const PlayerRecord before = player;
    // The Cargo line starts at index 16, so level 1 is 15 + 1 and level 5 is index 20.
    const UpgradeOutcome outcome = upgradeSell(15 + c.cargoLevel);
    if (!c.refusedMark) {
      EXPECT_TRUE(outcome.done);
      // Read after the sale, so this is the size at the lowered level: it stays at 30 when level 2
      // is sold and falls to 30 when level 3 is.
      EXPECT_EQ(playerGetCargoSize(), c.sizeAfter);
      continue;
    }
    ASSERT_TRUE(outcome.refusal);
    EXPECT_EQ(outcome.refusal->title, "Cargo Space");
    EXPECT_EQ(outcome.refusal->message, holdMessage(c.refusedMark, c.sizeAfter));
    EXPECT_EQ(player, before);
  }
}

TEST_F(UpgradeRules, TheOrderOfTheLineIsCheckedBeforeTheHold) {
  // Selling index 16 breaks two rules at once here: level 3 is owned above it, and 40 units would
  // not fit into 20. The message shows which check comes first.
  player.upgradeCargo = 3;
  cargoTypes.at("Water").quantity = 40;
  ASSERT_TRUE(upgradeSell(16).refusal);
  // The sale can be tried a second time to read its message, because a refusal changes nothing.
  EXPECT_EQ(upgradeSell(16).refusal->message, "You must first sell the higher version upgrade.");
}

}  // namespace
}  // namespace quorvane
