#pragma once
// A fresh player record and catalogue for the rules that end an encounter, with helpers to fill
// the hold. Forced draws are cleared after every test.
//
//   hold({{"Spice", 7}});
//   forceDraws({1});           // the next draw picks the first owned good
//   CombatOutcome outcome = yieldToPirate();
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/random.h"
#include "state/cargo.h"
#include "state/playerStats.h"

namespace quorvane::testing {

using Hold = std::map<std::string, int>;

class EndingsRules : public ::testing::Test {
 protected:
  EndingsRules() {
    initPlayer();
    initCargo();
  }
  ~EndingsRules() override { platform::randomClearForced(); }

  // Sets the named goods' quantities; every other good keeps its quantity.
  static void hold(const Hold& goods) {
    for (const auto& [good, units] : goods) cargoTypes.at(good).quantity = units;
  }
  // Every good held, by name, goods with none left out.
  static Hold heldGoods() {
    Hold held;
    for (const auto& [good, record] : cargoTypes)
      if (record.quantity != 0) held[good] = record.quantity;
    return held;
  }
  static void forceDraws(std::vector<int> draws) { platform::randomForceNext(std::move(draws)); }
  // Fails when a forced draw was left unused (the rule drew fewer times than the test expects).
  static void expectAllDrawsUsed() { EXPECT_EQ(platform::randomForcedRemaining(), 0u); }
};

}  // namespace quorvane::testing
