// The autopilot plays through the real screens, and the rules hold all the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/random.h"
#include "platform/storage.h"
#include "tests/autopilot/autopilot_fixture.h"
#include "tests/support/driver.h"
#include "tools/autopilot/autopilot.h"
#include "tools/autopilot/start_states.h"

namespace quorvane::testing {
namespace {

constexpr std::uint64_t kSeed = 1'700'000'000;
constexpr std::uint64_t kVictorySeed = 1'700'000'002;  // won in about a thousand jumps

// The whole game by taps: "new game", the introduction, the storyline's seven missions with
// the quests it takes, "Buy A Planet", "Claim Planet", the victory and the credits.
TEST(AutopilotGame, PlaysFromNewGameToTheVictoryAndTheCredits) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a thousand jumps take too long under the sanitizers; the forty-jump game runs there";
#endif
  TestApp app;
  platform::setSyncToDiskForTest(false);
  autopilot::Options options;
  options.seed = kVictorySeed;
  options.stepLimit = 40000;
  InvariantChecks checks;
  checks.attach(options);
  const autopilot::Report report = autopilot::run(options);
  platform::setSyncToDiskForTest(true);
  platform::randomClearForced();

  ASSERT_EQ(report.ending, autopilot::Ending::Victory) << autopilot::summaryText(report);
  EXPECT_TRUE(app.showsText("return")) << "the credits roll after the victory";
  EXPECT_EQ(checks.dockings, report.jumps + 1);
  EXPECT_GE(report.missionsCompleted, 7) << autopilot::summaryText(report);
  EXPECT_GE(report.missionsTaken, 4) << "four quests at least";
  EXPECT_EQ(report.missionEvents.back().find("completed at Sol") != std::string::npos, true)
      << "the planet is bought at Sol; its claim at Sadr is the victory itself";
}

TEST(AutopilotGame, TradesForFortyJumpsWithCreditsGrowingAndEveryRuleKept) {
  TestApp app;
  platform::setSyncToDiskForTest(false);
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
  platform::setSyncToDiskForTest(true);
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
