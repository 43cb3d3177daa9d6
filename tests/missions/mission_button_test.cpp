// The mission button of the system main screen and the offer and completion popups, driven as a
// player drives them.
#include "missions/mission_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "tests/missions/mission_fixture.h"
#include "tests/support/cues.h"
#include "tests/support/scene_queue.h"

namespace quorvane::testing {
namespace {

using MissionButtonTest = MissionScreenTest;

// Label and images are looked up separately, so a button left on the screen without its text would
// still be noticed.
TEST_F(MissionButtonTest, WithNothingDoneAndNothingToOfferNeitherButtonNorOutlineIsShown) {
  dockAt("Sol");
  EXPECT_EQ(missionButtonLabel(), "");
  EXPECT_FALSE(app.showsImage(kOutline));
  EXPECT_FALSE(app.showsImage("ui_mission_button.png"));
}

// What the button shows for one arrangement of the game.
struct ButtonCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* system;
  // Runs on the fresh game before the ship docks.
  std::function<void()> arrange;
  const char* label;  // "" for no button
};

class MissionButtonStateTest : public MissionScreenTest, public ::testing::WithParamInterface<ButtonCase> {};

// The arrangement has to come before docking, since the button is judged by the state of the game
// on arrival. The outline is expected exactly when there is a label.
TEST_P(MissionButtonStateTest, ShowsWhatTheMissionsAsk) {
  GetParam().arrange();
  dockAt(GetParam().system);
  EXPECT_EQ(missionButtonLabel(), GetParam().label);
  EXPECT_EQ(app.showsImage(kOutline), std::string(GetParam().label) != "");
}

// Pairs of rows pin the edges: 4 free units are too few for the research equipment and 5 are
// enough, and a police trust of -200 brings no offer while -201 does. In "DoneBeforeOffered"
// Draconis has its quest to offer as well, but the finished tutorial's reward goes first.
INSTANTIATE_TEST_SUITE_P(
    Missions, MissionButtonStateTest,
    ::testing::Values(ButtonCase{"TutorialDoneAnywhere", "Kuma", [] { player.jumps = 1; }, "reward"},
                      ButtonCase{"NoJumpYet", "Kuma", [] {}, ""},
                      ButtonCase{"Draconis4Free", "Draconis", [] { leaveFreeSpace(4); }, ""},
                      ButtonCase{"Draconis5Free", "Draconis", [] { leaveFreeSpace(5); }, "quest"},
                      ButtonCase{"PoliceTrustMinus200", "Sol", [] { player.policeTrust = -200; }, ""},
                      ButtonCase{"PoliceTrustMinus201", "Sol", [] { player.policeTrust = -201; }, "quest"},
                      ButtonCase{"DoneBeforeOffered", "Draconis", [] { player.jumps = 1; }, "reward"},
                      ButtonCase{"NavigationUpgradedInAnInnerSystem", "Cas",
                                 [] {
                                   storylineAt("Upgrade Navigation");
                                   player.upgradeNavigation = 1;
                                 },
                                 ""},
                      ButtonCase{"ClaimPlanetAtSadr", "Sadr", [] { storylineAt("Claim Planet"); }, "reward"}),
    [](const auto& info) { return std::string(info.param.name); });

// Declining must leave no trace: status, cargo and credits stay as they were. The button and its
// outline part ways here, as the outline goes when the offer opens while the button stays for the
// rest of the visit.
TEST_F(MissionButtonTest, AnOfferDeclinedStaysInactiveAndCanBeOpenedAgain) {
  leaveFreeSpace(5);
  dockAt("Draconis");
  const int credits = player.credits;
  EXPECT_EQ(cueOf([&] { app.tap("quest"); }), kButtonCue);
  // An ASSERT, because the lookups inside a popup fall back to the whole stage when none is open,
  // and the checks below would then search the wrong screen.
  ASSERT_NE(app.frontPopup(), nullptr);
  EXPECT_TRUE(inPopup().showsText("New Quest"));
  const MissionRecord& quest = missionList.at("Deliver Research Equipment");
  EXPECT_TRUE(inPopup().showsText(quest.shortDescription + "\n\n" + quest.description));
  EXPECT_FALSE(app.showsImage(kOutline)) << "the outline goes when the offer opens";

  EXPECT_EQ(cueOf([&] { inPopup().tap("cancel"); }), kCancelCue);
  EXPECT_EQ(app.frontPopup(), nullptr);
  EXPECT_EQ(statusOf("Deliver Research Equipment"), kMissionInactive);
  EXPECT_EQ(cargoGetQuantity("Research Equipment"), 0);
  EXPECT_EQ(player.credits, credits);
  EXPECT_EQ(missionButtonLabel(), "quest") << "the button stays, without its outline";
  EXPECT_FALSE(app.showsImage(kOutline));

  app.tap("quest");
  EXPECT_TRUE(inPopup().showsText("New Quest"));
  inPopup().tap("cancel");

  dockAt("Draconis");  // a later visit offers it again, outline and all
  EXPECT_EQ(missionButtonLabel(), "quest");
  EXPECT_TRUE(app.showsImage(kOutline));
}

// The five units loaded use up the five left free. The second docking shows that an active mission
// is passed over when offers are sought.
TEST_F(MissionButtonTest, AcceptingLoadsTheGoodsAndTheOfferIsNotMadeAgain) {
  leaveFreeSpace(5);
  dockAt("Draconis");
  app.tap("quest");
  EXPECT_EQ(cueOf([&] { inPopup().tap("accept"); }), kAcquireCue);
  EXPECT_EQ(app.frontPopup(), nullptr);
  EXPECT_EQ(statusOf("Deliver Research Equipment"), kMissionActive);
  EXPECT_EQ(cargoGetQuantity("Research Equipment"), 5);
  EXPECT_EQ(getActiveQuestCount(), 1);
  EXPECT_EQ(missionButtonLabel(), "");
  EXPECT_FALSE(app.showsImage(kOutline));
  dockAt("Draconis");
  EXPECT_EQ(missionButtonLabel(), "");
}

// The reward comes in two steps. Tapping the button removes it and counts the quest; only "okay"
// pays and takes the goods, here 10 of the 12 units. The count is checked again at the end so that
// "okay" cannot add a second one.
TEST_F(MissionButtonTest, ASpiceQuestAcceptedWithTheSpiceAboardShowsTheRewardAtOnce) {
  cargoTypes.at("Spice").quantity = 12;
  dockAt("Cygni");
  app.tap("quest");
  EXPECT_TRUE(inPopup().showsText("New Quest"));
  inPopup().tap("accept");
  EXPECT_EQ(missionButtonLabel(), "reward");
  EXPECT_TRUE(app.showsImage(kOutline));

  const int credits = player.credits;
  EXPECT_EQ(cueOf([&] { app.tap("reward"); }), kButtonCue);
  EXPECT_EQ(missionButtonLabel(), "") << "the button goes when the reward is taken";
  EXPECT_TRUE(inPopup().showsText("Completed"));
  EXPECT_EQ(player.questsCompleted, 1) << "counted as the popup opens";
  EXPECT_EQ(player.credits, credits) << "paid only on okay";
  EXPECT_EQ(cueOf([&] { inPopup().tap("okay"); }), kAcquireCue);
  EXPECT_EQ(app.frontPopup(), nullptr);
  EXPECT_EQ(player.credits, credits + 35000);
  EXPECT_EQ(cargoGetQuantity("Spice"), 2);
  EXPECT_EQ(player.questsCompleted, 1);
  EXPECT_EQ(statusOf("Deliver Spice To Cygni"), kMissionCompleted);
  EXPECT_EQ(missionButtonLabel(), "");
}

// One jump finishes the tutorial while Draconis has a quest waiting, and the reward hides the
// offer. Collecting it pays 4000 + 1000 = 5000 credits, moves the storyline on and has the button
// chosen again without a new docking.
TEST_F(MissionButtonTest, ARewardCollectedPresentsTheWaitingOfferAtOnce) {
  player.jumps = 1;
  leaveFreeSpace(5);
  dockAt("Draconis");
  app.tap("reward");
  EXPECT_NE(inPopup().findTextContaining("Reward: 1000 credits"), nullptr);
  inPopup().tap("okay");
  EXPECT_EQ(player.credits, 5000);
  EXPECT_EQ(player.questsCompleted, 0) << "a storyline mission is no quest";
  EXPECT_EQ(statusOf("Complete Tutorial"), kMissionCompleted);
  EXPECT_EQ(statusOf("Upgrade Navigation"), kMissionActive);
  EXPECT_EQ(missionButtonLabel(), "quest");
  EXPECT_TRUE(app.showsImage(kOutline));
}

// The Spice quest raises the count from 3 to 4, which makes the active storyline mission done. The
// second "reward" label therefore belongs to another mission than the first, as its 15000 credits
// show.
TEST_F(MissionButtonTest, TheFourthQuestPresentsTheRewardOfCompleteFourQuestsAtOnce) {
  storylineAt("Complete 4 Quests");
  player.questsCompleted = 3;
  cargoTypes.at("Spice").quantity = 10;
  dockAt("Homam");
  app.tap("quest");
  inPopup().tap("accept");
  app.tap("reward");
  inPopup().tap("okay");
  EXPECT_EQ(player.questsCompleted, 4);
  ASSERT_EQ(missionButtonLabel(), "reward");
  app.tap("reward");
  EXPECT_NE(inPopup().findTextContaining("Reward: 15000 credits"), nullptr);
}

TEST_F(MissionButtonTest, TheOutlineBlinksTwentyTimesThenTheButtonStillWorks) {
  player.jumps = 1;
  dockAt("Kuma");
  // The image is kept by pointer because its file name alternates with "blank.png", so a search by
  // the outline's name would miss it in every other frame.
  auto* outline = dynamic_cast<platform::Image*>(app.findImage(kOutline));
  ASSERT_NE(outline, nullptr);
  const double frameMs = 1000 / kOutlineFramesPerSecond;  // 133 ms
  app.advance(frameMs + 1);
  EXPECT_EQ(outline->fileName(), "blank.png");
  app.advance(frameMs);
  EXPECT_EQ(outline->fileName(), kOutline);
  // A blink is two frames, so twenty last 40 frames, about 5333 ms. Two frames and 1 ms have gone
  // by; this step stops 19 ms before the end and the next one passes it by 21 ms.
  app.advance(2 * frameMs * kOutlineBlinks - 2 * frameMs - 20);  // just short of the twentieth blink's end
  EXPECT_TRUE(outline->onStage());
  app.advance(40);
  EXPECT_FALSE(outline->onStage()) << "it removes itself";
  EXPECT_FALSE(app.showsImage(kOutline));
  EXPECT_FALSE(app.showsImage("blank.png"));

  const std::vector<std::string> before = app.visibleTexts();
  app.tap("reward");
  ASSERT_NE(app.frontPopup(), nullptr);
  inPopup().tap("okay");
  EXPECT_EQ(statusOf("Complete Tutorial"), kMissionCompleted);
  for (const char* label : {"market", "tech", "ship", "travel", "Kuma"}) EXPECT_TRUE(app.showsText(label)) << label;
}

// The loop runs once over the completion popup and once over the offer that follows it.
TEST_F(MissionButtonTest, TouchesOnTheScreenBelowEitherPopupDoNothing) {
  player.jumps = 1;
  leaveFreeSpace(5);
  dockAt("Draconis");
  app.tap("reward");
  for (int popupShown = 0; popupShown < 2; ++popupShown) {
    SCOPED_TRACE(popupShown == 0 ? "completion" : "offer");
    ASSERT_NE(app.frontPopup(), nullptr);
    // Comparing pointers shows that the same popup is still open, not a new one like it.
    platform::Popup* open = app.frontPopup();
    for (const char* label : {"market", "tech", "ship", "travel"}) app.tapAt(app.centreOf(*app.findText(label)));
    app.tapAt({1226, 52});  // the settings button (the mission button lies under the tray's buttons)
    EXPECT_EQ(app.frontPopup(), open);
    // The queue still holds only the current screen, so no touch has asked for another one.
    EXPECT_EQ(queuedNames(), std::vector<std::string>{"setSystemMain"});
    if (popupShown == 0) {
      inPopup().tap("okay");
      app.tap("quest");
    }
  }
  EXPECT_EQ(statusOf("Deliver Research Equipment"), kMissionInactive);
}

TEST_F(MissionButtonTest, LeavingTheScreenRemovesTheButtonAndTheOutline) {
  player.jumps = 1;
  dockAt("Kuma");
  ASSERT_TRUE(app.showsImage(kOutline));
  // An empty handler takes the place of the market's own, so the tap only leaves its event in the
  // queue for the last check.
  registerEventHandler(Scene::setBuySell, [](const SceneEvent&) {});  // the market itself is not under test
  app.tap("market");
  EXPECT_EQ(missionButtonLabel(), "");
  EXPECT_FALSE(app.showsImage(kOutline));
  EXPECT_FALSE(app.showsImage("ui_mission_button.png"));
  removeMissionButton();  // a second removal finds nothing to do
  removeMissionButton();
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"setBuySell"});
}

// The reward button reaches the victory hook directly, which the fixture replaces with a counter.
// With no popup there is no "okay" to collect by, and so the mission is still active afterwards.
TEST_F(MissionButtonTest, ClaimPlanetWinsAtOnceWithoutACompletionPopupAndStaysActive) {
  storylineAt("Claim Planet");
  dockAt("Sadr");
  EXPECT_EQ(cueOf([&] { app.tap("reward"); }), kButtonCue);
  EXPECT_EQ(victories, 1);
  EXPECT_EQ(app.frontPopup(), nullptr) << "no completion popup; the victory popup is the hook's";
  EXPECT_EQ(statusOf("Claim Planet"), kMissionActive);
  EXPECT_EQ(missionButtonLabel(), "");
  EXPECT_FALSE(app.showsImage(kOutline));
}

}  // namespace
}  // namespace quorvane::testing
