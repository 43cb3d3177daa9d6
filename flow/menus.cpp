#include "flow/menus.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "flow/dataManager.h"
#include "flow/loading.h"
#include "hub/popup_info.h"
#include "hub/popup_settings.h"
#include "platform/controls.h"
#include "platform/timer.h"

namespace quorvane {

namespace {

// ----- Title menu ------------------------------------------------------------------------------

// The column of buttons: 120 apart, centred in the lower part of the title picture. With a saved
// game "continue" heads it, 50 units above the first button of the three-button column.
constexpr float kMenuColumnTop = 330;
constexpr float kMenuButtonSpacing = 120;
constexpr float kContinueRaise = 50;

platform::ImagePtr mainMenuImage;
std::vector<platform::ButtonPtr> mainMenuButtons;

platform::ButtonPtr newMenuButton(const std::string& label, float y, std::function<void()> action) {
  return platform::newButton({.image = "mainmenu_button.png",
                              .pressedImage = "mainmenu_button_pressed.png",
                              .label = label,
                              .font = "Nakki LDR",
                              .fontSize = 50,
                              .x = platform::kScreenWidth / 2,
                              .y = y,
                              .onRelease = std::move(action)});
}

void startGame(bool continuing) {
  doLoadData = continuing;
  playButton();
  unloadMainMenu();
  musicStopTitle();
  loadingScreen();
}

struct MenuEntry {
  std::string label;
  bool needsSavedGame;
  std::function<void()> action;
};

const std::vector<MenuEntry>& menuEntries() {
  static const std::vector<MenuEntry> entries = {
      {"continue", true, [] { startGame(true); }},
      {"new game", false, [] { startGame(false); }},
      {"settings", false, [] { playButton(); popupSettings(); }},
      {"credits", false, [] { playButton(); unloadMainMenu(); loadAbout(); }},
  };
  return entries;
}

// ----- Credits ---------------------------------------------------------------------------------

constexpr float kCreditsLeft = 250;
constexpr double kCreditsStart = 1000;       // below the bottom edge of the screen
constexpr double kCreditsRestartAbove = -650;
constexpr double kCreditsStepPerFrame = 1.4;
// The attribution stands 500 units below the headings, or lower when the headings and names run
// longer than that, with one empty line between the blocks so they never overlap.
constexpr float kAttributionBelow = 500;
constexpr float kAttributionGap = 40;
constexpr float kReturnButtonY = 655;

const std::string kCreditHeadings =
    "Quorvane\n\n\nDesigner\n\n\nInstructor\n\n\nPresident\n\n\nSpecial Thanks";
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

platform::ImagePtr aboutBackdrop;
platform::TextPtr aboutHeadings;
platform::TextPtr aboutNames;
platform::TextPtr aboutAttribution;
platform::ImagePtr aboutOverlay;
platform::ButtonPtr aboutReturn;
platform::TimerId onEveryFrame = 0;
double creditsY = kCreditsStart;
float attributionBelow = kAttributionBelow;

void placeCredits() {
  const auto y = static_cast<float>(creditsY);
  aboutHeadings->setPosition(kCreditsLeft, y);
  aboutNames->setPosition(kCreditsLeft, y);
  aboutAttribution->setPosition(kCreditsLeft, y + attributionBelow);
}

void scrollCredits() {
  creditsY -= kCreditsStepPerFrame;
  if (creditsY < kCreditsRestartAbove) creditsY = kCreditsStart;
  placeCredits();
}

}  // namespace

void loadMainMenu() {
  mainMenuImage = platform::newImage("mainmenu.png", 0, -20);
  const bool saved = checkIfData();
  float y = saved ? kMenuColumnTop - kContinueRaise : kMenuColumnTop;
  for (const MenuEntry& entry : menuEntries()) {
    if (entry.needsSavedGame && !saved) continue;
    mainMenuButtons.push_back(newMenuButton(entry.label, y, entry.action));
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
  for (auto& button : mainMenuButtons) platform::remove(button);
  mainMenuButtons.clear();
  platform::remove(mainMenuImage);
}

void loadAbout() {
  aboutBackdrop = platform::newImage("settings_background.jpg", 0, 0);
  const platform::TextStyle heading{.font = "Nakki LDR", .size = 40, .color = platform::kAccentCyan};
  const platform::TextStyle name{.font = "Nakki LDR", .size = 40, .color = platform::kWhite};
  const platform::TextStyle attribution{.font = "Nakki LDR", .size = 30, .color = platform::kWhite};
  aboutHeadings = platform::newText(kCreditHeadings, heading, 0, 0);
  aboutNames = platform::newText(kCreditNames, name, 0, 0);
  aboutAttribution = platform::newText(kCreditAttribution, attribution, 0, 0);
  attributionBelow = std::max(kAttributionBelow, aboutNames->size().y + kAttributionGap);
  creditsY = kCreditsStart;
  placeCredits();
  onEveryFrame = platform::addFrameListener(scrollCredits);
  aboutOverlay = platform::newImage("credits_overlay.png", 0, 0);
  aboutReturn = newMenuButton("return", kReturnButtonY, [] {
    playButtonCancel();
    unloadAbout();
    loadMainMenu();
  });
}

void unloadAbout() {
  platform::remove(aboutBackdrop);
  platform::remove(aboutReturn);
  platform::remove(aboutHeadings);
  platform::remove(aboutNames);
  platform::remove(aboutAttribution);
  platform::remove(aboutOverlay);
  if (onEveryFrame != 0) platform::removeFrameListener(onEveryFrame);
  onEveryFrame = 0;
}

}  // namespace quorvane
