/*
 * Builds prepared games by writing the records directly, saves them, and plays into them through
 * the title menu. Each save function follows one order: a fresh toured game, then its changes,
 * then the save and a new start of the modules. The begin functions pair such a save with the
 * autopilot, which continues it until the wanted screen is shown. The table at the end gives
 * callers these openings by name.
 */
#include "tools/autopilot/start_states.h"

#include <functional>

#include "flow/dataManager.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "flow/newgame.h"
#include "missions/missions.h"
#include "platform/display.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tools/autopilot/autopilot.h"
#include "tools/driver/shown.h"

namespace quorvane::autopilot {

namespace {

// Nothing is saved here, so the caller's own changes go into the same save. The loop walks
// pointers to members, setting each tutorial flag in turn.
void tourGame(std::uint64_t seed) {
  startModules();
  newGameRecords(seed);
  for (bool PlayerRecord::*seen :
       {&PlayerRecord::tutorialIntro, &PlayerRecord::tutorialEnterMarket, &PlayerRecord::tutorialEnterTech,
        &PlayerRecord::tutorialEnterShip, &PlayerRecord::tutorialEnterTravel, &PlayerRecord::tutorialEnterCombat})
    player.*seen = true;
}

// Records must be set before this call: a later change would not be in the saved files.
void saveAndRestart() {
  saveData();
  startModules();
}

// Five ints in a row are easily swapped: setLevels(1, 1, 2, 3, 1) means navigation 2 and cargo 3.
void setLevels(int shields, int weapons, int navigation, int cargo, int scanning) {
  player.upgradeShields = shields;
  player.upgradeWeapons = weapons;
  player.upgradeNavigation = navigation;
  player.upgradeCargo = cargo;
  player.upgradeScanning = scanning;
}

// at() rather than [] keeps a misspelt good from quietly becoming a new entry.
void setAboard(const std::string& good, int units, int averagePaid) {
  cargoTypes.at(good).quantity = units;
  cargoTypes.at(good).averagePaid = averagePaid;
}

void setStatuses(const std::vector<std::string>& missions, const std::string& status) {
  for (const std::string& mission : missions) missionList.at(mission).missionStatus = status;
}

// ---- Reaching the first screen by taps

bool shownText(const char* text) { return driver::findShown(platform::stage(), driver::textIs(text)) != nullptr; }

// The autopilot "continue"s the saved game and plays until `reached` holds.
bool playSavedGameUntil(std::uint64_t seed, std::function<bool()> reached) {
  Options options;
  options.seed = seed;
  options.start = Start::Continue;
  options.stopWhen = std::move(reached);
  // Any ending other than Stopped, such as Stuck or GameOver, means the wanted screen was not
  // reached.
  return run(options).ending == Ending::Stopped;
}

// The seed is unused because no game is created; this only opens the title menu.
bool beginNewGame(std::uint64_t) {
  startModules();
  loadMainMenu();
  return shownText("new game");
}

bool beginRich(std::uint64_t seed) {
  saveRichGame(seed);
  return playSavedGameUntil(seed, systemScreenShown);
}

bool beginPoor(std::uint64_t seed) {
  savePoorGame(seed);
  return playSavedGameUntil(seed, systemScreenShown);
}

bool beginManyMissions(std::uint64_t seed) {
  saveManyMissionsGame(seed);
  return playSavedGameUntil(seed, systemScreenShown);
}

// Begins from the plain toured save, so the autopilot must travel until an encounter turns up.
bool beginMidJourney(std::uint64_t seed) {
  saveTouredGame(seed);
  return playSavedGameUntil(seed, encounterShown);
}

}  // namespace

// The popup test comes first because the screen's texts can still be found underneath one.
bool systemScreenShown() { return !driver::frontPopup() && shownText("travel") && shownText("market"); }

bool encounterShown() {
  if (driver::frontPopup()) return false;
  for (const char* label : {"attack", "flee", "yield", "submit", "ignore", "trade", "board"})
    if (shownText(label)) return true;
  return false;
}

void saveTouredGame(std::uint64_t seed) {
  tourGame(seed);
  saveAndRestart();
}

void saveRichGame(std::uint64_t seed) {
  tourGame(seed);
  player.credits = 2'000'000;
  setLevels(3, 3, 3, 3, 3);
  // Filled after the levels are set, so that the size asked for is that of the upgraded hold.
  setAboard("Water", playerGetCargoSize(), 10);
  saveAndRestart();
}

void savePoorGame(std::uint64_t seed) {
  tourGame(seed);
  player.jumps = 40;
  player.credits = 3;
  player.hull = -5;  // as the last enemy shot left it; the next jump repairs it
  player.shields = 0;
  player.upgradeInsurance = 0;
  setLevels(0, 0, 0, 0, 0);
  setAboard("Water", 4, 30);
  player.policeTrust = -400;
  player.pirateTrust = -150;
  player.bribes = 6;
  saveAndRestart();
}

// The records are made to agree with each other, so change them together: 7 pirates are killed
// while "Destroy 10 Pirates" is active, and 2 quests are completed while "Complete 4 Quests" is.
void saveManyMissionsGame(std::uint64_t seed) {
  tourGame(seed);
  player.jumps = 120;
  player.credits = 60'000;
  setLevels(1, 1, 2, 3, 1);
  player.questsCompleted = 2;
  player.piratesKilled = 7;
  player.location = "Nash";  // offers its Fabrication Kits to Alya: 15 units, and 21 are free
  setStatuses({"Complete Tutorial", "Upgrade Navigation", "Upgrade Sensors", "Deliver 10 Fabrication Kits To Chara",
               "Deliver Spice To Homam"},
              kMissionCompleted);
  setStatuses({"Complete 4 Quests", "Deliver Research Equipment", "Deliver Designer Clothing To Sol",
               "Deliver Spice To Cygni", "Destroy 10 Pirates"},
              kMissionActive);
  // These loads add up to 5 + 10 + 4 = 19 units, which with the 21 free makes a hold of 40. Adding
  // goods here eats into the room for the 15 units offered at Nash.
  setAboard("Research Equipment", 5, 0);
  setAboard("Designer Clothing", 10, 0);
  setAboard("Spice", 4, 180);
  saveAndRestart();
}

// Built once and kept for the whole program, so the pointers findStartState gives out stay valid.
const std::vector<StartState>& startStates() {
  static const std::vector<StartState> states = {{"new_game", beginNewGame},
                                                 {"rich", beginRich},
                                                 {"poor", beginPoor},
                                                 {"mid_journey", beginMidJourney},
                                                 {"many_missions", beginManyMissions}};
  return states;
}

// An unknown name gives nullptr, so test the result before calling begin. Names must match
// exactly.
const StartState* findStartState(std::string_view name) {
  for (const StartState& state : startStates())
    if (state.name == name) return &state;
  return nullptr;
}

}  // namespace quorvane::autopilot
