// Shots of the game flow shell: the title menu (and the question "new game" asks over a save),
// the credits, a dialog line, the loading screen, and the messages of a damaged or unsaved game.
#include <filesystem>

#include "flow/background.h"
#include "flow/dataManager.h"
#include "flow/dialog.h"
#include "flow/eventmanager.h"
#include "flow/loading.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "flow/newgame.h"
#include "flow/popup_newgame.h"
#include "state/playerStats.h"
#include "platform/storage.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

void titleMenuWithSave() {
  startModules();
  platform::writeDataFile("checkIfSaved.json", R"({"isSaved":"yep"})");
  loadMainMenu();
}

// The longest of the old trader's lines, to see that it fits its box.
void oldTraderLine() {
  startModules();
  addEvent(Scene::setBackground, {"background_planet_blue.jpg"});
  addEvent(Scene::dialogSay, {"Old Trader", "testNPC.png",
                              "This is the ship status screen. It shows her statistics, your upgrades and where "
                              "you stand with the police, the pirates and the traders. It also keeps the manifest "
                              "of everything in the hold, even goods no market will buy, and the missions and "
                              "quests you’ve taken on."});
  processEvent();
}

// "continue" over a save whose newest player file is damaged: the game goes on from the save
// before it, and says so over the system screen.
void continueFromTheSaveBefore() {
  startModules();
  newGameRecords(7);
  player.tutorialIntro = true;
  saveData();
  player.credits += 500;
  saveData();
  platform::writeDataFile("player.json", "{");
  startModules();
  doLoadData = true;
  event_BeginGame();
}

// A folder where the save's player file goes: the save cannot replace it.
void folderInPlaceOfThePlayerFile() {
  const std::filesystem::path file = std::filesystem::path(platform::dataDirectory()) / "player.json";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
}

// The system screen of a game that cannot be saved: the message lies over it.
void systemScreenNotSaved() {
  startModules();
  reportSaveSuccess();
  newGameRecords(7);
  player.tutorialIntro = true;
  folderInPlaceOfThePlayerFile();
  addEvent(Scene::setSystemMain, {player.location});
  processEvent();
}

// "continue" falls back from a damaged save, and the save after it cannot be made either: one
// message says both.
void continueFromTheSaveBeforeNotSaved() {
  startModules();
  reportSaveSuccess();
  newGameRecords(7);
  player.tutorialIntro = true;
  saveData();
  player.credits += 500;
  saveData();
  folderInPlaceOfThePlayerFile();
  startModules();
  doLoadData = true;
  event_BeginGame();
}

const ShotRegistration kTitleMenu{{"title_menu", [] {
                                     startModules();
                                     loadMainMenu();
                                   }}};
const ShotRegistration kTitleMenuContinue{{"title_menu_continue", titleMenuWithSave}};
const ShotRegistration kTitleMenuNewGameQuestion{{"title_menu_new_game_question", [] {
                                                    titleMenuWithSave();
                                                    popupNewGame({});
                                                  }}};
// About nine seconds in, the headings stand in the middle of the screen.
const ShotRegistration kCredits{{.name = "credits",
                                 .build =
                                     [] {
                                       startModules();
                                       loadAbout();
                                     },
                                 .settleMs = 9000}};
const ShotRegistration kDialogLine{{"dialog_line", oldTraderLine}};
// Taken before the 100 ms timer starts the loading work.
const ShotRegistration kOlderSave{{"continue_from_the_save_before", continueFromTheSaveBefore}};
const ShotRegistration kNotSaved{{"system_main_not_saved", systemScreenNotSaved}};
const ShotRegistration kOlderSaveNotSaved{
    {"continue_from_the_save_before_not_saved", continueFromTheSaveBeforeNotSaved}};
const ShotRegistration kLoading{{.name = "loading",
                                 .build =
                                     [] {
                                       startModules();
                                       loadingScreen();
                                     },
                                 .settleMs = 0}};

}  // namespace

}  // namespace quorvane::tools
