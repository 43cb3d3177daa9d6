// A game started and continued through the real title menu, as a player does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "flow/dialog.h"
#include "flow/eventmanager.h"
#include "flow/loading.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "flow/popup_newgame.h"
#include "hub/menu_system_main.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/storage.h"
#include "state/settingscontainer.h"
#include "tests/support/game_fixture.h"

namespace quorvane {
namespace {

// The seven files of a saved game.
const std::vector<std::string> kSaveFiles = {"player.json",     "cargoTypes.json",  "systemList.json",  "settings.json",
                                             "tempVolume.json", "tempMission.json", "checkIfSaved.json"};

// Shared ground for playing up to a first save and then coming back to it after a restart. The
// tests on damaged saves build on it too.
class NewGameTest : public testing::GameFixture {
 protected:
  // Looks at the disk directly instead of going through the platform's own storage functions.
  bool saveFileExists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(app.dataDir()) / name);
  }
  // A new game from the title menu, its introduction tapped away: the "Sol" screen is up and saved.
  void playIntoSol() {
    startNewGameFromTitle();
    // Five is the number of introduction lines that the first test below goes through one by one.
    ASSERT_EQ(tapThroughDialogs(), 5);
    ASSERT_TRUE(app.showsText("Sol"));
  }
  // The program is closed and started again, up to its title menu.
  void relaunch() {
    // In-memory state starts afresh here while the save files stay on disk, so whatever "continue"
    // restores must come from them.
    restartProgram();
    showTitleMenu();
  }
  // The first system of the catalogue whose colour is the given one.
  static std::string systemOfColor(const std::string& color) {
    // "First" means first in the catalogue's own iteration order. Without a match the result is
    // empty, which the caller has to check.
    for (const auto& [name, system] : systemList)
      if (system.color == color) return name;
    return "";
  }
};

TEST_F(NewGameTest, NewGameOpensOnSolsBackgroundWithTheFiveIntroductionLinesThenTheSolScreen) {
  startNewGameFromTitle();
  EXPECT_FALSE(app.showsText("new game"));
  EXPECT_TRUE(app.showsImage("background_planet_blue.jpg"));
  struct Line {
    std::string speaker;
    bool portrait;
  };
  // The order matters: three narrated lines without a picture, then two spoken by the trader with
  // his portrait.
  const std::vector<Line> lines = {{"Introduction", false},
                                   {"Introduction", false},
                                   {"Introduction", false},
                                   {"Old Trader", true},
                                   {"Old Trader", true}};
  for (const Line& line : lines) {
    // Asserted before each tap, because without a dialog the tap would land on whatever screen
    // lies below.
    ASSERT_TRUE(dialogShown());
    EXPECT_TRUE(app.showsText(line.speaker));
    EXPECT_EQ(app.showsImage("testNPC.png"), line.portrait);
    EXPECT_FALSE(saveFileExists("checkIfSaved.json")) << "nothing is saved during the introduction";
    app.tapAt({640, 40});
  }
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(app.showsText("Sol"));
  EXPECT_TRUE(app.showsImage("background_planet_blue.jpg"));
  for (const std::string& file : kSaveFiles) EXPECT_TRUE(saveFileExists(file)) << file;
}

TEST_F(NewGameTest, TheNextTitleMenuOffersContinue) {
  playIntoSol();
  relaunch();
  for (const char* label : {"continue", "new game", "settings", "credits"}) EXPECT_TRUE(app.showsText(label)) << label;
}

TEST_F(NewGameTest, ContinueResumesAtTheSavedSystemWithoutTheIntroduction) {
  playIntoSol();
  const std::string redSystem = systemOfColor("red");
  ASSERT_FALSE(redSystem.empty());
  player.location = redSystem;
  // The scene is queued before the current screen is unloaded, so that there is something to go on
  // to. The location is set earlier still, because the save made by the new screen records it.
  addEvent(Scene::setSystemMain, {redSystem});
  unloadSystemMain();  // the red system's screen is built, and saves
  relaunch();

  continueFromTitle();
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(player.location, redSystem);
  EXPECT_TRUE(app.showsImage("background_planet_red.jpg"));
  EXPECT_TRUE(app.showsText(redSystem));
  EXPECT_TRUE(player.tutorialIntro);
}

TEST_F(NewGameTest, ContinueWithoutASavedGamePlaysANewGame) {
  // Set by hand because the title menu does not offer "continue" without a marker. The request to
  // load then finds nothing and falls back to a new game.
  doLoadData = true;
  loadingScreen();
  app.advance(100);
  EXPECT_TRUE(dialogShown());
  EXPECT_TRUE(app.showsText("Introduction"));
  EXPECT_EQ(player.location, "Sol");
}

// One kind of damage to one file of an otherwise complete save.
struct DamageCase {
  std::string file;
  bool removeIt;  // removed, or overwritten with text that is not JSON
};

