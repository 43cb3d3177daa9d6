// The autopilot plays through the real screens, and the rules hold all the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/random.h"
#include "tests/autopilot/autopilot_fixture.h"
#include "tests/support/driver.h"
#include "tools/autopilot/autopilot.h"
#include "tools/autopilot/start_states.h"

namespace quorvane::testing {
namespace {

constexpr std::uint64_t kSeed = 1'700'000'000;

TEST(AutopilotGame, TradesForFortyJumpsWithCreditsGrowingAndEveryRuleKept) {
  TestApp app;
  autopilot::saveTouredGame(kSeed);
  std::ostringstream log;
  autopilot::Options options;
  options.seed = kSeed;
  options.start = autopilot::Start::Continue;
  options.jumpLimit = 40;
  options.log = &log;
  InvariantChecks checks;
  checks.attach(options);
  const autopilot::Report report = autopilot::run(options);
  platform::randomClearForced();

  EXPECT_EQ(report.ending, autopilot::Ending::JumpLimit) << autopilot::summaryText(report) << log.str();
  EXPECT_EQ(report.jumps, 40);
  EXPECT_EQ(checks.dockings, 41);  // the start and each arrival
  ASSERT_EQ(report.creditsAtJumps.size(), 40u);
  EXPECT_GT(report.tradeProfit, 0);
  // The fortune grows: what the trader holds and has spent on upgrades, against the start.
  EXPECT_EQ(report.startCredits, 4000);
  EXPECT_GT(report.credits + report.upgradeSpending, 3 * report.startCredits) << log.str();
  EXPECT_GT(report.upgradesBought, 0) << log.str();
  EXPECT_GT(report.encounters, 0);
  // One line per jump, and the summary names the ending.
  const std::string lines = log.str();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 40);
  EXPECT_NE(autopilot::summaryText(report).find("jump limit"), std::string::npos);
}

}  // namespace
}  // namespace quorvane::testing
