/*
 * Decides what surrender, a police search, a bribe or boarding a trader costs or brings the
 * player. yieldTo sends a surrender to the rule for the opponent's type, while submitToSearch
 * either clears the ship, quotes a bribe or confiscates the hold. Searches share one measure, the
 * spatial warp allowance, which has to be taken before the goods are emptied and put back after.
 * Each rule applies its changes at once and returns the popup; only boarded cargo waits for the
 * player's answer.
 */
#include "combat/yield_rules.h"

#include <algorithm>
#include <vector>

#include "platform/random.h"
#include "state/cargo.h"
#include "state/ledger.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {

// The trade goods that are not contraband: what a boarded trader carries.
const std::vector<std::string> kLegalTradeGoods = {"Robots",     "Spice",     "Water",   "Diamonds", "Microchips",
                                                   "Food Packs", "Metal Ore", "GameBox", "Medicine", "Machinery"};

constexpr int kConfiscationFine = 1000;
constexpr int kMinimumSurrenderFine = 1000;
constexpr int kSurrenderFinePerTrust = 50;
// Surrendering sets police standing to this value outright, whatever it was before.
constexpr int kProbationTrust = -50;
constexpr int kCleanSearchTrust = 10;
constexpr int kTraderYieldTrust = -5;
constexpr int kBoardingTrust = -10;
constexpr int kBoardingMostUnits = 10;
// From this cargo upgrade level on, the looting texts mention the displays; the amount taken comes
// from playerGetCargoMaxSteal.
constexpr int kHolographicCargoLevel = 2;
constexpr int kSpatialWarpCargoLevel = 4;
constexpr std::int64_t kBribePerDemand = 500;
constexpr int kRefusalTrustDrop = -10;

CargoRecord& stack(const std::string& good) { return cargoTypes[good]; }

void emptyTradeGoods() {
  for (const std::string& good : droppableList) ledgerSetHold(stack(good), 0);
}

void emptyIllegalGoods() {
  for (const char* good : {"Drones", "Biotics", "Firearms"}) ledgerSetHold(stack(good), 0);
}

// Adds to the stacks, so it belongs after they have been emptied; on full stacks the hidden units
// would count twice.
void restore(const SpatialWarpAllowance& kept) {
  ledgerAddToHold(stack("Drones"), kept.drones);
  ledgerAddToHold(stack("Biotics"), kept.biotics);
  ledgerAddToHold(stack("Firearms"), kept.firearms);
}

const char* const kHolographicSentence =
    " The holographic displays in your cargo hold hide some of your cargo, reducing the amount he takes.";

std::string holographicNote() { return player.upgradeCargo >= kHolographicCargoLevel ? kHolographicSentence : ""; }

// A looter picks one owned stack and takes what playerGetCargoMaxSteal allows of it.
struct Loot {
  std::string good;
  int units = 0;
};
// Needs a non-empty list, which both callers check. The amount is worked out from the stack before
// anything is removed, and the good's name is copied into the result because `good` refers into
// the caller's list.
Loot takeLoot(const std::vector<std::string>& owned) {
  const std::string& good = combatDrawFrom(owned);
  const int units = playerGetCargoMaxSteal(stack(good).quantity);
  ledgerTakeFromHold(stack(good), units);
  return {good, units};
}

CombatOutcome looted(std::string description) { return okayOutcome("Looted", std::move(description)); }

std::string fineSentence(std::int64_t fine) {
  return std::to_string(fine) +
         " credits for the problems you have caused them. You are now under probation, and your ship will be "
         "searched much more often.";
}

// What the police do with the hold when the ship surrenders; returns the start of the text.
std::string policeSurrenderSearch() {
  if (illegalGoodsFound()) {
    // Read while the illegal goods are still aboard; after emptyIllegalGoods the allowance would
    // come out as 0.
    const SpatialWarpAllowance kept = spatialWarpAllowance();
    emptyIllegalGoods();
    if (kept.hidden() == 0) return "The police board your ship, confiscate your illegal goods, and fine you ";
    restore(kept);
    return "The police board your ship, confiscate your illegal goods (except for the 15 hidden in your spatial "
           "warp), and fine you ";
  }
  // Reached only when the illegal goods fit the allowance, so they stay in the hold untouched.
  if (cargoGetQuantityGroup("Illegal") > 0)
    return "The police board your ship, but do not find your illegal goods, thanks to your spatial warp. They "
           "fine you ";
  return "The police board your ship and perform a sweep for illegal goods. Finding none, they fine you ";
}

}  // namespace