class DamagedSaveTest : public NewGameTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSaveTest, TheTitleMenuSaysWhichFileIsDamagedAndKeepsIt) {
  const DamageCase& damage = GetParam();
  playIntoSol();
  relaunch();
  // The damage is done once the menu is up and leaves the marker alone, so "continue" is still
  // there to tap.
  if (damage.removeIt)
    platform::removeDataFile(damage.file);
  else
    platform::writeDataFile(damage.file, "{\"credits\": 40");

  // Capturing starts before the tap so that what the failed load reports is collected for the
  // check further down.
  platform::ConsoleCapture console;
  app.tap("continue");
  app.advance(100);
  EXPECT_FALSE(dialogShown());
  // A scene left in the queue could start over the title menu.
  EXPECT_TRUE(eventQueue.empty());
  EXPECT_TRUE(app.showsText("Save Damaged"));
  EXPECT_NE(app.findTextContaining("\u201c" + damage.file + "\u201d"), nullptr);
  EXPECT_TRUE(app.showsText("new game")) << "the title menu is back under the message";
  EXPECT_EQ(platform::musicFile(), kTitleTrack);
  // Works both ways: an overwritten file must still exist, and a removed one must not have been
  // created again.
  EXPECT_EQ(saveFileExists(damage.file), !damage.removeIt) << "the damaged file stays on disk";
  if (!damage.removeIt) {
    EXPECT_EQ(platform::readDataFile(damage.file), "{\"credits\": 40");
  }
  EXPECT_FALSE(console.lines().empty());

  app.tapImage("popup_button_close.png");
  EXPECT_FALSE(app.showsText("Save Damaged"));
  app.tap("new game");
  ASSERT_TRUE(app.showsText(std::string(kNewGameTitle))) << "the damaged save is still on disk: the player is asked";
  // "new game" is now both on the menu and in the popup, so the tap is limited to the popup in
  // front.
  app.in(*app.frontPopup()).tap("new game");
  app.advance(100);
  EXPECT_TRUE(dialogShown()) << "a new game can be started";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSaveTest,
                         ::testing::Values(DamageCase{"systemList.json", false}, DamageCase{"player.json", true}),
                         [](const auto& info) {
                           // Gives "BrokenSystems" and "MissingPlayer". Any file but player.json
                           // is called "Systems", so a case for a third file needs a word of its
                           // own.
                           return std::string(info.param.removeIt ? "Missing" : "Broken") +
                                  (info.param.file == "player.json" ? "Player" : "Systems");
                         });

TEST_F(NewGameTest, LeavingDuringATutorialReplaysItAfterContinue) {
  playIntoSol();
  app.tap("market");
  ASSERT_TRUE(dialogShown());
  EXPECT_TRUE(player.tutorialEnterMarket) << "set when queued";
  relaunch();  // the program ends while the market lines are on screen

  continueFromTitle();
  ASSERT_TRUE(app.showsText("Sol"));
  // The last save was made when the Sol screen came up, before the market was tapped, so the flag
  // set in between is lost and the lines play again.
  EXPECT_FALSE(player.tutorialEnterMarket);
  app.tap("market");
  EXPECT_TRUE(dialogShown());
  EXPECT_TRUE(app.showsText("Old Trader"));
}

TEST_F(NewGameTest, IgnoreOptionsSetBeforeANewGameStayAndBeforeContinueAreReplacedBySavedOnes) {
  settings.ignorePolice = true;
  settings.ignoreTracker = 3;
  playIntoSol();
  EXPECT_TRUE(settings.ignorePolice);
  EXPECT_EQ(settings.ignoreTracker, 3);

  relaunch();
  // Both options are set to the opposite of what was saved, one each way. Mixing old and loaded
  // values would therefore get at least one of them wrong.
  settings.ignorePolice = false;
  settings.ignorePirates = true;
  continueFromTitle();
  EXPECT_TRUE(settings.ignorePolice);
  EXPECT_FALSE(settings.ignorePirates);
}

TEST_F(NewGameTest, SoundtrackPlaysInTheGameAndTheTitleTrackReturnsWithTheTitleMenu) {
  showTitleMenu();
  EXPECT_EQ(platform::musicFile(), kTitleTrack);
  app.tap("new game");
  app.advance(100);
  EXPECT_EQ(platform::musicFile(), "music_AutoPilot.ogg");
  EXPECT_EQ(activeTrack, 1);

  // The game ends (as a defeat does, emptying the queue) and the title menu is shown again.
  resetDialog();
  // Emptied by hand so that no scene of the first game is left to run after the title menu is
  // shown.
  eventQueue.clear();
  showTitleMenu();
  EXPECT_EQ(platform::musicFile(), kTitleTrack);
  // Back at 0 for the title track, so the next game begins with track 1 again instead of moving on
  // from where the last one stopped.
  EXPECT_EQ(activeTrack, 0);
  app.tap("new game");
  app.advance(100);
  EXPECT_EQ(platform::musicFile(), "music_AutoPilot.ogg") << "the next game's soundtrack starts at its first track";
}

}  // namespace
}  // namespace quorvane
