// The victory: the reward of "Claim Planet" on the system main screen opens the victory popup,
// whose "okay" leaves the screen and rolls the credits; the saved game stays as it was.
#include <gtest/gtest.h>

#include <optional>

#include "combat/popup_win.h"
#include "flow/audioManager.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/storage.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_queue.h"

namespace quorvane::testing {
namespace {

const char* const kVictoryText =
    "Having made a sizable fortune, you purchased your very own planet! Known the galaxy over as a wealthy "
    "businessman, you land your ship to plan your retirement.";

class VictoryTest : public GameFixture {
 protected:
  // Docked at "Sadr" with "Claim Planet" to collect, as the last mission leaves the player.
  void dockAtSadrToClaim() {
    player.location = "Sadr";
    player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
    player.tutorialEnterTravel = player.tutorialIntro = true;
    missionList.at("Complete Tutorial").missionStatus = kMissionCompleted;
    missionList.at("Claim Planet").missionStatus = kMissionActive;
    addEvent(Scene::setBackground, {"background_planet1.jpg"});
    addEvent(Scene::setSystemMain, {"Sadr"});
    processEvent();
  }
  static void claimPlanet() { missionList.at("Claim Planet").setRewards(); }
};

TEST_F(VictoryTest, ClaimingThePlanetShowsTheVictoryOverTheSystemScreen) {
  dockAtSadrToClaim();
  platform::ConsoleCapture console;
  claimPlanet();
  EXPECT_TRUE(console.lines().empty()) << console.lines().front();
  EXPECT_TRUE(app.showsImage("background_planet2.jpg"));
  EXPECT_TRUE(app.showsText("Victory"));
  EXPECT_TRUE(app.showsText(kVictoryText));
  EXPECT_TRUE(app.showsText("okay"));
  EXPECT_FALSE(app.showsImage("popup_button_close.png"));
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"setSystemMain"});
}

TEST_F(VictoryTest, TheSystemScreenBeneathDoesNotReact) {
  dockAtSadrToClaim();
  const Vec2 market = app.centreOf(*app.findText("market"));
  claimPlanet();
  app.tapAt(market);
  app.tapAt({1060, 600});  // where the mission button stands
  EXPECT_TRUE(app.showsText("Victory"));
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"setSystemMain"});
}

TEST_F(VictoryTest, OkayLeavesTheScreenAndRollsTheCreditsWithTheTitleMusic) {
  dockAtSadrToClaim();
  claimPlanet();
  app.tap("okay");
  EXPECT_FALSE(app.showsText("Victory"));
  EXPECT_FALSE(app.showsText("market"));
  EXPECT_FALSE(app.showsImage("background_planet1.jpg"));
  EXPECT_FALSE(app.showsImage("background_planet2.jpg"));
  EXPECT_TRUE(app.showsImage("settings_background.jpg"));
  EXPECT_TRUE(app.showsText("return"));
  EXPECT_TRUE(eventQueue.empty());
  EXPECT_EQ(platform::musicFile(), "music_SpheresAndStars.ogg");
}

TEST_F(VictoryTest, NothingIsSavedSoContinueReturnsToSadrWithTheRewardToClaim) {
  dockAtSadrToClaim();
  const std::optional<std::string> savedPlayer = platform::readDataFile("player.json");
  ASSERT_TRUE(savedPlayer);
  player.credits = 1;  // would show in the save if the victory wrote one
  claimPlanet();
  app.tap("okay");
  EXPECT_EQ(platform::readDataFile("player.json"), savedPlayer);

  app.tap("return");
  app.tap("continue");
  app.advance(100);
  EXPECT_EQ(player.location, "Sadr");
  EXPECT_EQ(player.credits, 4000);
  EXPECT_EQ(missionList.at("Claim Planet").missionStatus, kMissionActive);
  EXPECT_TRUE(app.showsText("market"));
}

TEST_F(VictoryTest, UnloadingTwiceIsHarmless) {
  popupWin();
  unloadPopupWin();
  unloadPopupWin();
  EXPECT_FALSE(app.showsText("Victory"));
}

}  // namespace
}  // namespace quorvane::testing
