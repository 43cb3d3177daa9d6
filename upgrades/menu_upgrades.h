#pragma once
// The tech center: the 27 upgrade boxes in their six rows, showing what the ship owns, a detail
// pane for the selected entry, and "buy" and "sell" for it. "system" leads back to the system's
// screen.
//
//   registerUpgradesEvent();   // once at program start
//   addEvent(Scene::setUpgrades);   // the system screen's "tech" button; the queue calls setUpgrades
//
// The texts and pictures it shows for an entry are plain rules below, usable without a screen.
#include <string>

namespace quorvane {

// The handler of the scene event "setUpgrades": builds the screen with no box selected.
// registerUpgradesEvent() registers it with the scene queue.
void setUpgrades();
void registerUpgradesEvent();
// Removes every element of the screen, then completes "setUpgrades".
void unloadUpgrades();

// ---------------------------------------------------------------------------------------------
// Rules

// What the detail pane shows for an entry: its name, then its cost when not owned or its resale
// value when owned, then an empty line and its description.
std::string upgradeDetailText(int index);

// The picture of a box by whether its entry is owned and whether the box is selected.
const char* upgradeBoxImage(bool owned, bool selected);

// "Credits: 4000".
std::string upgradesCreditsText();

}  // namespace quorvane
