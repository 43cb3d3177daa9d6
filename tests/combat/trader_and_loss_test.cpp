// The trader's three kinds of offer and their acceptance, and the insured loss of the ship, as
// rules over the player record and the hold, with forced draws.
#include <gtest/gtest.h>

#include <climits>

#include "combat/loss_rules.h"
#include "combat/trader_rules.h"
#include "state/amounts.h"
#include "tests/combat/endings_fixture.h"

namespace quorvane::testing {
namespace {

using TraderOffers = EndingsRules;

// The whole text of an offer the player cannot pay for. It names no good, quantity or price, so it
// can be compared in full whatever was drawn.
const std::string kCannotAfford =
    "The trader proposes a trade to you, but you don't have enough credits to accept his offer.";

// ---------------------------------------------------------------------------------------------
// Which kind of offer

struct KindCase {
  const char* name;
  Hold before;
  std::vector<int> draws;  // the kind draw (when one is made), then the offer's own draws
  // Only the opening words, which tell the kinds apart; the good, units and price that follow vary
  // with the draws.
  const char* textStart;
};

// The cases sit on the edges of the kind draw: 1 and 5 buy, 6 and 10 sell, 11 sells illegal goods.
// For {6, 6, 4, 8} the first 6 chooses selling, then come good 6, 4 units and 8 tenths of the
// price. A full or an empty hold settles the kind by itself, so those plans start with the offer's
// own draws.
TEST_F(TraderOffers, TheHoldDecidesOrADrawFromOneToEleven) {
  const char* buys = "The trader looks through your cargo manifest";
  const char* sells = "The trader checks his manifest list";
  const char* illegal = "The trader is afraid the police";
  const KindCase cases[] = {
      {"a full hold: he buys, no kind drawn", {{"Water", 20}}, {1, 10}, buys},
      {"an over-full hold of quest goods: he buys",
       {{"Fabrication Kit", 25}},
       {},
       "The trader wishes to conduct business with you, but sees that your cargo hold is full of non-commerce "
       "goods."},
      {"an empty hold: he sells, no kind drawn", {}, {6, 4, 8}, sells},
      {"draw 1 buys", {{"Water", 5}}, {1, 1, 10}, buys},
      {"draw 5 buys", {{"Water", 5}}, {5, 1, 10}, buys},
      {"draw 6 sells", {{"Water", 5}}, {6, 6, 4, 8}, sells},
      {"draw 10 sells", {{"Water", 5}}, {10, 6, 4, 8}, sells},
      {"draw 11 sells illegal goods", {{"Water", 5}}, {11, 1, 2, 5}, illegal},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Goods left from the case before could decide the kind, so each case starts from a fresh
    // hold.
    initCargo();
    hold(c.before);
    forceDraws(c.draws);
    const TraderOffer offer = traderMakeOffer();
    // A forced draw left over would mean the offer asked for fewer numbers than the case plans.
    expectAllDrawsUsed();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "starts with" check.
    EXPECT_EQ(offer.text.rfind(c.textStart, 0), 0u) << offer.text;
  }
}

// ---------------------------------------------------------------------------------------------
// The three offers

TEST_F(TraderOffers, BuyingAllOfOneGoodAndSellingItEmptiesTheStackAndItsAverage) {
  hold({{"Water", 3}, {"Spice", 8}});
  cargoTypes.at("Spice").averagePaid = 1400;
  // When the trader buys, the first draw counts through the goods the player owns, so Spice is 1
  // here, though it is 5 in the list he sells from. The quantity is not drawn: he takes the whole
  // stack.
  forceDraws({1, 9});  // Spice, listed before Water; 0.9 of 1500
  const TraderOffer offer = traderBuyFromPlayer();
  EXPECT_EQ(offer.good, "Spice");
  // Negative units mean goods leaving the hold. Accepting the offer therefore removes 8 Spice and
  // adds 8 * 1350 = 10800 credits.
  EXPECT_EQ(offer.units, -8);
  EXPECT_EQ(offer.unitPrice, 1350);
  EXPECT_TRUE(offer.acceptable);
  // The apostrophe in this offer is the typographic U+2019, while the selling offers use the plain
  // one; the exact comparison depends on it.
  EXPECT_EQ(offer.text,
            "The trader looks through your cargo manifest, perusing the types of cargo you have. Finally, he makes "
            "you an offer: He\u2019ll buy all of your Spice at 1350 credits each. (You paid an average of about 1400 "
            "credits each.)");
  traderAcceptOffer(offer);
  EXPECT_EQ(player.credits, 4000 + 10800);
  EXPECT_EQ(cargoGetQuantity("Spice"), 0);
  EXPECT_EQ(cargoTypes.at("Spice").averagePaid, 0);
  EXPECT_EQ(cargoGetQuantity("Water"), 3);
}

TEST_F(TraderOffers, AHoldOfQuestGoodsGetsAnEmptyOfferThatChangesNothing) {
  hold({{"Designer Clothing", 2}});
  // No Water is held, but its average is set, so an acceptance that wrongly touched the averages
  // would show.
  cargoTypes.at("Water").averagePaid = 15;
  const TraderOffer offer = traderBuyFromPlayer();
  EXPECT_EQ(offer.units, 0);
  EXPECT_EQ(offer.unitPrice, 0);
  // An empty offer still counts as acceptable, so accepting it has to work as a no-op. No draws
  // are forced, as there is nothing to choose from.
  EXPECT_TRUE(offer.acceptable);
  traderAcceptOffer(offer);
  EXPECT_EQ(player.credits, 4000);
  EXPECT_EQ(heldGoods(), (Hold{{"Designer Clothing", 2}}));
  EXPECT_EQ(cargoTypes.at("Water").averagePaid, 15);
}

TEST_F(TraderOffers, BuyingFromTheTraderAveragesThePricePaidRoundedDown) {
  hold({{"Water", 6}});
  cargoTypes.at("Water").averagePaid = 15;
  forceDraws({6, 4, 8});  // Water, 4 units, 0.8 of 15 = 12
  const TraderOffer offer = traderSellToPlayer();
  EXPECT_EQ(offer.text,
            "The trader checks his manifest list, then offers you a deal: He'll sell you 4 units of Water, at a "
            "price of 12 credits each.");
  traderAcceptOffer(offer);
  EXPECT_EQ(cargoGetQuantity("Water"), 10);
  // Six units at 15 and four at 12 cost 90 + 48 = 138; over ten units that is 13.8, cut to 13.
  EXPECT_EQ(cargoTypes.at("Water").averagePaid, 13);  // 138 / 10
  EXPECT_EQ(player.credits, 4000 - 48);
}

TEST_F(TraderOffers, IllegalGoodsAtACutPrice) {
  hold({{"Water", 1}});
  // The illegal goods have a list of their own, in which 3 is Firearms.
  forceDraws({3, 2, 5});  // Firearms, 2 units, 0.5 of 1000
  const TraderOffer offer = traderSellIllegalToPlayer();
  EXPECT_EQ(offer.text,
            "The trader is afraid the police will soon search his cargo holds, and wants to dump his illegal "
            "goods. He's willing to do it for a price below the galactic average! He'll sell you 2 units of "
            "Firearms, at a price of 500 credits each.");
  traderAcceptOffer(offer);
  EXPECT_EQ(cargoGetQuantity("Firearms"), 2);
  EXPECT_EQ(cargoTypes.at("Firearms").averagePaid, 500);
  EXPECT_EQ(player.credits, 3000);
}

TEST_F(TraderOffers, TheOfferedQuantityNeverExceedsTheFreeSpace) {
  // The draw asks for 10 units against a hold of 20: free space of 1 and 3 cuts it, 10 just fits
  // it, and 19 leaves it at 10. The units stay in the offer even when the credits fall short, as
  // with 10 Drones at 1050.
  for (int free : {1, 3, 10, 19}) {
    SCOPED_TRACE(free);
    initCargo();
    hold({{"Metal Ore", 20 - free}});
    forceDraws({1, 10, 7});
    EXPECT_EQ(traderSellToPlayer().units, std::min(free, 10));
    // The first offer was never accepted, so the free space is the same for this one.
    forceDraws({1, 10, 5});
    EXPECT_EQ(traderSellIllegalToPlayer().units, std::min(free, 10));
  }
}

TEST_F(TraderOffers, AnOfferBeyondTheCreditsShowsOnlyOkayAndCannotBeTaken) {
  player.credits = 1000;
  forceDraws({5, 1, 7});  // 1 Spice at 1050
  const TraderOffer offer = traderSellToPlayer();
  EXPECT_EQ(offer.text, kCannotAfford);
  EXPECT_FALSE(offer.acceptable);
  // Accepted in spite of the flag: traderAcceptOffer itself must refuse, not just the popup that
  // shows the offer.
  traderAcceptOffer(offer);
  EXPECT_EQ(player.credits, 1000);
  EXPECT_EQ(cargoGetQuantity("Spice"), 0);

  forceDraws({1, 1, 7});  // exactly affordable: 1 Drones at 1050 against 1050 credits
  // Set before the offer is made, because the offer carries its acceptable flag from that moment.
  // A price equal to the credits still counts as affordable.
  player.credits = 1050;
  const TraderOffer exact = traderSellToPlayer();
  EXPECT_TRUE(exact.acceptable);
  traderAcceptOffer(exact);
  EXPECT_EQ(player.credits, 0);
}

TEST_F(TraderOffers, SellingAStackAsLargeAsAnIntHoldsStopsTheCreditsAtTheCeiling) {
  // At any unit price above 1 the proceeds no longer fit an int, so the sum has to be limited
  // before it is stored as credits. The stack must still be emptied in full.
  hold({{"Diamonds", INT_MAX}});
  forceDraws({1, 12});
  const TraderOffer offer = traderBuyFromPlayer();
  traderAcceptOffer(offer);
  EXPECT_EQ(player.credits, kCreditsCeiling);
  EXPECT_EQ(cargoGetQuantity("Diamonds"), 0);
}

// ---------------------------------------------------------------------------------------------
// The insured loss of the ship

const std::string kLossStart =
    "The reactor of your ship begins to overload! You run to the escape pod and jettison yourself away as the "
    "reactor goes critical and explodes! A passing vessel picks you up and transports you to the system.";

struct LossCase {
  const char* name;
  // 1 is basic and 2 is advanced; only the advanced one pays for upgrades.
  int insurance;
  int shields, weapons, navigation, cargo, scanning;
  int credits;
  int creditsAfter;
  const char* ending;
};

using InsuredLoss = EndingsRules;

// Level 1 of a line is worth 8000 and shields at level 2 are worth 28000, so the first case pays
// 36000. In the second, four lines at level 1 and cargo at level 4 give 32000 + 128000 = 160000.
// The last case has room for just 10 more credits, so nearly all of its payout is cut off.
TEST_F(InsuredLoss, UpgradesAndTradeGoodsGoAdvancedInsurancePaysTheirValue) {
  const char* advanced = " Insurance pays for a new ship, and gives you credits equal to the value of your upgrades.";
  const LossCase cases[] = {
      {"advanced pays shields 2 and weapons 1", 2, 2, 1, 0, 0, 0, 4000, 4000 + 28000 + 8000, advanced},
      {"advanced pays every line", 2, 1, 1, 1, 4, 1, 0, 4 * 8000 + 128000, advanced},
      {"basic pays nothing", 1, 2, 1, 3, 4, 5, 4000, 4000, " Insurance pays for a new ship, but without any upgrades."},
      {"advanced with nothing to pay for", 2, 0, 0, 0, 0, 0, 100, 100, advanced},
      {"the payout stops at the credits ceiling", 2, 5, 5, 5, 5, 5, kCreditsCeiling - 10, kCreditsCeiling, advanced},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.name);
    initCargo();
    // Must come before the fields are set, as it would overwrite them; it also undoes the losses
    // of the case before.
    initPlayer();
    player.upgradeInsurance = c.insurance;
    player.upgradeShields = c.shields;
    player.upgradeWeapons = c.weapons;
    player.upgradeNavigation = c.navigation;
    player.upgradeCargo = c.cargo;
    player.upgradeScanning = c.scanning;
    player.credits = c.credits;
    hold({{"Drones", 3}, {"Spice", 2}, {"Research Equipment", 25}});
    // The payout depends on the upgrade levels that this same call clears, so it has to be worked
    // out before they are reset.
    const CombatOutcome outcome = insuredShipLoss();
    EXPECT_EQ(outcome.title, "Destroyed");
    EXPECT_EQ(outcome.popupType, "okay");
    EXPECT_EQ(outcome.description, kLossStart + c.ending);
    EXPECT_EQ(player.credits, c.creditsAfter);
    EXPECT_EQ(heldGoods(), (Hold{{"Research Equipment", 25}}));
    // The cargo upgrade is gone, so the hold is back to 20 while the 25 quest goods stay: 20 - 25
    // = -5. Free space may thus be negative.
    EXPECT_EQ(cargoGetRemainingSpace(), -5);
    // The insurance is used up along with the upgrades, basic and advanced alike.
    for (int level : {player.upgradeShields, player.upgradeWeapons, player.upgradeNavigation, player.upgradeCargo,
                      player.upgradeScanning, player.upgradeInsurance})
      EXPECT_EQ(level, 0);
  }
}

}  // namespace
}  // namespace quorvane::testing
