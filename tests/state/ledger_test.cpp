// The ledger holds every change within what a save may hold, whatever the change, so no rule can
// take a game to a state "continue" would refuse, and nothing overflows on the way.
#include "state/ledger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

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

TEST(Ledger, StandingsStayWithinTheCountCeilingBothWays) {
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
  }
}

// Setting a standing, or bringing it down to a cap, as a surrender, an attack or a flight does.
TEST(Ledger, AStandingSetOrCappedStaysWithinTheCountCeiling) {
  struct Case {
    const char* name;
    int before;
    std::int64_t value;
    int set;     // after ledgerSetStanding(standing, value)
    int capped;  // after ledgerCapStanding(standing, value)
  };
  const Case cases[] = {
      {"probation from a good name", 120, -50, -50, -50},
      {"probation from a worse name", -400, -50, -50, -400},
      {"a cap at 0 keeps a bad name", -15, 0, 0, -15},
      {"at the cap already", 0, 0, 0, 0},
      {"beyond the ceiling", 0, kHuge, kCountCeiling, 0},
      {"below the floor", 0, -kHuge, -kCountCeiling, -kCountCeiling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int standing = c.before;
    ledgerSetStanding(standing, c.value);
    EXPECT_EQ(standing, c.set);
    standing = c.before;
    ledgerCapStanding(standing, c.value);
    EXPECT_EQ(standing, c.capped);
  }
}

// The counters a save holds from 0 to the ceiling; one found below 0 counts from 0 (the bribe
// asked is then the first one).
TEST(Ledger, CountersStayBetweenZeroAndTheCountCeiling) {
  struct Case {
    int before;
    std::int64_t change;
    int after;
  };
  const Case cases[] = {
      {7, 1, 8},
      {0, 3, 3},
      {kCountCeiling - 1, 5, kCountCeiling},
      {kCountCeiling, 1, kCountCeiling},
      {-7, 1, 1},
      {5, -15, 0},
      {0, kHuge, kCountCeiling},
      {0, -kHuge, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " + " << c.change);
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
  EXPECT_EQ(good.averagePaid, 42) << "the units leave the average price paid as it is";
}

TEST(Ledger, TheAveragePricePaidStaysBetweenZeroAndTheCreditsCeiling) {
  CargoRecord good;
  for (auto [credits, kept] : {std::pair<std::int64_t, int>{37, 37}, {0, 0}, {-5, 0}, {kHuge, kCreditsCeiling}}) {
    ledgerSetAveragePaid(good, credits);
    EXPECT_EQ(good.averagePaid, kept) << credits;
  }
}

}  // namespace
}  // namespace quorvane
