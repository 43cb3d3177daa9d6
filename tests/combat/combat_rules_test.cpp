// The rules of journey steps and fights, with forced draws: encounter rolls, openings, damage,
// the enemy's answer, reputations, kills and the ignore tracker.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_rules.h"
#include "galaxy/solarsystem.h"
#include "platform/console.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/amounts.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"

namespace quorvane {
namespace {

// Exercises the combat rule functions with no screen. A test sets the shared globals (player,
// cargoTypes, systemList, settings, combatState), queues rolls, calls a rule function, then checks
// its result and the globals it changed. The fixture rebuilds those globals for each test, but
// cases looped inside one test share them, so a loop must reset whatever its cases disturb. Forced
// rolls are used up in the order they were queued, which makes the order and number of draws part
// of what is checked. The sampling tests force at most the first roll and leave the rest to the
// seeded generator.
class CombatRulesTest : public ::testing::Test {
 protected:
  CombatRulesTest() {
    // The clock stands still for the whole test, so everything that happens in a test falls within
    // the same second. TwoAttacksInTheSameSecondDrawAfresh depends on this.
    platform::setClockForTest([] { return std::int64_t{1'700'000'000}; });
    // Rolls that a test does not force come from this generator. The fixed seed keeps the sampled
    // frequencies repeatable from run to run.
    platform::randomSeed(7);
    initPlayer();
    initCargo();
    populateSystems();
    settings = SettingsRecord{};
    combatState = CombatState{};
    // Encounter rolls look the destination up in systemList, so the default has to be a system
    // that populateSystems creates. The distance matters only to the opening text.
    combatState.dest = "Sol";
    combatState.dist = 12;
  }
  // The forced rolls and the test clock live outside the fixture, so anything left behind would
  // steer the rolls or the time of the next test.
  ~CombatRulesTest() override {
    platform::randomClearForced();
    platform::setClockForTest({});
  }

  // An encounter already under way with that faction.
  void meet(const std::string& aiType, int enemyShields = 100, int enemyHull = 100) {
    // Only the faction and the enemy's condition are set. The flee counts, shouldFlee and
    // newCombatText keep their values, so tests that loop over encounters reset those themselves.
    combatState.aiType = aiType;
    combatState.enemyShields = enemyShields;
    combatState.enemyHull = enemyHull;
  }
};

// ---------------------------------------------------------------------------------------------
// Journey steps

TEST_F(CombatRulesTest, StepResetsTheEnemyAndRegeneratesShieldsUpToTheirMaximum) {
  struct Case {
    int shieldsLevel, shieldsBefore, shieldsAfter;
  };
  // Regeneration depends on the shields level: 50 becomes 52 at level 0, while 90 becomes 95 at
  // level 2. The result is held to the level's maximum, 100 at level 0 and 200 at level 5, so 5000
  // comes down to 100. INT_MAX checks that adding the step's points cannot wrap round before the
  // limit applies, and -20 that a negative value regenerates like any other.
  const std::vector<Case> cases = {{0, 50, 52},   {0, 99, 100},   {0, 100, 100},     {2, 90, 95},
                                   {5, 190, 200}, {0, 5000, 100}, {0, INT_MAX, 100}, {0, -20, -18}};
  for (const Case& c : cases) {
    player.upgradeShields = c.shieldsLevel;
    player.shields = c.shieldsBefore;
    // All four enemy and flee fields start away from their reset values, so a step that forgot one
    // of them would show up below.
    combatState.enemyShields = 3;
    combatState.enemyHull = 4;
    combatState.enemyFleeCount = 2;
    combatState.playerFleeCount = 3;
    combatBeginStep("Corvi");
    EXPECT_EQ(player.shields, c.shieldsAfter) << c.shieldsLevel << " " << c.shieldsBefore;
    EXPECT_EQ(combatState.enemyShields, 100);
    EXPECT_EQ(combatState.enemyHull, 100);
    EXPECT_EQ(combatState.enemyFleeCount, 0);
    EXPECT_EQ(combatState.playerFleeCount, 0);
    EXPECT_EQ(combatState.dest, "Corvi");
  }
}

TEST_F(CombatRulesTest, EncounterRollMeetsAFactionByTheDestinationsPopulation) {
  struct Case {
    std::string level;
    // A faction roll of 1 is a pirate, 2 the police and 3 a trader. The meeting roll brings an
    // encounter only above 3, so "Low" meets at 4 but not at 3.
    int factionRoll, meetingRoll;
    std::optional<std::string> met;
  };
  const std::vector<Case> cases = {
      {"None", 1, 3, std::nullopt},   {"Low", 1, 3, std::nullopt}, {"Low", 1, 4, "pirate"},
      {"Moderate", 2, 5, "police"},   {"High", 3, 6, "trader"},    {"Swarms", 3, 7, "trader"},
      {"Swarms", 2, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SystemRecord& sol = systemList.at("Sol");
    // All three factions get the same level, so the expected result holds whichever faction the
    // first roll picks.
    sol.pirates = sol.police = sol.traders = c.level;
    platform::randomForceNext({c.factionRoll, c.meetingRoll});
    EXPECT_EQ(combatRollEncounter(), c.met) << c.level << " " << c.factionRoll << " " << c.meetingRoll;
    // Both rolls are drawn even when nobody is met. A step that stopped after the faction roll
    // would leave the second one to distort the next case.
    EXPECT_EQ(platform::randomForcedRemaining(), 0u);
  }
}

// The meeting roll's range is 1 to 3 + the level's increment.
TEST_F(CombatRulesTest, MeetingRollRangeFollowsTheLevel) {
  // Each number is the top of the meeting roll's range. With 3 the roll cannot get above 3, so
  // nobody is met. "Crowded" is none of the five levels and counts as "None".
  const std::vector<std::pair<std::string, int>> cases = {{"None", 3}, {"Low", 4},    {"Moderate", 5},
                                                          {"High", 6}, {"Swarms", 7}, {"Crowded", 3}};
  for (const auto& [level, sides] : cases) {
    systemList.at("Sol").pirates = level;
    int met = 0;
    for (int i = 0; i < 4000; ++i) {
      // Only the faction roll is forced, to the pirate whose level was just set. The meeting roll
      // stays free because its range is what the loop measures.
      platform::randomForceNext({1});
      met += combatRollEncounter().has_value();
    }
    EXPECT_EQ(met > 0, sides > 3) << level;
    if (sides > 3) {
      // The chance is the share of the range above 3: 1/4 for "Low", 4/7 for "Swarms". Over 4000
      // trials the standard deviation is at most about 0.008, so a margin of 0.03 is wide enough
      // for chance yet tells neighbouring levels apart.
      EXPECT_NEAR(met / 4000.0, (sides - 3) / double(sides), 0.03) << level;
    }
  }
}

TEST_F(CombatRulesTest, UnknownDestinationMeetsNobodyAndSaysSo) {
  combatState.dest = "Nowhere";
  platform::ConsoleCapture console;
  // A roll of 3 meets nobody at any level, so the console line is the part of this test that shows
  // the unknown name was noticed.
  platform::randomForceNext({1, 3});
  EXPECT_EQ(combatRollEncounter(), std::nullopt);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("(Nowhere)"), std::string::npos);
}

// Toward Sol (police "High", pirates "None", traders "Moderate") a step brings police 1 time in 6
// and a trader 2 times in 15, over many seeded journeys of 19 steps.
TEST_F(CombatRulesTest, EncounterChancesTowardSolOverManySeededJourneys) {
  int police = 0, traders = 0, pirates = 0, steps = 0;
  // Each seed stands for one journey. Of a journey's 20 steps the last is the arrival, which
  // leaves 19 that can meet someone, or 38,000 steps in all.
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    platform::randomSeed(seed);
    for (int step = 0; step < 19; ++step, ++steps) {
      std::optional<std::string> met = combatRollEncounter();
      police += met == "police";
      traders += met == "trader";
      pirates += met == "pirate";
    }
  }
  // A faction is picked 1 time in 3 and then met with its level's chance. Police at "High" give
  // 1/3 x 3/6 = 1/6, traders at "Moderate" 1/3 x 2/5 = 2/15, and pirates at "None" 0, which is why
  // their count is checked exactly. The margin of 0.01 is about five standard deviations over
  // 38,000 steps.
  EXPECT_NEAR(police / double(steps), 1.0 / 6, 0.01);
  EXPECT_NEAR(traders / double(steps), 2.0 / 15, 0.01);
  EXPECT_EQ(pirates, 0);
}

// ---------------------------------------------------------------------------------------------
// Openings

struct OpeningCase {
  const char* name;
  std::string aiType;
  // In drawing order. A pirate with trust above 300 draws the fear roll first and then the hidden
  // roll; other pirates draw only the hidden roll. Police draw the hidden roll and, if they see
  // the ship and are not hostile, the inspection roll, even after an earlier inspection. A trader
  // draws the flee roll and, unless it flees, the trade roll.
  std::vector<int> draws;
  int trust = 0;  // the faction's reputation
  int scanning = 0;
  bool ignore = false;  // the faction's ignore setting
  bool inspected = false;
  // True when the encounter is skipped without being shown. The sentence and the buttons of such a
  // case are not compared, so its button set is only a filler.
  bool pass = false;
  std::string sentence;  // the situation sentence (with its note); empty when passed
  CombatButtonSet buttons = CombatButtonSet::LeftAlone;
};

// Every parameter runs as a test of its own with a freshly built fixture, so no trust, setting or
// forced roll carries over from one opening to the next.
class CombatOpeningTest : public CombatRulesTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(CombatOpeningTest, OpensAsTheRollsAndTheSettingsSay) {
  const OpeningCase& c = GetParam();
  player.upgradeScanning = c.scanning;
  player.hasBeenInspected = c.inspected;
  // The comma keeps both assignments under the one condition. With a semicolon instead, the
  // setting would be written for every faction and the last case's rules would mix.
  if (c.aiType == "pirate") player.pirateTrust = c.trust, settings.ignorePirates = c.ignore;
  if (c.aiType == "police") player.policeTrust = c.trust, settings.ignorePolice = c.ignore;
  if (c.aiType == "trader") player.traderTrust = c.trust, settings.ignoreTraders = c.ignore;
  // A marker text: a skipped encounter must leave it alone, while a shown one must replace it.
  combatState.newCombatText = "untouched";
  platform::randomForceNext(c.draws);
  const CombatOpening opening = combatOpening(c.aiType);
  EXPECT_EQ(platform::randomForcedRemaining(), 0u) << "every roll drawn, none more";
  EXPECT_EQ(opening.pass, c.pass);
  // The faction is recorded even when the encounter is skipped, so this check comes before the
  // early return.
  EXPECT_EQ(combatState.aiType, c.aiType);
  if (c.pass) {
    EXPECT_EQ(combatState.newCombatText, "untouched");
    return;
  }
  EXPECT_EQ(opening.buttons, c.buttons);
  // The expected text is built with combatOpeningText, so this compares only the sentence chosen.
  // The wording around it is checked literally in OpeningTextNamesDistanceDestinationAndFaction.
  EXPECT_EQ(combatState.newCombatText, combatOpeningText(c.aiType, c.sentence));
}

using Set = CombatButtonSet;
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Factions, CombatOpeningTest,
    ::testing::Values(
        // Pirates: feared above 300 (a roll decides), hidden from scanning 3 at a hidden roll of 1.
        OpeningCase{"PirateDemands", "pirate", {2}, 0, 0, false, false, false, "The pirate demands your surrender.", Set::Demand},
        OpeningCase{"PirateHiddenRollNeedsScanning3", "pirate", {1}, 0, 2, false, false, false, "The pirate demands your surrender.", Set::Demand},
        OpeningCase{"PirateDoesNotSee", "pirate", {1}, 0, 3, false, false, false, "The pirate does not see you.", Set::LeftAlone},
        OpeningCase{"PirateUnseenIgnored", "pirate", {1}, 0, 3, true, false, true, "", Set::LeftAlone},
        OpeningCase{"FearedPirateAttacksAtOne", "pirate", {1, 2}, 301, 0, true, false, false, "The pirate demands your surrender.", Set::Demand},
        OpeningCase{"FearedPirateIgnores", "pirate", {2, 2}, 301, 0, false, false, false, "The pirate ignores you.", Set::LeftAlone},
        OpeningCase{"FearedPirateIgnoresSkipped", "pirate", {2, 2}, 301, 0, true, false, true, "", Set::LeftAlone},
        OpeningCase{"PirateAt300IsNotFeared", "pirate", {2}, 300, 0, true, false, false, "The pirate demands your surrender.", Set::Demand},
        // Police: hidden from scanning 4; hostile at -100; the inspection roll below 6 once per jump.
        OpeningCase{"PoliceDoNotSee", "police", {1}, 0, 4, false, false, false, "The officer does not see you.", Set::LeftAlone},
        OpeningCase{"PoliceUnseenIgnored", "police", {1}, 0, 4, true, false, true, "", Set::LeftAlone},
        OpeningCase{"PoliceHiddenRollNeedsScanning4", "police", {1, 1}, 0, 3, false, false, false,
                    "The officer wishes to board your ship to perform a search.\nNote: You are not currently carrying illegal goods.", Set::Search},
        OpeningCase{"PoliceHostile", "police", {2}, -100, 0, true, false, false, "The officer demands your surrender.", Set::Demand},
        OpeningCase{"PoliceSearchShownThoughIgnored", "police", {2, 5}, 100, 0, true, false, false,
                    "The officer wishes to board your ship to perform a search.\nNote: You are not currently carrying illegal goods.", Set::Search},
        OpeningCase{"PoliceIgnoreAtSix", "police", {2, 6}, 100, 0, false, false, false, "The officer ignores you.", Set::LeftAlone},
        OpeningCase{"PoliceIgnoringSkipped", "police", {2, 6}, 100, 0, true, false, true, "", Set::LeftAlone},
        OpeningCase{"PoliceAfterInspectionIgnore", "police", {2, 1}, 0, 0, false, true, false, "The officer ignores you.", Set::LeftAlone},
        OpeningCase{"PoliceAfterInspectionSkipped", "police", {2, 1}, -99, 0, true, true, true, "", Set::LeftAlone},
        // Traders: recognised below -300 at a flee roll of 1; the trade rate by reputation.
        OpeningCase{"TraderFleesEvenIfIgnored", "trader", {1}, -301, 0, true, false, false,
                    "The trader recognizes you and immediately begins to flee!", Set::LeftAlone},
        OpeningCase{"TraderAtMinus300DoesNotFlee", "trader", {1, 2}, -300, 0, false, false, false, "The trader ignores you.", Set::LeftAlone},
        OpeningCase{"TraderHailsEvenIfIgnored", "trader", {2, 1}, 50, 0, true, false, false, "The trader hails you, and wishes to trade!", Set::Trade},
        OpeningCase{"TraderIgnores", "trader", {2, 2}, 50, 0, false, false, false, "The trader ignores you.", Set::LeftAlone},
        OpeningCase{"TraderIgnoringSkipped", "trader", {2, 2}, 50, 0, true, false, true, "", Set::LeftAlone},
        OpeningCase{"HatedTraderStillMetPeacefully", "trader", {2, 2}, -301, 0, false, false, false, "The trader ignores you.", Set::LeftAlone}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(CombatRulesTest, OpeningTextNamesDistanceDestinationAndFaction) {
  combatState.dest = "Sirius";
  combatState.dist = 12;
  // One roll is enough: a new player's pirate trust is not above 300, so there is no fear roll,
  // and a hidden roll of 2 means the ship is seen.
  platform::randomForceNext({2});
  combatOpening("pirate");
  EXPECT_EQ(combatState.newCombatText,
            "12 AU from Sirius, you encounter a pirate.\n\nThe pirate demands your surrender.");
  // The police are introduced as "a police officer", whereas the other two factions are named by
  // their type. The sentence passed in follows unchanged after a blank line.
  EXPECT_EQ(combatOpeningText("police", "x"), "12 AU from Sirius, you encounter a police officer.\n\nx");
  EXPECT_EQ(combatOpeningText("trader", "x"), "12 AU from Sirius, you encounter a trader.\n\nx");
}

// How often a trader wishes to trade (1 in the trade rate) and the police want to search (a roll
// below 6 of 1 to policeTrust / 10 rounded down, at least 1), by reputation.
TEST_F(CombatRulesTest, TradeAndInspectionChancesByReputation) {
  struct Case {
    std::string aiType;
    int trust;
    double chance;
  };
  // Trader values sit on both sides of the limits: 1 in 3 from 300, 1 in 5 from 100, 1 in 8 down
  // to -99, and no trade at -100. For police, trust 60 gives rolls of 1 to 6, five of them below
  // 6, hence 5/6; 59 gives 1 to 5, so they search without exception. Trust 9 and -99 would give a
  // range below 1, which is raised to 1.
  const std::vector<Case> cases = {
      {"trader", 300, 1.0 / 3}, {"trader", 299, 1.0 / 5}, {"trader", 100, 1.0 / 5}, {"trader", 99, 1.0 / 8},
      {"trader", -99, 1.0 / 8}, {"trader", -100, 0},      {"police", 59, 1},        {"police", 60, 5.0 / 6},
      {"police", 100, 0.5},     {"police", 300, 1.0 / 6}, {"police", -99, 1},       {"police", 9, 1},
  };
  for (const Case& c : cases) {
    (c.aiType == "trader" ? player.traderTrust : player.policeTrust) = c.trust;
    // Each word occurs in the sentence that makes the request and not in the one where the ship
    // ignores the player, so finding it is enough to count a wish.
    const std::string wish = c.aiType == "trader" ? "hails" : "search";
    int wished = 0;
    for (int i = 0; i < 3000; ++i) {
      platform::randomForceNext({2});  // the flee roll, or the hidden roll: the ship is seen
      // Opening an encounter must not itself mark the ship as inspected. If it did, the police
      // would ask once and then ignore the player for the rest of the 3000 openings.
      combatOpening(c.aiType);
      wished += combatState.newCombatText.find(wish) != std::string::npos;
    }
    EXPECT_NEAR(wished / 3000.0, c.chance, 0.03) << c.aiType << " " << c.trust;
  }
}

TEST_F(CombatRulesTest, SearchNoteByIllegalGoodsAndSpatialWarp) {
  struct Case {
    int cargoLevel, drones, firearms;
    std::string note;
  };
  // Drones and Firearms count together as illegal goods. At cargo level 4 the warp hides up to 15
  // units: 10 + 5 is hidden, 10 + 6 is not. With nothing illegal aboard the plain note appears
  // even at level 5, so the warp is mentioned only when it has something to hide.
  const std::vector<Case> cases = {
      {0, 0, 0, "Note: You are not currently carrying illegal goods."},
      {0, 1, 0, "WARNING: You are carrying illegal goods!"},
      {4, 10, 5, "Note: Your spatial warp is hiding your illegal goods."},
      {4, 10, 6, "WARNING: You are carrying illegal goods!"},
      {5, 0, 0, "Note: You are not currently carrying illegal goods."},
  };
  for (const Case& c : cases) {
    player.upgradeCargo = c.cargoLevel;
    cargoTypes.at("Drones").quantity = c.drones;
    cargoTypes.at("Firearms").quantity = c.firearms;
    EXPECT_EQ(combatSearchNote(), c.note) << c.cargoLevel << " " << c.drones << " " << c.firearms;
  }
}

TEST_F(CombatRulesTest, ButtonSetsHoldTheirThreeSlots) {
  using B = CombatButton;
  struct Case {
    CombatButtonSet set;
    CombatSlots slots;
  };
  // An empty middle slot means no second button, as when a ship leaves the player alone. A demand
  // and a search differ only in the last button, yield against submit.
  const std::vector<Case> cases = {
      {Set::Demand, {B::Attack, B::Flee, B::Yield}},          {Set::Search, {B::Attack, B::Flee, B::Submit}},
      {Set::LeftAlone, {B::Attack, std::nullopt, B::Ignore}}, {Set::Trade, {B::Attack, B::Trade, B::Ignore}},
      {Set::Attack, {B::Attack, B::Flee, B::Yield}},          {Set::Surrender, {B::Attack, B::Board, B::Ignore}},
  };
  for (const Case& c : cases) {
    const CombatSlots slots = combatButtonSlots(c.set);
    EXPECT_EQ(slots.left, c.slots.left);
    EXPECT_EQ(slots.middle, c.slots.middle);
    EXPECT_EQ(slots.right, c.slots.right);
  }
  EXPECT_EQ(combatButtonLabel(B::Submit), "submit");
  EXPECT_EQ(combatButtonLabel(B::Board), "board");
}

// ---------------------------------------------------------------------------------------------
// The player's attack

TEST_F(CombatRulesTest, DamageCarriesTheShieldsExcessIntoTheHull) {
  struct Case {
    int weapons, shields, hull, roll;
    int damage, shieldsAfter, hullAfter;
  };
  // The first case traces the split: 20 damage against 4 shields uses them up, and the other 16
  // take the hull from 100 to 84. Weapons add to the roll, so at level 3 a roll of 5 does 15, at
  // level 5 it does 20 and at level 1 it does 10.
  const std::vector<Case> cases = {
      {0, 4, 100, 20, 20, 0, 84},    // the shields break: the excess goes into the hull
      {0, 20, 100, 20, 20, 0, 100},  // exactly broken: nothing left over
      {3, 50, 100, 5, 15, 35, 100},  // boost against shields
      {0, 0, 100, 12, 12, 0, 88},    // shields down: straight into the hull
      {5, 0, 100, 5, 20, 0, 80},     // boost against the hull
      {1, 0, 10, 5, 10, 0, 0},
  };
  for (const Case& c : cases) {
    player.upgradeWeapons = c.weapons;
    meet("pirate", c.shields, c.hull);
    // The return value is the whole damage with the weapons' boost, the figure quoted to the
    // player, and not just the part taken by the shields or the hull.
    EXPECT_EQ(combatDamageEnemy(c.roll), c.damage);
    EXPECT_EQ(combatState.enemyShields, c.shieldsAfter);
    EXPECT_EQ(combatState.enemyHull, c.hullAfter);
  }
}

TEST_F(CombatRulesTest, AttackTextsAndTheEnemysAnswer) {
  struct Case {
    const char* name;
    std::string aiType;
    int enemyShields, enemyHull;
    bool shouldFlee;
    std::vector<int> draws;  // hit roll, damage roll, then the enemy's rolls
    CombatCue cue;
    CombatEnding ending;
    std::string text;
  };
  // The enemy answers by its hull after the player's shot. A trader at 45 hit for 5 stands at 40
  // and flees, one at 10 surrenders, and a pirate at 29 flees. Fleeing and surrendering draw no
  // roll, so those lists end with the player's own. When the enemy shoots, 1 misses and 3 hits,
  // followed by a damage roll; police add 10 to it, so 10 becomes 20.
  const std::vector<Case> cases = {
      {"BreakingShields",
       "pirate",
       4,
       100,
       false,
       {2, 20, 1},
       CombatCue::Hit,
       CombatEnding::None,
       "You hit the enemy ship for 20 damage.\n\nThe enemy ship missed you."},
      {"Miss",
       "police",
       100,
       100,
       false,
       {1, 3, 10},
       CombatCue::Miss,
       CombatEnding::None,
       "You missed the enemy ship.\n\nThe enemy ship hit you for 20 damage."},
      {"PirateUnder30FleesEvenAfterAMiss",
       "pirate",
       0,
       29,
       false,
       {1},
       CombatCue::Miss,
       CombatEnding::None,
       "You missed the enemy ship.\n\nThe enemy is attempting to flee!"},
      {"TraderAt40Flees",
       "trader",
       0,
       45,
       false,
       {2, 5},
       CombatCue::Hit,
       CombatEnding::None,
       "You hit the enemy ship for 5 damage.\n\nThe enemy is attempting to flee!"},
      {"TraderAt10Surrenders",
       "trader",
       0,
       10,
       false,
       {1},
       CombatCue::Miss,
       CombatEnding::Surrendered,
       "You missed the enemy ship.\n\nThe enemy ship hails you and surrenders!\nYou may board them and take their cargo."},
      {"RecognisingTraderFlees",
       "trader",
       100,
       60,
       true,
       {1},
       CombatCue::Miss,
       CombatEnding::None,
       "You missed the enemy ship.\n\nThe enemy is attempting to flee!"},
      {"TraderShootsBack",
       "trader",
       100,
       60,
       false,
       {1, 3, 5},
       CombatCue::Miss,
       CombatEnding::None,
       "You missed the enemy ship.\n\nThe enemy ship hit you for 5 damage."},
      {"KillEndsTheTurn", "pirate", 0, 5, false, {2, 5}, CombatCue::Hit, CombatEnding::EnemyDestroyed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Enemy hits wear the player down, so each case starts with a new player.
    initPlayer();
    meet(c.aiType, c.enemyShields, c.enemyHull);
    combatState.shouldFlee = c.shouldFlee;
    // Three cases here make the enemy flee, and a third attempt in one encounter is an escape.
    // Without this reset the last of them would end the fight instead of going on.
    combatState.enemyFleeCount = 0;
    platform::randomForceNext(c.draws);
    const CombatTurn turn = combatAttack();
    EXPECT_EQ(platform::randomForcedRemaining(), 0u);
    EXPECT_EQ(turn.cue, c.cue);
    EXPECT_EQ(turn.ending, c.ending);
    // After a kill the player reads the text that combatKill returns for the popup, so the combat
    // text is not compared.
    if (c.ending != CombatEnding::EnemyDestroyed) {
      EXPECT_EQ(combatState.newCombatText, c.text);
    }
  }
}

// Two attacks within one second must not replay the same draws.
TEST_F(CombatRulesTest, TwoAttacksInTheSameSecondDrawAfresh) {
  std::set<std::vector<int>> sequences;
  for (int attack = 0; attack < 8; ++attack) {
    // Eight calls fall in the same frozen second. If a call reseeded the generator from the
    // seconds alone, all eight sequences would be equal and the set would hold one.
    playerGetWeaponsHitRate();
    std::vector<int> draws;
    // Six draws out of a million values each make a chance repeat practically impossible, so a
    // duplicate sequence means the generator was set back.
    for (int i = 0; i < 6; ++i) draws.push_back(platform::randomInt(1, 1000000));
    sequences.insert(draws);
  }
  EXPECT_EQ(sequences.size(), 8u);
}

TEST_F(CombatRulesTest, EnemyHitOnTheLastShieldPointsNeverReachesTheHull) {
  struct Case {
    std::string aiType;
    int shieldsLevel, shields, hull, damageRoll;
    int shieldsAfter, hullAfter;
    std::string said;
  };
  // Shields of a single point absorb a whole hit of 25; unlike the player's shots, the excess is
  // dropped. Shields at level 3 take 5 off a hit, even when they are down: a trader's 5 becomes 0,
  // and a police roll of 5 becomes 15 with their bonus and then 10, leaving the hull at 90.
  const std::vector<Case> cases = {
      {"police", 0, 1, 100, 15, 0, 100, "The enemy ship hit you for 25 damage."},
      {"pirate", 0, 0, 100, 15, 0, 85, "The enemy ship hit you for 15 damage."},
      {"trader", 3, 50, 100, 5, 50, 100, "The enemy ship hit you for 0 damage."},
      {"police", 3, 0, 100, 5, 0, 90, "The enemy ship hit you for 10 damage."},
  };
  for (const Case& c : cases) {
    player.upgradeShields = c.shieldsLevel;
    player.shields = c.shields;
    player.hull = c.hull;
    meet(c.aiType);
    // The enemy's turn adds its sentence to the text already there, so the text has to be empty
    // for an exact comparison.
    combatState.newCombatText.clear();
    platform::randomForceNext({3, c.damageRoll});  // after a failed flee every faction shoots
    EXPECT_EQ(combatEnemyTurn(PlayerAction::Fled), CombatEnding::None);
    EXPECT_EQ(player.shields, c.shieldsAfter);
    EXPECT_EQ(player.hull, c.hullAfter);
    EXPECT_EQ(combatState.newCombatText, c.said);
  }
}

TEST_F(CombatRulesTest, DodgeRollRangeByNavigation) {
  for (int nav : {0, 1, 2, 5}) {
    player.upgradeNavigation = nav;
    meet("pirate");
    std::set<int> misses;
    int missed = 0;
    for (int i = 0; i < 4000; ++i) {
      combatState.newCombatText.clear();
      // Shields are refilled before each shot so that the player lasts through 4000 of them. A
      // destroyed player gets no text, which would spoil the count.
      player.shields = 100;
      combatEnemyTurn(PlayerAction::Fled);
      missed += combatState.newCombatText == "The enemy ship missed you.";
    }
    // The chance changes only at navigation 2, from 1 miss in 4 to 2 in 5. Levels 1 and 5 are
    // included to show that it does not move on either side of that step.
    EXPECT_NEAR(missed / 4000.0, nav >= 2 ? 2.0 / 5 : 1.0 / 4, 0.03) << nav;
  }
}

TEST_F(CombatRulesTest, HullBelowOneDestroysThePlayerWithoutAText) {
  player.shields = 0;
  player.hull = 10;
  meet("pirate");
  combatState.newCombatText = "You missed the enemy ship.\n\n";
  // The roll of 3 hits and the pirate does exactly 10, which brings the hull from 10 to 0. Zero
  // already counts as destroyed.
  platform::randomForceNext({3, 10});
  EXPECT_EQ(combatEnemyTurn(PlayerAction::Attacked), CombatEnding::PlayerDestroyed);
  EXPECT_EQ(player.hull, 0);
  // The half-built text of the player's attack stays as it was, because the defeat ending takes
  // over instead of redrawing the combat screen.
  EXPECT_EQ(combatState.newCombatText, "You missed the enemy ship.\n\n");
}

TEST_F(CombatRulesTest, WeaponsFourNeverMiss) {
  player.upgradeWeapons = 4;
  meet("pirate");
  for (int i = 0; i < 200; ++i) {
    // Refilled before every shot, so that 200 hits in a row each meet an enemy that is still
    // whole.
    combatState.enemyShields = combatState.enemyHull = 100;
    EXPECT_EQ(combatAttack().cue, CombatCue::Hit);
  }
}

// ---------------------------------------------------------------------------------------------
// Flight

TEST_F(CombatRulesTest, PlayerEscapesOnTheFleePastTheAllowance) {
  for (int nav : {0, 2, 3, 5}) {
    player.upgradeNavigation = nav;
    meet("pirate");
    combatState.playerFleeCount = 0;
    // Below navigation 3 the enemy keeps up with three attempts and the fourth gets away. From
    // level 3 on it keeps up with two, so the third succeeds.
    const int escapesAt = nav >= 3 ? 3 : 4;
    for (int press = 1; press <= escapesAt; ++press) {
      player.shields = 100;
      platform::randomForceNext({1});  // the enemy misses
      const CombatTurn turn = combatFlee();
      EXPECT_EQ(turn.cue, CombatCue::Flee);
      if (press < escapesAt) {
        EXPECT_EQ(turn.ending, CombatEnding::None) << nav << " " << press;
        EXPECT_EQ(combatState.newCombatText,
                  "You try to flee, but the enemy chases you!\n\nThe enemy ship missed you.");
      } else {
        EXPECT_EQ(turn.ending, CombatEnding::PlayerEscaped) << nav << " " << press;
        // Once the player is away there is no shot for the forced miss to decide, so it is removed
        // before the next level's presses.
        platform::randomClearForced();
      }
    }
  }
}

TEST_F(CombatRulesTest, EnemyEscapesAtItsThirdAttemptOrFourthWithNavigationFour) {
  for (int nav : {0, 4}) {
    player.upgradeNavigation = nav;
    // With no shields and a hull of 20 the police choose flight over shooting, so each turn below
    // is one flee attempt.
    meet("police", 0, 20);
    combatState.enemyFleeCount = 0;
    const int escapesAt = nav >= 4 ? 4 : 3;
    for (int attempt = 1; attempt <= escapesAt; ++attempt) {
      combatState.newCombatText.clear();
      // The action must be Attacked. After a failed flee by the player the enemy shoots whatever
      // its condition, and no attempt would be counted.
      const CombatEnding ending = combatEnemyTurn(PlayerAction::Attacked);
      EXPECT_EQ(ending, attempt < escapesAt ? CombatEnding::None : CombatEnding::EnemyEscaped) << nav;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Reputation, kills and bounty

TEST_F(CombatRulesTest, ReputationFigures) {
  struct Case {
    const char* name;
    std::string aiType;
    int police, pirate, trader;  // before
    std::function<void()> act;
    int policeAfter, pirateAfter, traderAfter;
  };
  auto kill = [] {
    combatState.enemyShields = 0;
    combatState.enemyHull = 1;
    // The attack uses the first two rolls, for the hit and the damage, and combatKill uses the
    // third. Forcing them keeps the kill certain and the wreck empty, so only the reputations
    // differ between cases.
    platform::randomForceNext({2, 20, 2});  // a hit, then no debris
    combatAttack();
    combatKill();
  };
  auto escape = [] {
    // Three attempts already made means that the next one escapes at a new player's navigation
    // level, so one call is enough.
    combatState.playerFleeCount = 3;
    combatFlee();
  };
  auto enemyEscapes = [] {
    combatState.enemyHull = 10;
    // The next attempt is the third, which succeeds. The turn is called directly, without an
    // attack by the player, so only the escape itself moves the trust.
    combatState.enemyFleeCount = 2;
    combatEnemyTurn(PlayerAction::Attacked);
  };
  // Attacking and killing police works out as a drop to -100, if trust was higher, and 15 more: 20
  // ends at -115 and -300 at -315. Traders drop to 0 in the same way, so 50 ends at -15 and -20 at
  // -35. Escaping police sets trust to -50, even from 200, unless they are already hostile, when
  // it costs 15. At either ceiling the figures stay put instead of passing it.
  const std::vector<Case> cases = {
      {"PoliceKilledAt20", "police", 20, 0, 50, kill, -115, 0, 50},
      {"PoliceKilledWhileHostile", "police", -300, 0, 50, kill, -315, 0, 50},
      {"PirateKilled", "pirate", 0, 0, 50, kill, 5, 10, 55},
      {"TraderKilled", "trader", 0, 0, 50, kill, 0, 0, -15},
      {"TraderKilledAtMinus20", "trader", 0, 0, -20, kill, 0, 0, -35},
      {"EscapePoliceAtMinus30", "police", -30, 0, 50, escape, -50, 0, 50},
      {"EscapePoliceAtMinus100", "police", -100, 0, 50, escape, -115, 0, 50},
      {"EscapePoliceAt200", "police", 200, 0, 50, escape, -50, 0, 50},
      {"EscapePirate", "pirate", 0, 7, 50, escape, 0, 2, 50},
      {"EscapeTrader", "trader", 0, 0, 50, escape, 0, 0, 45},
      {"PirateEscapes", "pirate", 0, 0, 50, enemyEscapes, 0, 5, 50},
      {"PoliceEscape", "police", 0, 0, 50, enemyEscapes, -10, 0, 50},
      {"TraderEscapes", "trader", 0, 0, 50,
       [] {
         // A hull of 40 makes a trader flee. The 10 used by enemyEscapes would make it surrender,
         // and no escape would happen.
         combatState.enemyHull = 40;
         combatState.enemyFleeCount = 2;
         combatEnemyTurn(PlayerAction::Attacked);
       },
       0, 0, 45},
      {"SavedExtremesStayAtTheCeiling", "pirate", kCountCeiling, kCountCeiling, kCountCeiling, kill, kCountCeiling,
       kCountCeiling, kCountCeiling},
      {"PoliceAtTheFloorStayThere", "police", -kCountCeiling, 0, 50, kill, -kCountCeiling, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This has to come before the trust values are set, as it would overwrite them with a new
    // player's.
    initPlayer();
    player.policeTrust = c.police;
    player.pirateTrust = c.pirate;
    player.traderTrust = c.trader;
    meet(c.aiType);
    c.act();
    // Drops any forced roll the action did not use, so that it cannot decide something in the next
    // case.
    platform::randomClearForced();
    EXPECT_EQ(player.policeTrust, c.policeAfter);
    EXPECT_EQ(player.pirateTrust, c.pirateAfter);
    EXPECT_EQ(player.traderTrust, c.traderAfter);
  }
}

TEST_F(CombatRulesTest, KillCountsAndBounty) {
  struct Case {
    std::string aiType;
    int credits, pirates, police, traders;
  };
  // A new player holds 4000 credits, and only a pirate carries a bounty: 4000 + 1500 = 5500. Each
  // kill raises its own faction's counter and leaves the other two at 0.
  const std::vector<Case> cases = {{"pirate", 5500, 1, 0, 0}, {"police", 4000, 0, 1, 0}, {"trader", 4000, 0, 0, 1}};
  for (const Case& c : cases) {
    initPlayer();
    meet(c.aiType);
    platform::randomForceNext({2});
    // The enemy still has full shields and hull here. combatKill settles a kill without checking
    // them, so deciding that the enemy is destroyed is up to the caller.
    combatKill();
    EXPECT_EQ(player.credits, c.credits) << c.aiType;
    EXPECT_EQ(player.piratesKilled, c.pirates);
    EXPECT_EQ(player.policeKilled, c.police);
    EXPECT_EQ(player.tradersKilled, c.traders);
  }
  // A bounty stops at the ceiling a save can hold.
  player.credits = kCreditsCeiling - 10;
  meet("pirate");
  platform::randomForceNext({2});
  combatKill();
  EXPECT_EQ(player.credits, kCreditsCeiling);
}

TEST_F(CombatRulesTest, KilledEnemyTexts) {
  // The space at the end is part of the text. It stays in front of the blank line when debris is
  // found, and at the very end when there is none.
  const std::string bounty = "You collect a bounty of 1500 credits for destroying the pirate. ";
  struct Case {
    const char* name;
    std::string aiType;
    int heldSpice;  // of a 20-unit hold
    int scanning;
    std::vector<int> draws;  // debris roll (below scanning 2), then the good
    CombatOutcome outcome;
  };
  // Of a 20-unit hold, 19 units of Spice leave room for the single unit found, so the "cargo"
  // popup offers it. With 20 the find is still named, but the popup is a plain "okay" one with an
  // empty cargo list. At scanning 2 debris is certain, so the one roll picks the good.
  const std::vector<Case> cases = {
      {"PirateFullHold",
       "pirate",
       20,
       0,
       {1, 6},
       {"okay",
        "Killed Enemy",
        "You have destroyed the enemy ship! " + bounty +
            "\n\nA scan of the wreckage reveals one intact unit of Water. However, you do not have enough free cargo "
            "space to hold it.",
        {}}},
      {"PirateFullHoldScanning2",
       "pirate",
       20,
       2,
       {13},
       {"okay",
        "Killed Enemy",
        "You have destroyed the enemy ship! " + bounty +
            "\n\nA scan of the wreckage reveals one intact unit of Machinery. However, you do not have enough free "
            "cargo space to hold it.",
        {}}},
      {"PirateOneFreeUnit",
       "pirate",
       19,
       0,
       {1, 1},
       {"cargo",
        "Killed Enemy",
        "You have destroyed the enemy ship! " + bounty +
            "\n\nA scan of the wreckage reveals one intact unit of Drones. Do you wish to retrieve it?",
        {{"Drones", 1}}}},
      {"PoliceDebris",
       "police",
       0,
       0,
       {1, 5},
       {"cargo",
        "Killed Enemy",
        "You have destroyed the enemy ship! \n\nA scan of the wreckage reveals one intact unit of Spice. Do you "
        "wish to retrieve it?",
        {{"Spice", 1}}}},
      {"PirateNoDebris",
       "pirate",
       0,
       0,
       {2},
       {"okay",
        "Killed Enemy",
        "You have destroyed the enemy ship! A scan of the wreckage did not reveal any intact cargo. " + bounty,
        {}}},
      {"TraderNoDebris",
       "trader",
       0,
       1,
       {2},
       {"okay",
        "Killed Enemy",
        "You have destroyed the enemy ship! A scan of the wreckage did not reveal any intact cargo.",
        {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    initPlayer();
    player.upgradeScanning = c.scanning;
    cargoTypes.at("Spice").quantity = c.heldSpice;
    meet(c.aiType);
    platform::randomForceNext(c.draws);
    const CombatOutcome outcome = combatKill();
    EXPECT_EQ(platform::randomForcedRemaining(), 0u);
    EXPECT_EQ(outcome.popupType, c.outcome.popupType);
    EXPECT_EQ(outcome.title, c.outcome.title);
    EXPECT_EQ(outcome.description, c.outcome.description);
    // This must stop the test on a mismatch, since the loop below indexes both lists by the length
    // of the first.
    ASSERT_EQ(outcome.cargoList.size(), c.outcome.cargoList.size());
    for (std::size_t i = 0; i < outcome.cargoList.size(); ++i) {
      EXPECT_EQ(outcome.cargoList[i].cargoName, c.outcome.cargoList[i].cargoName);
      EXPECT_EQ(outcome.cargoList[i].units, c.outcome.cargoList[i].units);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The ignore tracker

TEST_F(CombatRulesTest, IgnoreTrackerCountsPoliceAndTradersAndAttackResetsIt) {
  struct Case {
    std::string aiType;
    int before, afterIgnore, afterAttack;
  };
  // Police and traders raise the tracker by one when ignored and set it back to 0 when attacked;
  // pirates do neither. A tracker at -1 is left alone by both actions, so it can go neither up to
  // 0 nor back into counting.
  const std::vector<Case> cases = {
      {"police", 3, 4, 0},    {"trader", 9, 10, 0},   {"pirate", 3, 3, 3},
      {"police", -1, -1, -1}, {"trader", -1, -1, -1}, {"pirate", -1, -1, -1},
  };
  for (const Case& c : cases) {
    meet(c.aiType);
    settings.ignoreTracker = c.before;
    combatCountIgnore();
    EXPECT_EQ(settings.ignoreTracker, c.afterIgnore) << c.aiType << " " << c.before;
    // The starting value is restored so that the attack is measured from the same point as the
    // ignore, not from its result.
    settings.ignoreTracker = c.before;
    // The rolls are left free because the tracker has to end the same whether the shot hits or
    // misses.
    combatAttack();
    EXPECT_EQ(settings.ignoreTracker, c.afterAttack) << c.aiType << " " << c.before;
  }
}

}  // namespace
}  // namespace quorvane
