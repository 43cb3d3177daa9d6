// The storyline from a new game to the victory, through the screens: at each step the state a
// player would have reached is set up, the ship docks again (to the ship screen and back), and the
// mission's reward is collected by tapping "reward" and "okay".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/popup_win.h"
#include "flow/navigation.h"
#include "tests/missions/mission_fixture.h"

namespace quorvane::testing {
namespace {

struct StoryStep {
  std::string mission;
  std::function<void()> arrange;  // what the player has done by now
  int creditsAfter;               // with the credits the step starts from
  std::string closingPart;        // a part of the completion text
  std::string next;
};

const std::vector<StoryStep> kStory = {
    {"Complete Tutorial", [] { player.jumps = 1; }, 4000 + 1000, "Old Trader", "Upgrade Navigation"},
    {"Upgrade Navigation",
     [] {
       player.upgradeNavigation = 1;
       player.location = "Okul";
     },
     5000 + 2000, "Reward: 2000 credits", "Upgrade Sensors"},
    {"Upgrade Sensors", [] { player.upgradeScanning = 1; }, 7000 + 5000, "four of them", "Complete 4 Quests"},
    {"Complete 4 Quests", [] { player.questsCompleted = 4; }, 12000 + 15000, "Admired", "Raise Reputation"},
    {"Raise Reputation", [] { player.traderTrust = 301; }, 27000 + 30000, "400000", "Buy A Planet"},
    {"Buy A Planet",
     [] {
       player.location = "Sol";
       player.credits = 400000;
     },
     0, "Sadr", "Claim Planet"},
};

class StorylineTest : public MissionScreenTest {
 protected:
  // Back from the ship screen to the system main screen of the player's location.
  void dockAgain() {
    app.tap("ship");
    app.tap("system");
  }
};

TEST_F(StorylineTest, EveryStorylineMissionIsCollectedInOrderUpToTheVictory) {
  startNewGameFromTitle();
  tapThroughDialogs();
  player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
  player.tutorialEnterTravel = player.tutorialEnterCombat = true;
  ASSERT_TRUE(app.showsText("Sol"));
  EXPECT_EQ(missionButtonLabel(), "") << "nothing to collect before the first jump";

  for (const StoryStep& step : kStory) {
    SCOPED_TRACE(step.mission);
    EXPECT_EQ(missionGetActive(kMissionTypeMission), std::vector<std::string>{step.mission});
    step.arrange();
    dockAgain();
    ASSERT_EQ(missionButtonLabel(), "reward");
    app.tap("reward");
    EXPECT_TRUE(inPopup().showsText("Completed"));
    EXPECT_NE(inPopup().findTextContaining(step.closingPart), nullptr);
    inPopup().tap("okay");
    EXPECT_EQ(player.credits, step.creditsAfter);
    EXPECT_EQ(statusOf(step.mission), kMissionCompleted);
    EXPECT_EQ(statusOf(step.next), kMissionActive);
    EXPECT_EQ(missionButtonLabel(), "") << "the next step is not done yet";
  }

  player.location = "Sadr";
  dockAgain();
  ASSERT_TRUE(app.showsText("Sadr"));
  app.tap("reward");
  EXPECT_EQ(victories, 1);
  EXPECT_EQ(statusOf(kClaimPlanet), kMissionActive);
  EXPECT_EQ(player.questsCompleted, 4) << "storyline missions count no quest";

  // The game saved at Sadr with the planet still to claim; "continue" comes back to it.
  restartProgram();
  navigation().openVictory = [this] { ++victories; };
  continueFromTitle();
  EXPECT_EQ(tapThroughDialogs(), 0) << "every tutorial was seen";
  EXPECT_TRUE(app.showsText("Sadr"));
  EXPECT_EQ(statusOf(kClaimPlanet), kMissionActive);
  ASSERT_EQ(missionButtonLabel(), "reward");
  app.tap("reward");
  EXPECT_EQ(victories, 2);
}

// The button is shown again at every visit of Sadr until the player presses it.
TEST_F(StorylineTest, ClaimPlanetWaitsAtSadrForThePlayer) {
  storylineAt(kClaimPlanet);
  dockAt("Sadr");
  ASSERT_EQ(missionButtonLabel(), "reward");
  dockAt("Kuma");
  EXPECT_EQ(missionButtonLabel(), "");
  dockAt("Sadr");
  EXPECT_EQ(missionButtonLabel(), "reward");
  EXPECT_EQ(victories, 0);
}

// With the game's own victory, as start-up registers it, "reward" at Sadr opens the victory popup.
TEST_F(StorylineTest, ClaimingThePlanetOpensTheGamesVictoryPopup) {
  navigation().openVictory = popupWin;
  storylineAt(kClaimPlanet);
  dockAt("Sadr");
  app.tap("reward");
  ASSERT_NE(app.frontPopup(), nullptr);
  EXPECT_TRUE(inPopup().showsText("Victory"));
  EXPECT_EQ(victories, 0);
  EXPECT_EQ(statusOf(kClaimPlanet), kMissionActive);
}

}  // namespace
}  // namespace quorvane::testing
