#include "flow/menus.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "flow/dataManager.h"
#include "flow/navigation.h"
#include "flow/popup_newgame.h"
#include "hub/popup_info.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "platform/timer.h"

namespace quorvane {

namespace {

// ----- Title menu ------------------------------------------------------------------------------

// The column of buttons: 120 apart, centred in the lower part of the title picture. With a saved
// game "continue" heads it, 50 units above the first button of the three-button column.
constexpr float kMenuColumnTop = 330;
constexpr float kMenuButtonSpacing = 120;
constexpr float kContinueRaise = 50;

platform::ScreenRoot<> mainMenu;

void newMenuButton(platform::Group& root, const std::string& label, float y, std::function<void()> action,
                   std::optional<platform::Shortcut> shortcut = std::nullopt) {
  platform::newButton({.image = "mainmenu_button.png",
                       .pressedImage = "mainmenu_button_pressed.png",
                       .label = label,
                       .font = "Nakki LDR",
                       .fontSize = 50,
                       .x = platform::kScreenWidth / 2,
                       .y = y,
                       .onRelease = std::move(action),
                       .shortcut = shortcut},
                      &root);
}

void beginGame(bool continuing) {
  unloadMainMenu();
  musicStopTitle();
  runHandOff(navigation().startGame, continuing);
}

void startGame(bool continuing) {
  playButton();
  beginGame(continuing);
}

// A new game saves over the saved one at its first system screen, so with a saved game (the
// same test that offers "continue") the player is asked first.
void startNewGame() {
  if (!checkIfData()) return startGame(false);
  playButton();
  popupNewGame([] { beginGame(false); });
}

struct MenuEntry {
  std::string label;
  bool needsSavedGame;
  std::function<void()> action;
};

const std::vector<MenuEntry>& menuEntries() {
  static const std::vector<MenuEntry> entries = {
      {"continue", true, [] { startGame(true); }},
      {"new game", false, startNewGame},
      {"settings", false,
       [] {
         playButton();
         runHandOff(navigation().openSettings);
       }},
      {"credits", false,
       [] {
         playButton();
         unloadMainMenu();
         loadAbout();
       }},
  };
  return entries;
}

// ----- Credits ---------------------------------------------------------------------------------

constexpr float kCreditsLeft = 250;
constexpr double kCreditsStart = 1000;  // below the bottom edge of the screen
constexpr double kCreditsRestartAbove = -650;
constexpr double kCreditsStepPerFrame = 1.4;
// The attribution stands 500 units below the headings, or lower when the headings and names run
// longer than that, with one empty line between the blocks so they never overlap.
constexpr float kAttributionBelow = 500;
constexpr float kAttributionGap = 40;
constexpr float kReturnButtonY = 655;

const std::string kCreditHeadings = "Quorvane\n\n\nDesigner\n\n\nInstructor\n\n\nPresident\n\n\nSpecial Thanks";
// One name on the line below each of the four role headings.
const std::string kCreditNames =
    "\n\n\n\nthe quorvane team\n\n\nthe quorvane team\n\n\nthe quorvane team\n\n\nthe quorvane team, and you";
const std::string kCreditAttribution =
    "quorvane is made and owned by the quorvane team\n"
    "and released under the mit licence\n"
    "\n"
    "its sounds and music come from\n"
    "its own synthesiser\n"
    "\n"
    "made with sdl\n"
    "www.libsdl.org";

// What the credits move every frame.
struct CreditsParts {
  platform::TextPtr headings;
  platform::TextPtr names;
  platform::TextPtr attribution;
  platform::TimerId onEveryFrame = 0;
  double y = kCreditsStart;
  float attributionBelow = kAttributionBelow;
};
platform::ScreenRoot<CreditsParts> credits;

void placeCredits() {
  const auto y = static_cast<float>(credits->y);
  credits->headings->setPosition(kCreditsLeft, y);
  credits->names->setPosition(kCreditsLeft, y);
  credits->attribution->setPosition(kCreditsLeft, y + credits->attributionBelow);
}

void scrollCredits() {
  if (!credits.shown()) return;
  credits->y -= kCreditsStepPerFrame;
  if (credits->y < kCreditsRestartAbove) credits->y = kCreditsStart;
  placeCredits();
}

}  // namespace

void loadMainMenu() {
  mainMenu.build();
  platform::Group& root = *mainMenu.root();
  platform::newImage("mainmenu.png", 0, -20, &root);
  const bool saved = checkIfData();
  float y = saved ? kMenuColumnTop - kContinueRaise : kMenuColumnTop;
  for (const MenuEntry& entry : menuEntries()) {
    if (entry.needsSavedGame && !saved) continue;
    newMenuButton(root, entry.label, y, entry.action);
    y += kMenuButtonSpacing;
  }
  musicPlayTitle();
}

void loadMainMenuWithDamagedSave(const std::string& damagedFile) {
  loadMainMenu();
  popupInfo("Save Damaged", "The saved game could not be read because the file “" + damagedFile +
                                "” is damaged. You can start a new game instead.");
}

void unloadMainMenu() {
  unloadPopupNewGame();
  mainMenu.unload();
}

void loadAbout() {
  unloadAbout();
  CreditsParts& parts = credits.build();
  platform::Group& root = *credits.root();
  platform::newImage("settings_background.jpg", 0, 0, &root);
  const platform::TextStyle heading{.font = "Nakki LDR", .size = 40, .color = platform::kAccentCyan};
  const platform::TextStyle name{.font = "Nakki LDR", .size = 40, .color = platform::kWhite};
  const platform::TextStyle attribution{.font = "Nakki LDR", .size = 30, .color = platform::kWhite};
  parts.headings = platform::newText(kCreditHeadings, heading, 0, 0, &root);
  parts.names = platform::newText(kCreditNames, name, 0, 0, &root);
  parts.attribution = platform::newText(kCreditAttribution, attribution, 0, 0, &root);
  parts.attributionBelow = std::max(kAttributionBelow, parts.names->size().y + kAttributionGap);
  placeCredits();
  parts.onEveryFrame = platform::addFrameListener(scrollCredits);
  platform::newImage("credits_overlay.png", 0, 0, &root);
  newMenuButton(
      root, "return", kReturnButtonY,
      [] {
        playButtonCancel();
        unloadAbout();
        loadMainMenu();
      },
      platform::Shortcut::back);
}

void unloadAbout() {
  if (credits.shown()) platform::removeFrameListener(credits->onEveryFrame);
  credits.unload();
}

}  // namespace quorvane
