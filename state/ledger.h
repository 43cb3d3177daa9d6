#pragma once
// The one way to change the amounts a game keeps: the credits, the standings with the three
// factions, the counters, and the units in the hold. Every change stays within the ceilings of
// state/amounts.h, so no rule can take a game past what its save may hold, and none overflows.
//
//   ledgerEarn(1500);                             // a bounty
//   ledgerPay(cost);                              // never below 0; returns what was paid
//   ledgerChangeStanding(player.policeTrust, -15);
//   ledgerCount(player.piratesKilled);
//   ledgerAddToHold(cargoTypes["Water"], 5);      // ledgerTakeFromHold, ledgerSetHold
#include <cstdint>

#include "state/cargo.h"

namespace quorvane {

// The player's credits go up by `credits`, to kCreditsCeiling at most.
void ledgerEarn(std::int64_t credits);
// The player's credits go down by `credits`, to 0 at the least; returns what was taken.
std::int64_t ledgerPay(std::int64_t credits);

// A standing with a faction (player.pirateTrust, policeTrust, traderTrust) moves by `change`,
// within ±kCountCeiling.
void ledgerChangeStanding(int& standing, std::int64_t change);
// A counter (jumps, ships destroyed, bribes, the ignored ships' tracker, ...) moves by `change`,
// within ±kCountCeiling.
void ledgerCount(int& counter, std::int64_t change = 1);

// The units of a good in the hold, within 0..kCountCeiling (what a save may hold). The average
// price paid is the trade rules' (state/trade.h).
void ledgerAddToHold(CargoRecord& good, std::int64_t units);
void ledgerTakeFromHold(CargoRecord& good, std::int64_t units);
void ledgerSetHold(CargoRecord& good, std::int64_t units);

}  // namespace quorvane
