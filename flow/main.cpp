#include "flow/main.h"

#include "combat/combat.h"
#include "combat/endings.h"
#include "flow/audioManager.h"
#include "flow/background.h"
#include "flow/dialog.h"
#include "flow/eventmanager.h"
#include "flow/loading.h"
#include "flow/menus.h"
#include "galaxy/solarsystem.h"
#include "hub/menu_system_main.h"
#include "hub/popup_settings.h"
#include "market/menu_buysell.h"
#include "missions/missions.h"
#include "platform/app.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"
#include "travel/travel.h"
#include "upgrades/menu_upgrades.h"

namespace quorvane {

namespace {

// The program-wide records with their start values: an empty player record, catalogue and galaxy
// (a game builds them), the default settings, both volumes at 1, an empty queue, no background.
void setDefaults() {
  player = PlayerRecord{};
  settings = SettingsRecord{};
  cargoTypes.clear();
  systemList.clear();
  missionList.clear();
  musicVolume = 1;
  sfxVolume = 1;
  activeTrack = 0;
  combatState = CombatState{};
  eventQueue.clear();
  doLoadData = false;
  resetBackground();
  resetDialog();
}

// Each screen that runs as a scene tells the queue which function shows it.
void registerScenes() {
  registerBackgroundEvent();
  registerDialogEvent();
  registerSystemMainEvent();
  registerBuySellEvent();
  registerCombatEvent();
  registerTravelEvent({.hide = killBackground, .restore = recreateBackground});
  registerUpgradesEvent();
}

}  // namespace

void startModules() {
  setDefaults();
  registerScenes();
  registerEncounterEndings({.leaveSystemMain = unloadSystemMain,
                            .removeBackground = killBackground,
                            .showTitleMenu = loadMainMenu,
                            .showCredits = loadAbout});
  setTitleMenuHooks({.startGame =
                         [](bool continuing) {
                           doLoadData = continuing;
                           loadingScreen();
                         },
                     .openSettings = popupSettings});
}

int runGame() {
  if (!platform::appInit({})) return 1;
  startModules();
  loadAudioTitleScreen();
  loadMainMenu();
  platform::appRun();
  platform::appShutdown();
  return 0;
}

}  // namespace quorvane
