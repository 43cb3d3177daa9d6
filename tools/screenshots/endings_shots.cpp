// The shots of the ways an encounter or a game ends: the victory popup over Sadr's system screen.
#include "combat/popup_win.h"
#include "flow/background.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "hub/menu_system_main.h"
#include "missions/missions.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

// A fresh game docked at the named system, its background and its system main screen.
void showSystem(const std::string& systemName) {
  platform::randomSeed(7);
  initPlayer();
  initCargo();
  populateSystems();
  populateMissions();
  player.location = systemName;
  eventQueue.clear();
  resetBackground();
  registerBackgroundEvent();
  registerSystemMainEvent();
  addEvent("setBackground", {"background_planet1.jpg"});
  addEvent("setSystemMain", {systemName});
  processEvent();
}

const ShotRegistration kVictory{{"popup_win", [] {
                                   showSystem("Sadr");
                                   popupWin();
                                 }}};

}  // namespace

}  // namespace quorvane::tools
