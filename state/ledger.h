#pragma once
// The one way to change the amounts a game keeps: the credits, the standings with the three
// factions, the counters, and the units in the hold with their average price paid. Every change
// stays within the ceilings of state/amounts.h, so no rule can take a game past what its save may
// hold, and none overflows.
//
//   ledgerEarn(1500);                             // a bounty
//   ledgerPay(cost);                              // never below 0; returns what was paid
//   ledgerChangeStanding(player.policeTrust, -15);  // ledgerSetStanding, ledgerCapStanding
//   ledgerCount(player.piratesKilled);
//   ledgerAddToHold(cargoTypes["Water"], 5);      // ledgerTakeFromHold, ledgerSetHold
//   ledgerSetAveragePaid(cargoTypes["Water"], 12);
#include <cstdint>

#include "state/cargo.h"

namespace quorvane {

// The player's credits go up by `credits`, to kCreditsCeiling at most.
void ledgerEarn(std::int64_t credits);
// The player's credits go down by `credits`, to 0 at the least; returns what was taken.
std::int64_t ledgerPay(std::int64_t credits);

// A standing with a faction (player.pirateTrust, policeTrust, traderTrust), within ±kCountCeiling:
// moved by `change`, set to `value` (probation after a surrender), or brought down to `most` when
// it stands higher (an attack or a flight spoils a good name).
void ledgerChangeStanding(int& standing, std::int64_t change);
void ledgerSetStanding(int& standing, std::int64_t value);
void ledgerCapStanding(int& standing, std::int64_t most);
// A counter (jumps, ships destroyed, bribes, quests, the ignored ships' tracker) moves by `change`,
// within 0..kCountCeiling, as a save holds it; a counter found below 0 counts from 0.
void ledgerCount(int& counter, std::int64_t change = 1);

// The units of a good in the hold, within 0..kCountCeiling (what a save may hold); they leave the
// average price paid as it is.
void ledgerAddToHold(CargoRecord& good, std::int64_t units);
void ledgerTakeFromHold(CargoRecord& good, std::int64_t units);
void ledgerSetHold(CargoRecord& good, std::int64_t units);
// The average price paid per unit of a good, within 0..kCreditsCeiling; the trade rules work it
// out (state/trade.h).
void ledgerSetAveragePaid(CargoRecord& good, std::int64_t credits);

}  // namespace quorvane
