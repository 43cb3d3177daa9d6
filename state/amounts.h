#pragma once
// The ceilings of the amounts a game keeps without a natural limit. Every change to the credits,
// standings, counters and hold goes through state/ledger.h, and a market's stock through
// addWithin, so no game can pass them, and the loader treats a save that holds more as damaged.
// The ceilings sit far below the int limit: even an addition that forgot them could not overflow
// from a loaded value.
//
//   market.inStock = addWithin(market.inStock, sold, kStockCeiling);
#include <cstdint>

namespace quorvane {

inline constexpr int kCreditsCeiling = 1'000'000'000;
inline constexpr int kStockCeiling = 1'000'000'000;
// Counters (jumps, ships destroyed, ...) and standings, which move by a few points an encounter:
// no game comes near this, and a save beyond it is damaged.
inline constexpr int kCountCeiling = 1'000'000'000;

// value + delta, held to 0..ceiling. Computed in 64 bits and compared before it is added, so no
// value and no delta can overflow on the way.
constexpr int addWithin(int value, std::int64_t delta, int ceiling) {
  const std::int64_t start = value;
  if (delta >= 0) return delta >= ceiling - start ? ceiling : static_cast<int>(start + delta);
  return delta <= -start ? 0 : static_cast<int>(start + delta);
}

}  // namespace quorvane
