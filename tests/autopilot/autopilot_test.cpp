// The autopilot plays through the real screens, and the rules hold all the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/storage.h"
#include "tests/autopilot/autopilot_fixture.h"
#include "tests/support/driver.h"
#include "tools/autopilot/autopilot.h"
#include "tools/autopilot/start_states.h"

namespace quorvane::testing {
namespace {

constexpr std::uint64_t kSeed = 1'700'000'000;
// Of the balance run's fifty seeds the one won in the fewest jumps (54), so that the whole game
// stays affordable under the sanitizers too.
constexpr std::uint64_t kVictorySeed = 1'700'000'015;

// The whole game by taps: "new game", the introduction, the storyline's seven missions with
// the quests it takes, "Buy A Planet", "Claim Planet", the victory and the credits.
TEST(AutopilotGame, PlaysFromNewGameToTheVictoryAndTheCredits) {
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
  EXPECT_TRUE(std::any_of(report.missionEvents.begin(), report.missionEvents.end(), [](const std::string& event) {
    return event.ends_with("completed at Sol");
  })) << "the planet is bought at Sol";
  ASSERT_FALSE(report.jumpLines.empty());
  EXPECT_EQ(report.jumpLines.back().to, "Sadr") << "its claim at Sadr is the victory itself";
  // Where the credits came from, as the popups told them: trade, bounties of 1500 a pirate, rewards.
  EXPECT_GT(report.tradeProfit, 0);
  EXPECT_EQ(report.bounties, 1500 * report.kills);
  EXPECT_GT(report.rewards, 0);
  EXPECT_EQ(report.insuredLosses, 0) << "a careful trader keeps his ship";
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

// Over a saved game "new game" asks first; the autopilot answers "new game" and plays on.
TEST(AutopilotGame, ANewGameOverASavedOneAnswersTheQuestion) {
  TestApp app;
  platform::setSyncToDiskForTest(false);
  autopilot::saveTouredGame(kSeed);
  autopilot::Options options;
  options.seed = kSeed;
  options.jumpLimit = 2;
  const autopilot::Report report = autopilot::run(options);
  platform::setSyncToDiskForTest(true);
  platform::randomClearForced();
  EXPECT_EQ(report.ending, autopilot::Ending::JumpLimit) << autopilot::summaryText(report);
  EXPECT_EQ(report.startCredits, 4000);
}

// Loading the save at every docking, as the checks do, must not change the game that follows: a
// load that put the tables in another order once made the jump tick draw for the systems in that
// order, and the same seed played another game.
TEST(AutopilotGame, LoadingTheSaveAtEveryDockingChangesNothingThatFollows) {
  auto play = [](bool checked) {
    TestApp app;
    platform::setSyncToDiskForTest(false);
    autopilot::Options options;
    options.seed = kSeed;
    options.jumpLimit = 30;
    InvariantChecks checks;
    if (checked) checks.attach(options);
    const autopilot::Report report = autopilot::run(options);
    platform::setSyncToDiskForTest(true);
    platform::randomClearForced();
    std::vector<std::string> lines;
    for (const autopilot::JumpLine& line : report.jumpLines) lines.push_back(autopilot::jumpLineText(line));
    return lines;
  };
  const std::vector<std::string> plain = play(false);
  ASSERT_EQ(plain.size(), 30u);
  EXPECT_EQ(play(true), plain);
}

}  // namespace
}  // namespace quorvane::testing
