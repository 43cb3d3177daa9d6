// The ledger holds every change within what a save may hold, whatever the change, so no rule can
// take a game to a state "continue" would refuse, and nothing overflows on the way.
#include "state/ledger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "state/amounts.h"
#include "state/playerStats.h"

namespace quorvane {
namespace {

constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

TEST(Ledger, CreditsStayBetweenZeroAndTheirCeiling) {
  struct Case {
    int before;
    std::int64_t earned;  // negative: paid
    int after;
    std::int64_t paid;  // what ledgerPay reports
  };
  const Case cases[] = {
      {4000, 1500, 5500, 0},
      {kCreditsCeiling - 10, 1500, kCreditsCeiling, 0},
      {kCreditsCeiling, kHuge, kCreditsCeiling, 0},
      {4000, -1000, 3000, 1000},
      {500, -1000, 0, 500},  // a fine never takes more than there is
      {0, -1000, 0, 0},
      {4000, -kHuge, 0, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " + " << c.earned);
    player.credits = c.before;
    std::int64_t paid = 0;
    if (c.earned >= 0)
      ledgerEarn(c.earned);
    else
      paid = ledgerPay(-c.earned);
    EXPECT_EQ(player.credits, c.after);
    EXPECT_EQ(paid, c.paid);
  }
}

TEST(Ledger, StandingsAndCountersStayWithinTheCountCeilingBothWays) {
  struct Case {
    int before;
    std::int64_t change;
    int after;
  };
  const Case cases[] = {
      {0, -15, -15},
      {50, 5, 55},
      {kCountCeiling - 1, 5, kCountCeiling},
      {-kCountCeiling + 1, -5, -kCountCeiling},
      {0, kHuge, kCountCeiling},
      {0, -kHuge, -kCountCeiling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " + " << c.change);
    int standing = c.before;
    ledgerChangeStanding(standing, c.change);
    EXPECT_EQ(standing, c.after);
    int counter = c.before;
    ledgerCount(counter, c.change);
    EXPECT_EQ(counter, c.after);
  }
  int jumps = 7;
  ledgerCount(jumps);
  EXPECT_EQ(jumps, 8) << "one by default";
}

TEST(Ledger, TheHoldNeverFallsBelowZeroNorPassesWhatASaveHolds) {
  CargoRecord good;
  good.quantity = 5;
  good.averagePaid = 42;
  ledgerAddToHold(good, 3);
  EXPECT_EQ(good.quantity, 8);
  ledgerTakeFromHold(good, 10);
  EXPECT_EQ(good.quantity, 0);
  ledgerAddToHold(good, kHuge);
  EXPECT_EQ(good.quantity, kCountCeiling);
  ledgerSetHold(good, -4);
  EXPECT_EQ(good.quantity, 0);
  ledgerSetHold(good, 12);
  EXPECT_EQ(good.quantity, 12);
  EXPECT_EQ(good.averagePaid, 42) << "the average price paid is the trade rules' to change";
}

}  // namespace
}  // namespace quorvane
