// "new game" on the title menu over a saved game: it asks first, "cancel" (or Escape) leaves every
// save file as it was, "new game" (or Enter) plays the introduction and the save is replaced at
// Sol; without a saved game it starts at once.
#include "flow/popup_newgame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "hub/menu_system_main.h"
#include "platform/audio.h"
#include "tests/support/cues.h"
#include "tests/support/game_fixture.h"

namespace quorvane::testing {
namespace {

// Every file of the data folder (both generations of the save, the marker) and its bytes.
using FolderBytes = std::map<std::string, std::string>;

FolderBytes folderBytes(const std::string& dir) {
  FolderBytes files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[std::filesystem::relative(entry.path(), dir).generic_string()] = bytes.str();
  }
  return files;
}

class NewGameQuestionTest : public GameFixture {
 protected:
  // A game of some hours: 11778 credits, saved twice (so both generations are on disk), then the
  // program closed and started again up to its title menu.
  void savedRichGame() {
    startNewGameFromTitle();
    ASSERT_EQ(tapThroughDialogs(), 5);
    player.credits = 11778;
    addEvent(Scene::setSystemMain, {player.location});
    unloadSystemMain();  // the screen is built again, and saves
    restartProgram();
    loadAudioTitleScreen();  // as the program does at start
    showTitleMenu();
    ASSERT_TRUE(app.showsText("continue"));
  }
  bool asked() const { return app.showsText(std::string(kNewGameTitle)) && app.showsText(std::string(kNewGameText)); }
  bool introductionShown() const { return dialogShown() && app.showsText("Introduction"); }
};

TEST_F(NewGameQuestionTest, WithoutASavedGameNewGameStartsAtOnce) {
  showTitleMenu();
  ASSERT_FALSE(app.showsText("continue"));
  app.tap("new game");
  EXPECT_FALSE(asked());
  app.advance(100);
  EXPECT_TRUE(introductionShown());
}

TEST_F(NewGameQuestionTest, WithASavedGameNewGameAsksOverTheTitleMenu) {
  savedRichGame();
  if (HasFatalFailure()) return;
  EXPECT_EQ(cueOf([this] { app.tap("new game"); }), kButtonCue);
  ASSERT_TRUE(asked());
  platform::Popup* popup = app.frontPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(app.in(*popup).showsText("new game"));
  EXPECT_TRUE(app.in(*popup).showsText("cancel"));
  EXPECT_TRUE(app.showsText("continue")) << "the title menu stays under the question";
  EXPECT_EQ(platform::musicFile(), kTitleTrack) << "the title music plays on";
  app.advance(1000);
  EXPECT_FALSE(dialogShown()) << "nothing starts while the question waits";
  EXPECT_TRUE(eventQueue.empty());
}

// The answers to the question, by tap and by key.
struct Answer {
  const char* name;
  std::function<void(TestApp&)> give;
  bool startsOver;
};

class NewGameAnswerTest : public NewGameQuestionTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(NewGameAnswerTest, CancelKeepsEverySaveByteAndNewGamePlaysTheIntroduction) {
  savedRichGame();
  if (HasFatalFailure()) return;
  const FolderBytes before = folderBytes(app.dataDir());
  app.tap("new game");
  ASSERT_TRUE(asked());
  GetParam().give(app);
  app.advance(100);
  EXPECT_FALSE(asked());
  if (!GetParam().startsOver) {
    EXPECT_EQ(folderBytes(app.dataDir()), before) << "every save file as it was";
    EXPECT_TRUE(app.showsText("continue") && app.showsText("new game")) << "the title menu";
    EXPECT_FALSE(dialogShown());
    return;
  }
  ASSERT_TRUE(introductionShown());
  EXPECT_EQ(folderBytes(app.dataDir()), before) << "nothing is written during the introduction";
  tapThroughDialogs();
  EXPECT_EQ(player.credits, 4000) << "a new game, saved over the old one at Sol";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NewGameAnswerTest,
    ::testing::Values(Answer{"TapCancel", [](TestApp& app) { app.in(*app.frontPopup()).tap("cancel"); }, false},
                      Answer{"Escape", [](TestApp& app) { app.pressKey(SDLK_ESCAPE); }, false},
                      Answer{"TapNewGame", [](TestApp& app) { app.in(*app.frontPopup()).tap("new game"); }, true},
                      Answer{"Enter", [](TestApp& app) { app.pressKey(SDLK_RETURN); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