// Fills the hiding room in a fixed order: Drones, then Biotics, then Firearms. With room for 15
// and 10, 8 and 4 units aboard, it keeps 10, 5 and 0. It only measures; the hold is unchanged.
SpatialWarpAllowance spatialWarpAllowance() {
  int room = playerGetCargoMaxIllegal();
  SpatialWarpAllowance kept;
  // The pairs carry pointers into `kept`, so the loop writes straight to the three fields.
  for (auto [good, keptUnits] : {std::pair{"Drones", &kept.drones}, std::pair{"Biotics", &kept.biotics},
                                 std::pair{"Firearms", &kept.firearms}}) {
    *keptUnits = std::clamp(cargoGetQuantity(good), 0, room);
    // What one good uses is no longer there for the next.
    room -= *keptUnits;
  }
  return kept;
}

// An amount exactly equal to the allowance still counts as hidden: with room for 15, 15 units pass
// and 16 are found.
bool illegalGoodsFound() { return cargoGetQuantityGroup("Illegal") > playerGetCargoMaxIllegal(); }

CombatOutcome confiscateHold() {
  // Taken first because the next step empties the stacks it counts.
  const SpatialWarpAllowance kept = spatialWarpAllowance();
  emptyTradeGoods();
  ledgerPay(kConfiscationFine);
  std::string text =
      "The officer inspects your cargo holds, and finds your illegal goods. He confiscates your entire cargo hold, "
      "and fines you 1000 credits.";
  if (kept.hidden() > 0) {
    text += " However, the officer misses " + std::to_string(kept.hidden()) +
            " units of illegal goods, thanks to your spatial warp.";
    // The hidden units return to the emptied hold, so they are all that is left of the trade
    // goods.
    restore(kept);
  }
  return okayOutcome("Inspection", text);
}

CombatOutcome yieldToPirate() {
  const std::vector<std::string> owned = cargoGetStockItemTypesOwned();
  if (owned.empty())
    return looted(
        "The pirate boards your ship, and at gunpoint searches your cargo hold. Not finding anything, he angrily "
        "returns to his ship and leaves.");
  const Loot loot = takeLoot(owned);
  return looted(
      "The pirate boards your ship, and at gunpoint removes some of your cargo. He laughs to himself, "
      "and leaves." +
      holographicNote() + "\n\nThe pirate takes a total of " + std::to_string(loot.units) + " units of " + loot.good +
      ".");
}

CombatOutcome yieldToPolice() {
  // Worse standing costs more, with a floor: -50 gives 2500 credits, while -10 gives 500 and is
  // raised to 1000. Positive standing makes the product negative and also ends at 1000. Standing
  // is widened before its sign is flipped, to avoid int overflow.
  const std::int64_t fine =
      std::max<std::int64_t>(-std::int64_t{player.policeTrust} * kSurrenderFinePerTrust, kMinimumSurrenderFine);
  ledgerPay(fine);
  // Follows the fine on purpose: computed after this, the fine would be 2500 for everyone.
  ledgerSetStanding(player.policeTrust, kProbationTrust);
  player.hasBeenInspected = true;
  // This call also removes the illegal goods that are found, besides returning the first half of
  // the text.
  const std::string search = policeSurrenderSearch();
  return okayOutcome("Surrender", search + fineSentence(fine));
}

CombatOutcome yieldToTrader() {
  // Charged before the hold is looked at, so an empty hold does not spare the player the loss of
  // standing.
  ledgerChangeStanding(player.traderTrust, kTraderYieldTrust);
  const std::vector<std::string> owned = cargoGetStockItemTypesOwned();
  if (owned.empty())
    return looted(
        "The trader ceases firing, and scans your ship for cargo. Detecting none, the trader continues along his "
        "original path.");
  // The returned good and amount are dropped, as this text names neither.
  takeLoot(owned);
  return looted(
      "The trader ceases firing, and boards your ship. He laughs at you for surrending to a trader, "
      "and then takes some of your cargo as payment for attacking him." +
      holographicNote());
}

