// What the mission button presents and what the popups change, as rules: the two searches, the
// counts of the mission log, accepting, counting a completion and collecting a reward.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/navigation.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "state/amounts.h"
#include "state/cargo.h"
#include "state/playerStats.h"

namespace quorvane {
namespace {

class MissionProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initPlayer();
    initCargo();
    populateMissions();
    navigation().openVictory = {};
  }
  void TearDown() override {
    missionList.clear();
    cargoTypes.clear();
    initPlayer();
  }

  // A mission added for the test at the end of the table, whose tests are the given flags.
  static void addTestMission(const std::string& name, const std::string& type, const std::string& status,
                             bool startHolds, bool endHolds) {
    addMission(
        name, name, "A test.", status, type, [startHolds] { return startHolds; }, [] {}, {},
        [endHolds] { return endHolds; }, "Done.", [] {});
  }
};

TEST_F(MissionProgressTest, ANewGameInSolHasNothingToPresent) {
  EXPECT_EQ(getCompletedMission(), std::nullopt);
  EXPECT_EQ(getNewMission(), std::nullopt);
  EXPECT_EQ(getActiveMissionCount(), 1);
  EXPECT_EQ(getActiveQuestCount(), 0);
  EXPECT_EQ(missionGetActive(kMissionTypeMission), std::vector<std::string>{"Complete Tutorial"});
}

TEST_F(MissionProgressTest, AStorylineMissionComesBeforeAQuestInBothSearches) {
  // Quests done and offered sit before the storyline's test missions in the table.
  addTestMission("Quest Done", kMissionTypeQuest, kMissionActive, false, true);
  addTestMission("Quest Offered", kMissionTypeQuest, kMissionInactive, true, false);
  EXPECT_EQ(getCompletedMission(), "Quest Done");
  EXPECT_EQ(getNewMission(), "Quest Offered");
  addTestMission("Story Done", kMissionTypeMission, kMissionActive, false, true);
  addTestMission("Story Offered", kMissionTypeMission, kMissionInactive, true, false);
  EXPECT_EQ(getCompletedMission(), "Story Done");
  EXPECT_EQ(getNewMission(), "Story Offered");
}

// A test only runs for a mission of the right status: a completed mission is never done or
// offered again, an active one never offered, an inactive one never done.
TEST_F(MissionProgressTest, EachSearchAsksOnlyMissionsOfItsStatus) {
  struct Case {
    std::string status;
    bool done, offered;
  };
  const Case cases[] = {
      {kMissionInactive, false, true}, {kMissionActive, true, false}, {kMissionCompleted, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    addTestMission("Always", kMissionTypeQuest, c.status, true, true);
    EXPECT_EQ(getCompletedMission().has_value(), c.done);
    EXPECT_EQ(getNewMission().has_value(), c.offered);
  }
}

TEST_F(MissionProgressTest, TheCountsAndTheLogTakeOnlyActiveMissionsOfEachType) {
  missionList.at("Deliver Spice To Cygni").missionStatus = kMissionActive;
  missionList.at("Destroy 10 Pirates").missionStatus = kMissionActive;
  missionList.at("Destroy 30 Pirates").missionStatus = kMissionCompleted;
  missionList.at("Complete Tutorial").missionStatus = kMissionCompleted;
  missionList.at("Upgrade Navigation").missionStatus = kMissionActive;
  EXPECT_EQ(getActiveMissionCount(), 1);
  EXPECT_EQ(getActiveQuestCount(), 2);
  EXPECT_EQ(missionGetActive(kMissionTypeQuest),
            (std::vector<std::string>{"Deliver Spice To Cygni", "Destroy 10 Pirates"}));
  EXPECT_EQ(missionGetActive(kMissionTypeMission), std::vector<std::string>{"Upgrade Navigation"});
}

TEST_F(MissionProgressTest, AcceptingMakesTheMissionActiveAndRunsItsAction) {
  player.location = "Draconis";
  ASSERT_EQ(getNewMission(), "Deliver Research Equipment");
  missionAccept("Deliver Research Equipment");
  EXPECT_EQ(missionList.at("Deliver Research Equipment").missionStatus, kMissionActive);
  EXPECT_EQ(cargoGetQuantity("Research Equipment"), 5);
  EXPECT_EQ(getActiveQuestCount(), 1);
  EXPECT_EQ(getNewMission(), std::nullopt);
}

TEST_F(MissionProgressTest, OnlyAQuestCountsAmongTheQuestsCompleted) {
  missionCountCompletion("Deliver Spice To Cygni");
  EXPECT_EQ(player.questsCompleted, 1);
  missionCountCompletion("Complete Tutorial");
  EXPECT_EQ(player.questsCompleted, 1);
}

TEST_F(MissionProgressTest, CollectingRunsTheRewardThenCompletesTheMission) {
  player.jumps = 1;
  ASSERT_EQ(getCompletedMission(), "Complete Tutorial");
  missionCollectReward("Complete Tutorial");
  EXPECT_EQ(player.credits, 5000);
  EXPECT_EQ(missionList.at("Complete Tutorial").missionStatus, kMissionCompleted);
  EXPECT_EQ(missionList.at("Upgrade Navigation").missionStatus, kMissionActive);
  EXPECT_EQ(getCompletedMission(), std::nullopt);  // navigation is not upgraded yet
}

// The fourth quest's completion makes "Complete 4 Quests" done at once.
TEST_F(MissionProgressTest, TheFourthQuestCompletesTheQuestMission) {
  missionList.at("Complete 4 Quests").missionStatus = kMissionActive;
  player.questsCompleted = 3;
  player.location = "Cygni";
  cargoTypes.at("Spice").quantity = 10;
  missionAccept("Deliver Spice To Cygni");
  ASSERT_EQ(getCompletedMission(), "Deliver Spice To Cygni");  // three quests are not four
  missionCountCompletion("Deliver Spice To Cygni");
  missionCollectReward("Deliver Spice To Cygni");
  EXPECT_EQ(player.questsCompleted, 4);
  EXPECT_EQ(cargoGetQuantity("Spice"), 0);
  EXPECT_EQ(getCompletedMission(), "Complete 4 Quests");
}

TEST_F(MissionProgressTest, UnknownNamesChangeNothingAndReportAnError) {
  platform::ConsoleCapture console;
  const PlayerRecord before = player;
  missionAccept("No Such Mission");
  missionCountCompletion("No Such Mission");
  missionCollectReward("No Such Mission");
  EXPECT_EQ(player, before);
  ASSERT_EQ(console.lines().size(), 3u);
  for (const std::string& line : console.lines())
    EXPECT_NE(line.find("ERROR: Invalid mission (No Such Mission)"), std::string::npos) << line;
}

TEST_F(MissionProgressTest, TheQuestCountStopsAtTheCeilingASaveHolds) {
  player.questsCompleted = kCountCeiling;
  missionCountCompletion("Deliver Spice To Cygni");
  EXPECT_EQ(player.questsCompleted, kCountCeiling);
}

}  // namespace
}  // namespace quorvane
