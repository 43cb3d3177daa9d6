// Yielding, police searches, the spatial warp, the confiscation, the bribe and boarding, as rules
// over the player record and the hold, with forced draws.
#include <gtest/gtest.h>

#include <climits>

#include "combat/yield_rules.h"
#include "state/amounts.h"
#include "tests/combat/endings_fixture.h"

namespace quorvane::testing {
namespace {

// Checks what happens when the player gives in during combat, is searched, pays or refuses a
// bribe, or boards a trader. Each test puts values into the shared player record and the ship's
// hold, calls one or more of the rules, and compares the returned popup, the goods left, the
// credits and the trust. The table tests run many rows over that same state, so each row resets
// the hold first, and where a rule's change would carry over to the next row, the player record
// too. Random choices are forced beforehand, which makes the expected goods and texts exact. The
// strings at the top are pieces of expected popup text that several tests join together.
const std::string kConfiscationText =
    "The officer inspects your cargo holds, and finds your illegal goods. He confiscates your entire cargo hold, "
    "and fines you 1000 credits.";
// Starts with a space because the fine is written directly in front of it, as in "they fine you "
// + "5000" + this ending.
const std::string kProbationEnding =
    " credits for the problems you have caused them. You are now under probation, and your ship will be searched "
    "much more often.";
// Appended to the loot texts from cargo level 2 up, where the looter takes about half of a stack.
// The leading space separates it from the sentence before.
const std::string kHolographic =
    " The holographic displays in your cargo hold hide some of your cargo, reducing the amount he takes.";

// ---------------------------------------------------------------------------------------------
// The spatial warp

struct WarpCase {
  const char* name;
  int cargoLevel;
  Hold illegal;
  // Units of each good the warp hides. One allowance of 15 is shared and filled in this order: 12
  // Drones leave 3 for Biotics, and then nothing for Firearms.
  int keptDrones, keptBiotics, keptFirearms;
  // True as soon as one illegal unit does not fit in the allowance, so 15 Drones give false and 16
  // give true.
  bool found;
};

// The limit is on the total, not on each good: 10 Biotics and 6 Firearms make 16, so one firearm
// is exposed, while 5 + 5 + 5 just fits. Level 3 has no allowance at all, so a single drone is
// found there.
TEST_F(EndingsRules, SpatialWarpHidesUpToFifteenUnitsInListOrder) {
  const WarpCase cases[] = {
      {"15 units are all hidden", 4, {{"Drones", 15}}, 15, 0, 0, false},
      {"the 16th unit is found", 4, {{"Drones", 16}}, 15, 0, 0, true},
      {"drones first, then biotics", 4, {{"Drones", 12}, {"Biotics", 6}, {"Firearms", 4}}, 12, 3, 0, true},
      {"biotics and firearms fill the rest", 4, {{"Biotics", 10}, {"Firearms", 6}}, 0, 10, 5, true},
      {"three goods within the allowance", 5, {{"Drones", 5}, {"Biotics", 5}, {"Firearms", 5}}, 5, 5, 5, false},
      {"cargo level 3 hides nothing", 3, {{"Drones", 1}}, 0, 0, 0, true},
      {"nothing aboard", 0, {}, 0, 0, 0, false},
  };
  for (const WarpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh hold, goods from an earlier row could use up part of this row's allowance.
    initCargo();
    player.upgradeCargo = c.cargoLevel;
    hold(c.illegal);
    const SpatialWarpAllowance kept = spatialWarpAllowance();
    EXPECT_EQ(kept.drones, c.keptDrones);
    EXPECT_EQ(kept.biotics, c.keptBiotics);
    EXPECT_EQ(kept.firearms, c.keptFirearms);
    EXPECT_EQ(illegalGoodsFound(), c.found);
  }
}

// ---------------------------------------------------------------------------------------------
// The confiscation

struct ConfiscationCase {
  const char* name;
  int cargoLevel;
  int credits;
  Hold before;
  // Goods with no units left do not appear in the list, so an emptied hold compares equal to {}.
  Hold after;
  // The fine of 1000 stops at 0 (600 becomes 0, 5000 becomes 4000), but a balance already below 0
  // stays as it is: -300 is neither lowered further nor lifted to 0.
  int creditsAfter;
  std::string text;
};

// Legal trade goods go too, which is why the 5 Spice vanish beside the illegal ones. The warp's
// share comes back afterwards: all 12 Drones, then 3 of the 6 Biotics, which gives the 15 units
// named in the text. Quest goods such as the Fabrication Kit are left alone.
TEST_F(EndingsRules, ConfiscationEmptiesTradeGoodsFinesAndPutsBackWhatTheWarpHid) {
  const ConfiscationCase cases[] = {
      {"warp keeps 12 drones and 3 biotics",
       4,
       600,
       {{"Drones", 12}, {"Biotics", 6}, {"Firearms", 4}, {"Spice", 5}},
       {{"Drones", 12}, {"Biotics", 3}},
       0,
       kConfiscationText + " However, the officer misses 15 units of illegal goods, thanks to your spatial warp."},
      {"no warp: the whole hold, quest goods stay",
       0,
       5000,
       {{"Drones", 3}, {"Water", 2}, {"Fabrication Kit", 2}},
       {{"Fabrication Kit", 2}},
       4000,
       kConfiscationText},
      {"credits a damaged save left below 0 are not raised", 0, -300, {{"Firearms", 1}}, {}, -300, kConfiscationText},
  };
  for (const ConfiscationCase& c : cases) {
    SCOPED_TRACE(c.name);
    initCargo();
    player.upgradeCargo = c.cargoLevel;
    player.credits = c.credits;
    hold(c.before);
    const CombatOutcome outcome = confiscateHold();
    EXPECT_EQ(outcome.title, "Inspection");
    EXPECT_EQ(outcome.popupType, "okay");
    // The text names 1000 credits even in the row where the player had 600 to lose.
    EXPECT_EQ(outcome.description, c.text);
    EXPECT_EQ(heldGoods(), c.after);
    EXPECT_EQ(player.credits, c.creditsAfter);
  }
}

// ---------------------------------------------------------------------------------------------
// Yielding to a pirate or a trader

struct LootCase {
  const char* name;
  // Below level 2 the whole stack is taken. From level 2 up it is half, rounded up: of 7 units 4
  // go and 3 stay.
  int cargoLevel;
  Hold before;
  // Counts from 1 and follows the cargo list, not the order written in the row. Draw 2 therefore
  // takes Water in the third case, although the row names Water first.
  int draw;  // which owned good, in list order
  Hold after;
  std::string takenLine;
};

// One stack is hit and the others stay whole. The INT_MAX row guards the rounding: adding 1 before
// halving would overflow an int, while the right split is 1073741824 taken and 1073741823 left.
TEST_F(EndingsRules, PirateTakesWhatTheCargoLevelAllowsOfOneStack) {
  const LootCase cases[] = {
      {"all 7 spice without holographic displays", 0, {{"Spice", 7}}, 1, {}, "7 units of Spice"},
      {"4 of 7 with cargo level 2", 2, {{"Spice", 7}}, 1, {{"Spice", 3}}, "4 units of Spice"},
      {"the second owned good in list order",
       0,
       {{"Water", 2}, {"Drones", 3}, {"Metal Ore", 9}},
       2,
       {{"Drones", 3}, {"Metal Ore", 9}},
       "2 units of Water"},
      {"a stack as large as an int holds",
       3,
       {{"Robots", INT_MAX}},
       1,
       {{"Robots", INT_MAX / 2}},
       "1073741824 units of Robots"},
  };
  for (const LootCase& c : cases) {
    SCOPED_TRACE(c.name);
    initCargo();
    player.upgradeCargo = c.cargoLevel;
    hold(c.before);
    // One draw is enough, since the amount follows from the stack and the cargo level. The check
    // after the call fails if the rule did not use the draw.
    forceDraws({c.draw});
    const CombatOutcome outcome = yieldToPirate();
    expectAllDrawsUsed();
    EXPECT_EQ(outcome.title, "Looted");
    EXPECT_EQ(heldGoods(), c.after);
    EXPECT_EQ(outcome.description,
              "The pirate boards your ship, and at gunpoint removes some of your cargo. He laughs to himself, and "
              "leaves." +
                  std::string(c.cargoLevel >= 2 ? kHolographic : "") + "\n\nThe pirate takes a total of " +
                  c.takenLine + ".");
  }
  // The loop does not reset the player record, so a trust change made by one of its rows would
  // carry through to this check.
  EXPECT_EQ(player.pirateTrust, 0);
}

// The amounts follow the pirate's rule, but the text gives neither the good nor the number. The
// cost on top is 5 points of trader trust, from 50 to 45.
TEST_F(EndingsRules, TraderTakesTheSameAmountsWithoutNamingThemAndLosesNothingButTrust) {
  for (int level : {0, 2}) {
    SCOPED_TRACE(level);
    initCargo();
    // Needed in each pass because yielding lowers the trust: without it the second pass would end
    // at 40. It has to come before the cargo level is set, or the reset would undo that.
    initPlayer();
    player.upgradeCargo = level;
    hold({{"Spice", 7}});
    forceDraws({1});
    const CombatOutcome outcome = yieldToTrader();
    EXPECT_EQ(cargoGetQuantity("Spice"), level >= 2 ? 3 : 0);
    EXPECT_EQ(player.traderTrust, 45);
    EXPECT_EQ(outcome.title, "Looted");
    EXPECT_EQ(outcome.description,
              "The trader ceases firing, and boards your ship. He laughs at you for surrending to a trader, and "
              "then takes some of your cargo as payment for attacking him." +
                  std::string(level >= 2 ? kHolographic : ""));
  }
}

// Quest goods are not loot, so a hold with nothing else counts as empty and no draw is forced.
// Both yields can run on the same hold because the pirate leaves it unchanged.
TEST_F(EndingsRules, LootersFindNothingInAHoldOfQuestGoods) {
  hold({{"Research Equipment", 4}});
  const CombatOutcome pirate = yieldToPirate();
  const CombatOutcome trader = yieldToTrader();
  EXPECT_EQ(pirate.description,
            "The pirate boards your ship, and at gunpoint searches your cargo hold. Not finding anything, he "
            "angrily returns to his ship and leaves.");
  EXPECT_EQ(trader.description,
            "The trader ceases firing, and scans your ship for cargo. Detecting none, the trader continues along "
            "his original path.");
  EXPECT_EQ(heldGoods(), (Hold{{"Research Equipment", 4}}));
  // The trust drops by 5 even though the trader took nothing.
  EXPECT_EQ(player.traderTrust, 45);
}

// The trust starts at its lowest allowed value, so a plain subtraction of 5 would leave the
// permitted range. The rule has to stop at the limit instead.
TEST_F(EndingsRules, TraderTrustAtTheFloorDoesNotWrap) {
  player.traderTrust = -kCountCeiling;
  yieldToTrader();
  EXPECT_EQ(player.traderTrust, -kCountCeiling);
}

// ---------------------------------------------------------------------------------------------
// Yielding to the police

struct SurrenderCase {
  const char* name;
  int policeTrust;
  int credits;
  int cargoLevel;
  Hold before;
  // Unlike a confiscation, a surrender costs just the illegal goods the warp does not hide. Water
  // and Spice stay aboard.
  Hold after;
  int creditsAfter;
  std::string text;  // up to the fine
  // The fine stated in the text, which can be more than what is paid: with 300 credits and a fine
  // of 5000 the balance ends at 0. It is a long long because the INT_MIN row gives 107374182400.
  long long fine;
};

// The fine is 50 credits for each point of trust below 0, but at least 1000. Trust -100 gives
// 5000, -20 gives exactly 1000, and 250 still pays the minimum. Negating INT_MIN as an int would
// overflow, so the rule must widen the value before it multiplies.
TEST_F(EndingsRules, PoliceFineTheSurrenderTakeWhatTheyFindAndSetProbation) {
  const std::string sweep =
      "The police board your ship and perform a sweep for illegal goods. Finding none, they fine you ";
  const SurrenderCase cases[] = {
      {"hostile police fine 50 per point", -100, 8000, 0, {{"Water", 3}}, {{"Water", 3}}, 3000, sweep, 5000},
      {"at -20 the fine is the least, 1000", -20, 8000, 0, {}, {}, 7000, sweep, 1000},
      {"good standing still pays 1000", 250, 8000, 0, {}, {}, 7000, sweep, 1000},
      {"credits never go below 0", -100, 300, 0, {}, {}, 0, sweep, 5000},
      {"illegal goods taken, the rest stays",
       0,
       4000,
       0,
       {{"Drones", 3}, {"Water", 4}},
       {{"Water", 4}},
       3000,
       "The police board your ship, confiscate your illegal goods, and fine you ",
       1000},
      {"the warp hides all 10 drones",
       0,
       4000,
       4,
       {{"Drones", 10}},
       {{"Drones", 10}},
       3000,
       "The police board your ship, but do not find your illegal goods, thanks to your spatial warp. They fine "
       "you ",
       1000},
      {"the warp keeps 15 of 20",
       0,
       4000,
       4,
       {{"Drones", 20}, {"Spice", 1}},
       {{"Drones", 15}, {"Spice", 1}},
       3000,
       "The police board your ship, confiscate your illegal goods (except for the 15 hidden in your spatial "
       "warp), and fine you ",
       1000},
      {"the lowest stored trust: a huge fine, credits stop at 0",
       INT_MIN,
       4000,
       0,
       {},
       {},
       0,
       sweep,
       -static_cast<long long>(INT_MIN) * 50},
  };
  for (const SurrenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    initCargo();
    // Resets what the previous row's surrender left in the record. The row's own values must be
    // set after this call, or they would be lost.
    initPlayer();
    player.policeTrust = c.policeTrust;
    player.credits = c.credits;
    player.upgradeCargo = c.cargoLevel;
    hold(c.before);
    const CombatOutcome outcome = yieldToPolice();
    EXPECT_EQ(outcome.title, "Surrender");
    EXPECT_EQ(outcome.description, c.text + std::to_string(c.fine) + kProbationEnding);
    EXPECT_EQ(heldGoods(), c.after);
    EXPECT_EQ(player.credits, c.creditsAfter);
    // Probation sets the trust to -50 instead of subtracting from it: 250 falls to it, while -100
    // and INT_MIN rise to it.
    EXPECT_EQ(player.policeTrust, -50);
    EXPECT_TRUE(player.hasBeenInspected);
  }
}

TEST_F(EndingsRules, YieldGoesToTheFactionMet) {
  player.credits = 4000;
  EXPECT_EQ(yieldTo("police").title, "Surrender");
  EXPECT_EQ(yieldTo("pirate").title, "Looted");
  // Pirate and trader share the title "Looted", so the title alone cannot tell which rule ran.
  // Trader trust can: it is still 50 here and drops to 45 once the trader's rule runs.
  EXPECT_EQ(player.traderTrust, 50);
  yieldTo("trader");
  EXPECT_EQ(player.traderTrust, 45);
}

// ---------------------------------------------------------------------------------------------
// Submitting to a search

TEST_F(EndingsRules, CleanSearchRaisesPoliceTrustAndCountsNoBribe) {
  struct Case {
    const char* name;
    int cargoLevel;
    // Also the expected hold afterwards, since a clean search removes nothing.
    Hold before;
    std::string text;
  };
  // The warp's extra sentence is added just when it hid something. Owning a warp with legal goods
  // aboard gives this plain text.
  const std::string clean =
      "The officer inspects your cargo holds, and finds no illegal goods. He makes a note of this in his logs, "
      "thanks you, and leaves.";
  const Case cases[] = {
      {"nothing illegal", 0, {{"Water", 5}}, clean},
      {"15 units hidden by the warp",
       4,
       {{"Drones", 10}, {"Firearms", 5}},
       clean + " The spatial warp has successfully hidden your illegal goods!"},
      {"a warp with nothing to hide says nothing", 4, {{"Water", 5}}, clean},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    initCargo();
    // A clean search adds 10 to the police trust, so without this reset the second row would reach
    // 20 instead of 10.
    initPlayer();
    player.upgradeCargo = c.cargoLevel;
    hold(c.before);
    const SearchResult result = submitToSearch();
    EXPECT_EQ(result.finding, SearchFinding::Clean);
    EXPECT_EQ(result.outcome.title, "Inspection");
    EXPECT_EQ(result.outcome.description, c.text);
    EXPECT_EQ(heldGoods(), c.before);
    EXPECT_EQ(player.policeTrust, 10);
    EXPECT_EQ(player.bribes, 0);
    EXPECT_TRUE(player.hasBeenInspected);
  }
}

// Moves one unit across the limit of 15. Calling hold again sets the quantity and does not add to
// it, so the second search sees 16 Drones, not 31.
TEST_F(EndingsRules, TheSixteenthHiddenUnitTurnsASearchIntoABribe) {
  player.upgradeCargo = 4;
  hold({{"Drones", 15}});
  EXPECT_EQ(submitToSearch().finding, SearchFinding::Clean);
  hold({{"Drones", 16}});
  const SearchResult result = submitToSearch();
  EXPECT_EQ(result.finding, SearchFinding::BribeOffered);
  // Just the second search counts, as the clean one before it leaves the number at 0.
  EXPECT_EQ(player.bribes, 1);
  // An offer alone takes nothing. The goods stay until the player pays or refuses.
  EXPECT_EQ(cargoGetQuantity("Drones"), 16);
}

// The search raises the count first and then asks 500 credits times the new count, so the three
// searches cost 500, 1000 and 1500. Refusing, or being unable to pay, does not bring the price
// down.
TEST_F(EndingsRules, BribePriceRisesWithEverySearchThatFindsGoodsPaidOrNot) {
  hold({{"Biotics", 1}});
  player.credits = 4000;
  const SearchResult first = submitToSearch();
  EXPECT_EQ(first.finding, SearchFinding::BribeOffered);
  EXPECT_EQ(first.outcome.title, "Bribe");
  EXPECT_EQ(first.outcome.description,
            "The officer does a cursory scan of your ship. He lets you know that for a meer 500 cr, he could make "
            "this whole inspection problem go away.");
  refuseBribe();

  // The refusal above confiscated the hold, so there must be illegal goods again for the next
  // search to find.
  hold({{"Biotics", 1}});
  player.credits = 700;  // the second bribe, 1000, is out of reach: confiscation, still counted
  const SearchResult second = submitToSearch();
  EXPECT_EQ(second.finding, SearchFinding::Confiscated);
  EXPECT_EQ(second.outcome.description, kConfiscationText);
  EXPECT_EQ(player.bribes, 2);
  // The fine is 1000 and the player had 700, so the balance stops at 0.
  EXPECT_EQ(player.credits, 0);

  hold({{"Biotics", 1}});
  // Exactly the third price, 3 x 500. Credits equal to the price are enough for an offer.
  player.credits = 1500;
  const SearchResult third = submitToSearch();
  EXPECT_EQ(third.finding, SearchFinding::BribeOffered);
  EXPECT_NE(third.outcome.description.find("for a meer 1500 cr,"), std::string::npos);
}

TEST_F(EndingsRules, StoredBribeCountsOutsideTheRulesNeverPayOrTakeTooMuch) {
  struct Case {
    const char* name;
    int storedBribes;
    int credits;
    SearchFinding finding;
    // The count after the search. It stays at kCountCeiling instead of passing it, and -7 is
    // treated as 0 before the search adds 1.
    int bribesAfter;
    // The row with the confiscation does not use this value; its balance is checked in the else
    // branch. In the last row the price is 500 x (kCreditsCeiling / 500 - 1), which leaves 500
    // credits.
    int creditsAfterPaying;  // when a bribe is offered and paid
  };
  const Case cases[] = {
      {"the largest count: no one can pay, confiscation", kCountCeiling, kCreditsCeiling, SearchFinding::Confiscated,
       kCountCeiling, 0},
      {"a count below 0 asks the first price", -7, 4000, SearchFinding::BribeOffered, 1, 3500},
      {"the largest credits pay a price near the top", kCreditsCeiling / 500 - 2, kCreditsCeiling,
       SearchFinding::BribeOffered, kCreditsCeiling / 500 - 1, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    initCargo();
    initPlayer();
    player.bribes = c.storedBribes;
    player.credits = c.credits;
    hold({{"Firearms", 2}});
    const SearchResult result = submitToSearch();
    EXPECT_EQ(result.finding, c.finding);
    EXPECT_EQ(player.bribes, c.bribesAfter);
    if (c.finding == SearchFinding::BribeOffered) {
      // The price comes from the count that submitToSearch has just stored, so the search has to
      // run first.
      EXPECT_EQ(payBribe().title, "Paid Bribe");
      EXPECT_EQ(player.credits, c.creditsAfterPaying);
      EXPECT_GE(player.credits, 0);
      EXPECT_EQ(cargoGetQuantity("Firearms"), 2);
    } else {
      // Written for a row that starts with kCreditsCeiling credits. Another confiscation row with
      // a different balance would need its own expected value.
      EXPECT_EQ(player.credits, kCreditsCeiling - 1000);
      EXPECT_EQ(cargoGetQuantity("Firearms"), 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Paying or refusing the bribe

TEST_F(EndingsRules, PayingExactlyTheFirstPriceLeavesNothingButTheCargo) {
  // Stands in for a search that found goods: a count of 1 means a price of 500.
  player.bribes = 1;
  player.credits = 500;
  player.policeTrust = 30;
  hold({{"Drones", 4}, {"Water", 2}});
  const CombatOutcome outcome = payBribe();
  EXPECT_EQ(outcome.title, "Paid Bribe");
  EXPECT_EQ(outcome.description,
            "The officer collects the credits, and punches something into his computer. \"A pleasure doing "
            "business with you\" he smirks as he flies away.");
  EXPECT_EQ(player.credits, 0);
  // Paying costs credits and nothing else. The trust stays at 30, and the illegal Drones stay
  // aboard with the Water.
  EXPECT_EQ(player.policeTrust, 30);
  EXPECT_EQ(heldGoods(), (Hold{{"Drones", 4}, {"Water", 2}}));
}

// A count of 3 asks 1500, more than the 1000 at hand. payBribe then takes the path of a refusal,
// which the title "Inspection" and the emptied hold show.
TEST_F(EndingsRules, PayingAPriceAboveTheCreditsTakesNothingAndRefusesInstead) {
  player.bribes = 3;
  player.credits = 1000;
  hold({{"Drones", 4}});
  const CombatOutcome outcome = payBribe();
  EXPECT_EQ(outcome.title, "Inspection");
  EXPECT_EQ(player.credits, 0);  // the confiscation's fine, not the 1500 asked
  EXPECT_EQ(cargoGetQuantity("Drones"), 0);
}

// Goodwill is lost before the penalty is applied: trust above 0 drops to 0 and then by 10, so 150
// ends at -10 just as 0 does. Trust below 0 simply loses 10, from -40 to -50, and the lowest
// allowed value stays where it is.
TEST_F(EndingsRules, RefusingLowersPoliceTrustAndConfiscates) {
  struct Case {
    int trust, credits, trustAfter, creditsAfter;
  };
  const Case cases[] = {
      {150, 4000, -10, 3000}, {-40, 4000, -50, 3000}, {0, 600, -10, 0}, {-kCountCeiling, 0, -kCountCeiling, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trust);
    initCargo();
    player.policeTrust = c.trust;
    player.credits = c.credits;
    player.bribes = 1;
    hold({{"Firearms", 3}, {"Spice", 2}});
    const CombatOutcome outcome = refuseBribe();
    EXPECT_EQ(outcome.title, "Inspection");
    // The exact text also shows that no warp was at work, since there is no sentence about missed
    // units.
    EXPECT_EQ(outcome.description, kConfiscationText);
    EXPECT_EQ(player.policeTrust, c.trustAfter);
    EXPECT_EQ(player.credits, c.creditsAfter);
    EXPECT_TRUE(heldGoods().empty());
  }
}

// ---------------------------------------------------------------------------------------------
// Boarding

// The cargo an outcome popup offers, as (good, units) pairs.
std::vector<std::pair<std::string, int>> offered(const CombatOutcome& outcome) {
  std::vector<std::pair<std::string, int>> pairs;
  // Plain pairs can be compared and printed by the test library without CargoOffer needing
  // operators of its own.
  for (const CargoOffer& entry : outcome.cargoList) pairs.emplace_back(entry.cargoName, entry.units);
  return pairs;
}

struct BoardingCase {
  const char* name;
  Hold before;  // fills the 20-unit hold
  // Forced in this order, first the good and then the units found. Good 2 is Spice and good 10 is
  // Machinery.
  int goodDraw, unitsDraw;
  std::string popupType;
  std::string title;
  std::vector<std::pair<std::string, int>> offer;
};

// The offer is the smaller of the find and the free space: with 17 of 20 units used, a find of 10
// becomes an offer of 3. A hold at 25 of 20 has negative free space and must count as full, not
// give a negative offer.
TEST_F(EndingsRules, BoardingOffersWhatFitsOrLetsTheShipGo) {
  const BoardingCase cases[] = {
      {"an empty hold takes the whole find", {}, 2, 7, "cargo", "Boarding", {{"Spice", 7}}},
      {"3 free units offer at most 3", {{"Water", 17}}, 10, 10, "cargo", "Boarding", {{"Machinery", 3}}},
      {"a full hold", {{"Water", 20}}, 1, 5, "okay", "Cargo Full", {}},
      {"a hold over capacity", {{"Fabrication Kit", 25}}, 1, 5, "okay", "Cargo Full", {}},
  };
  for (const BoardingCase& c : cases) {
    SCOPED_TRACE(c.name);
    initCargo();
    initPlayer();
    hold(c.before);
    forceDraws({c.goodDraw, c.unitsDraw});
    const CombatOutcome outcome = boardTrader();
    // Holds for the full holds too, so both draws are made even when nothing can be offered.
    expectAllDrawsUsed();
    EXPECT_EQ(outcome.popupType, c.popupType);
    EXPECT_EQ(outcome.title, c.title);
    EXPECT_EQ(offered(outcome), c.offer);
    EXPECT_EQ(heldGoods(), c.before);  // nothing is taken before "take"
    // Boarding costs 10 points of trust, from 50 to 40, whether or not there is room for the
    // goods.
    EXPECT_EQ(player.traderTrust, 40);
  }
}

TEST_F(EndingsRules, BoardingTexts) {
  forceDraws({2, 7});
  EXPECT_EQ(boardTrader().description,
            "You board the ship as the captain glares at you. You inspect the cargo hold and find 7 units of "
            "Spice.\n\nDo you wish to retrieve them?");
  // No draws are forced for this second boarding, because the text for a full hold names neither
  // the good nor the amount found.
  hold({{"Water", 20}});
  EXPECT_EQ(boardTrader().description,
            "Your cargo holds are already full. With no way to hold more, you let the ship go.");
}

}  // namespace
}  // namespace quorvane::testing
