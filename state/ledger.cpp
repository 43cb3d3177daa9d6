/*
 * Applies changes to the credits, the standings, the counters and the hold. Amounts arrive in 64
 * bits, so a large one is limited here instead of being cut down to an int by the call. The
 * credits sit in the shared player record; the other functions work on the int or cargo record
 * their caller passes in.
 */
#include "state/ledger.h"

#include <algorithm>

#include "state/amounts.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {

// value + change, held to ±kCountCeiling. A change beyond ±2^62 cannot come from the game and is
// cut there first, so the sum cannot overflow.
void changeWithinCount(int& value, std::int64_t change) {
  // An int lies within ±2^31, so adding at most 2^62 to it stays inside 64 bits.
  constexpr std::int64_t kLimit = std::int64_t{1} << 62;
  const std::int64_t sum = value + std::clamp(change, -kLimit, kLimit);
  value = static_cast<int>(std::clamp<std::int64_t>(sum, -kCountCeiling, kCountCeiling));
}

}  // namespace

void ledgerEarn(std::int64_t credits) { player.credits = addWithin(player.credits, credits, kCreditsCeiling); }

std::int64_t ledgerPay(std::int64_t credits) {
  // Without this test a negative price would add credits.
  if (credits <= 0 || player.credits <= 0) return 0;
  const std::int64_t taken = std::min<std::int64_t>(credits, player.credits);
  // The cast loses nothing, as taken is at most the credits held: paying 500 with 300 left takes
  // 300 and leaves 0.
  player.credits -= static_cast<int>(taken);
  return taken;
}

void ledgerChangeStanding(int& standing, std::int64_t change) { changeWithinCount(standing, change); }

void ledgerSetStanding(int& standing, std::int64_t value) {
  standing = static_cast<int>(std::clamp<std::int64_t>(value, -kCountCeiling, kCountCeiling));
}

void ledgerCapStanding(int& standing, std::int64_t most) {
  if (standing > most) ledgerSetStanding(standing, most);
}

void ledgerCount(int& counter, std::int64_t change) {
  // A counter of -1 is lifted to 0 first, so one step gives 1, not 0.
  counter = addWithin(std::max(counter, 0), change, kCountCeiling);
}

void ledgerAddToHold(CargoRecord& good, std::int64_t units) {
  good.quantity = addWithin(good.quantity, units, kCountCeiling);
}

void ledgerTakeFromHold(CargoRecord& good, std::int64_t units) { ledgerAddToHold(good, -units); }

void ledgerSetHold(CargoRecord& good, std::int64_t units) {
  good.quantity = static_cast<int>(std::clamp<std::int64_t>(units, 0, kCountCeiling));
}

void ledgerSetAveragePaid(CargoRecord& good, std::int64_t credits) {
  good.averagePaid = static_cast<int>(std::clamp<std::int64_t>(credits, 0, kCreditsCeiling));
}

}  // namespace quorvane
