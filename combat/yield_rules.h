#pragma once
// Giving in and taking: yielding to a pirate, the police or a trader, letting the police search
// the ship, and boarding a trader that surrendered. Also the spatial warp, which hides up to 15
// units of illegal goods from the police, and the confiscation of the hold that a refused or
// unaffordable bribe ends in.
//
// Each rule changes the player record and the hold and returns the popup that tells the player
// what happened; the combat screen's buttons (combat/yielding.h) pass it on to the popups.
#include <cstdint>
#include <string>

#include "combat/encounter_rules.h"

namespace quorvane {

// The illegal goods the spatial warp keeps out of the officer's sight: filled in the order
// Drones, Biotics, Firearms up to playerGetCargoMaxIllegal() units (15 with cargo level 4 or
// more, else none).
struct SpatialWarpAllowance {
  int drones = 0;
  int biotics = 0;
  int firearms = 0;
  int hidden() const { return drones + biotics + firearms; }
};
SpatialWarpAllowance spatialWarpAllowance();
// Whether the police find illegal goods: more units aboard than the spatial warp hides.
bool illegalGoodsFound();

// The police find illegal goods and are not bribed: every trade good goes, a fine of 1000
// credits (never below 0), then what the spatial warp hid is put back. Popup "Inspection".
CombatOutcome confiscateHold();

// Yielding to the faction of `aiType` ("pirate", "police" or "trader"). A pirate or a trader takes
// part of one stack of cargo ("Looted"); the police fine the ship, take the illegal goods they
// find and put it on probation ("Surrender").
CombatOutcome yieldToPirate();
CombatOutcome yieldToPolice();
CombatOutcome yieldToTrader();
CombatOutcome yieldTo(const std::string& aiType);

// A police search the player submitted to. A search that finds illegal goods counts towards the
// bribe price; the officer then asks for a bribe when the credits cover it, or confiscates.
enum class SearchFinding { Clean, BribeOffered, Confiscated };
struct SearchResult {
  SearchFinding finding = SearchFinding::Clean;
  // BribeOffered: the bribe popup's title "Bribe" and its offer; otherwise the outcome popup.
  CombatOutcome outcome;
};
SearchResult submitToSearch();

// Boarding a trader that surrendered: up to 10 units of one legal good, as many as fit
// ("Boarding", kind Cargo), or "Cargo Full" when nothing fits. Costs trader reputation either way.
CombatOutcome boardTrader();

// The bribe. The officer asks 500 credits for every search that ever found illegal goods
// (`bribes`); "pay" keeps the cargo, "don't" costs the hold, a fine and police reputation.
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

}  // namespace quorvane
