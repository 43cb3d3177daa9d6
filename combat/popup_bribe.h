#pragma once
// The bribe popup: a police search found more illegal goods than the spatial warp hides, and the
// officer offers to forget it for 500 credits per search that ever found some (`bribes`). "pay"
// keeps the cargo; "don't" costs the hold, a fine and police reputation.
#include <cstdint>
#include <string>

#include "combat/encounter_rules.h"

namespace quorvane {

// One more search that found illegal goods. A stored count below 0 counts as none.
void countBribeDemand();
// 500 credits per search counted so far; wide, so no stored count can overflow it.
std::int64_t bribePrice();
// "The officer does a cursory scan of your ship. He lets you know that for a meer 500 cr, ..."
std::string bribeOfferText(std::int64_t price);

// "pay": the price leaves the credits ("Paid Bribe"). A price above the credits takes nothing
// and is refused instead (the popup is only offered when the credits cover it).
CombatOutcome payBribe();
// "don't": police reputation drops to 0 or below and 10 more, then the hold is confiscated.
CombatOutcome refuseBribe();

// Shows the offer over the combat screen, with "pay" and "don't"; the journey goes on with
// (systemName, dist) in the outcome popup that either leads to.
void popupBribe(const std::string& systemName, int dist, const std::string& title,
                const std::string& description);
// Removes the popup; the journey step goes on in the outcome popup that follows.
void unloadPopupBribe();

}  // namespace quorvane
