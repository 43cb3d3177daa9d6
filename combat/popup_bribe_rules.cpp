/*
 * Counts the officer's demands, derives the price from that count and applies the player's answer.
 * The count has to be raised before the price is asked for, or the quote lags one demand behind.
 */
#include "combat/popup_bribe.h"

#include <algorithm>

#include "combat/yielding.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {
constexpr std::int64_t kBribePerDemand = 500;
constexpr int kRefusalTrustDrop = -10;
}  // namespace

void countBribeDemand() {
  // A negative count is lifted to 0 first, so a stored -3 does not swallow the new demand.
  player.bribes = std::max(player.bribes, 0);
  combatAddClamped(player.bribes, 1);
}

// Three demands cost 1500 credits; a negative count costs 0.
std::int64_t bribePrice() { return kBribePerDemand * std::max(player.bribes, 0); }

std::string bribeOfferText(std::int64_t price) {
  return "The officer does a cursory scan of your ship. He lets you know that for a meer " + std::to_string(price) +
         " cr, he could make this whole inspection problem go away.";
}

CombatOutcome payBribe() {
  const std::int64_t price = bribePrice();
  if (price > player.credits) return refuseBribe();
  combatTakeCredits(price);
  return okayOutcome("Paid Bribe", "The officer collects the credits, and punches something into his computer. \"A pleasure "
                         "doing business with you\" he smirks as he flies away.");
}

CombatOutcome refuseBribe() {
  // Good standing is forfeited before the drop: 30 falls to 0 and then to -10, while -20 goes to
  // -30.
  player.policeTrust = std::min(player.policeTrust, 0);
  combatAddClamped(player.policeTrust, kRefusalTrustDrop);
  return confiscateHold();
}

}  // namespace quorvane