// Any type other than "police" or "trader" is handled as a pirate.
CombatOutcome yieldTo(const std::string& aiType) {
  if (aiType == "police") return yieldToPolice();
  if (aiType == "trader") return yieldToTrader();
  return yieldToPirate();
}

SearchResult submitToSearch() {
  // Set before the search, so it holds whatever the officer finds.
  player.hasBeenInspected = true;
  if (illegalGoodsFound()) {
    // Counting comes before pricing: the first find raises 0 to 1 and is quoted at 500, the second
    // at 1000. In the opposite order the first bribe would cost nothing. The demand counts even if
    // the player cannot pay it.
    countBribeDemand();
    const std::int64_t price = bribePrice();
    // Credits equal to the price are enough. Hold and credits stay as they are here; payBribe or
    // refuseBribe settles the matter later.
    if (price <= player.credits) return {SearchFinding::BribeOffered, okayOutcome("Bribe", bribeOfferText(price))};
    // Without the money no offer is made, and the cargo goes directly, without the loss of
    // standing that refuseBribe adds.
    return {SearchFinding::Confiscated, confiscateHold()};
  }
  // Goods hidden by the spatial warp earn this gain too, since the search did not find them.
  ledgerChangeStanding(player.policeTrust, kCleanSearchTrust);
  std::string text =
      "The officer inspects your cargo holds, and finds no illegal goods. He makes a note of this in his logs, "
      "thanks you, and leaves.";
  if (player.upgradeCargo >= kSpatialWarpCargoLevel && cargoGetQuantityGroup("Illegal") > 0)
    text += " The spatial warp has successfully hidden your illegal goods!";
  return {SearchFinding::Clean, okayOutcome("Inspection", text)};
}

CombatOutcome boardTrader() {
  // Boarding costs standing even if the hold turns out to be full or the cargo is left behind.
  ledgerChangeStanding(player.traderTrust, kBoardingTrust);
  const std::string& good = combatDrawFrom(kLegalTradeGoods);
  const int space = cargoGetRemainingSpace();
  // A draw of 8 with 3 units of space offers 3. The draw happens before the test for a full hold,
  // so both cases use up the same number of draws.
  const int units = std::min(platform::randomInt(1, kBoardingMostUnits), space);
  if (space <= 0)
    return okayOutcome("Cargo Full",
                       "Your cargo holds are already full. With no way to hold more, you let the ship go.");
  // Nothing is loaded yet; the units come aboard through combatTakeLoot if the player presses
  // "take".
  return cargoOutcome("Boarding",
                      "You board the ship as the captain glares at you. You inspect the cargo hold and find " +
                          std::to_string(units) + " units of " + good + ".\n\nDo you wish to retrieve them?",
                      {{good, units}});
}

// ---- The bribe ----

void countBribeDemand() { ledgerCount(player.bribes); }

// The constant is 64 bits wide, so the product is too, even for a very large count.
std::int64_t bribePrice() { return kBribePerDemand * player.bribes; }

std::string bribeOfferText(std::int64_t price) {
  return "The officer does a cursory scan of your ship. He lets you know that for a meer " + std::to_string(price) +
         " cr, he could make this whole inspection problem go away.";
}

CombatOutcome payBribe() {
  // Worked out again from the count, which neither quoting nor paying changes, so it matches the
  // price the officer named.
  const std::int64_t price = bribePrice();
  if (price > player.credits) return refuseBribe();
  ledgerPay(price);
  return okayOutcome("Paid Bribe",
                     "The officer collects the credits, and punches something into his computer. \"A pleasure "
                     "doing business with you\" he smirks as he flies away.");
}

CombatOutcome refuseBribe() {
  // The cap comes before the drop so that earlier good standing cannot soften the refusal; the
  // other way round, a high standing could end at 0.
  ledgerCapStanding(player.policeTrust, 0);
  ledgerChangeStanding(player.policeTrust, kRefusalTrustDrop);
  return confiscateHold();
}

}  // namespace quorvane
