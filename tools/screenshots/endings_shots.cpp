// The shots of the ways an encounter or a game ends: the bribe, trade and game over popups and the
// outcome popups they lead to, each over the combat screen of a police or trader encounter 19 AU
// from Corvi, and the victory popup over Sadr's system screen.
#include <functional>
#include <string>
#include <vector>

#include "combat/combat.h"
#include "combat/endings.h"
#include "combat/popup_bribe.h"
#include "combat/popup_combat.h"
#include "combat/popup_dead.h"
#include "combat/popup_trade.h"
#include "combat/popup_win.h"
#include "combat/yield_rules.h"
#include "combat/yielding.h"
#include "flow/background.h"
#include "flow/eventmanager.h"
#include "flow/navigation.h"
#include "galaxy/solarsystem.h"
#include "hub/menu_system_main.h"
#include "missions/missions.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

void freshGame() {
  platform::randomSeed(7);
  initPlayer();
  initCargo();
  populateSystems();
  populateMissions();
  player.tutorialEnterCombat = true;
  eventQueue.clear();
  resetBackground();
  registerBackgroundEvent();
  registerSystemMainEvent();
  registerCombatEvent();
  registerEncounterEndings();
  navigation() = {};  // the endings stay on their popups: no way on to the title menu or the credits
}

// A fresh game docked at the named system, its background and its system main screen.
void showSystem(const std::string& systemName) {
  freshGame();
  player.location = systemName;
  addEvent(Scene::setBackground, {"background_planet1.jpg"});
  addEvent(Scene::setSystemMain, {systemName});
  processEvent();
}

// The combat screen 19 AU from Corvi, opened by the given draws.
void showEncounter(std::vector<int> openingDraws) {
  platform::randomForceNext(std::move(openingDraws));
  addEvent(Scene::setBackground, {"background_planet_blue.jpg"});
  addEvent(Scene::openCombat, {std::string("Corvi"), 20});
  processEvent();
  platform::randomClearForced();
}
const std::vector<int> kPoliceSearchDraws = {2, 5, 2, 1};
const std::vector<int> kPoliceDemandDraws = {2, 5, 2};
const std::vector<int> kTraderHails = {3, 6, 2, 1};

// A shot of an encounter: the game set up, the encounter opened by its draws, then the ending.
Shot encounterShot(const std::string& name, std::vector<int> opening, std::function<void()> setUp,
                   std::function<void()> ending) {
  return {name, [=] {
            freshGame();
            setUp();
            showEncounter(opening);
            ending();
          }};
}

void holdContraband() {
  cargoTypes.at("Drones").quantity = 4;
  cargoTypes.at("Spice").quantity = 3;
}

const ShotRegistration kBribe{encounterShot("popup_bribe", kPoliceSearchDraws, holdContraband, onSubmitButtonEvent)};
const ShotRegistration kPaidBribe{encounterShot("popup_combat_paid_bribe", kPoliceSearchDraws, holdContraband, [] {
  onSubmitButtonEvent();
  unloadPopupBribe();
  popupCombat(payBribe());
})};
const ShotRegistration kConfiscated{encounterShot(
    "popup_combat_inspection_warp", kPoliceSearchDraws,
    [] {
      player.upgradeCargo = 4;
      player.credits = 300;
      cargoTypes.at("Drones").quantity = 12;
      cargoTypes.at("Biotics").quantity = 6;
      cargoTypes.at("Firearms").quantity = 4;
    },
    onSubmitButtonEvent)};
const ShotRegistration kCleanSearch{encounterShot(
    "popup_combat_inspection_clean", kPoliceSearchDraws, [] {}, onSubmitButtonEvent)};
const ShotRegistration kSurrender{encounterShot(
    "popup_combat_surrender", kPoliceDemandDraws, [] { player.policeTrust = -100; }, onYieldButtonEvent)};
const ShotRegistration kLooted{encounterShot(
    "popup_combat_looted", kTraderHails,
    [] {
      cargoTypes.at("Spice").quantity = 7;
      player.upgradeCargo = 2;
    },
    [] {
      platform::randomForceNext({1});
      popupCombat(yieldToTrader());
    })};
const ShotRegistration kBoarding{encounterShot(
    "popup_combat_boarding", kTraderHails, [] {},
    [] {
      platform::randomForceNext({2, 7});
      popupCombat(boardTrader());
    })};
const ShotRegistration kCargoFull{encounterShot(
    "popup_combat_cargo_full", kTraderHails, [] { cargoTypes.at("Water").quantity = 20; },
    [] {
      platform::randomForceNext({2, 7});
      popupCombat(boardTrader());
    })};
const ShotRegistration kTrade{encounterShot(
    "popup_trade", kTraderHails, [] { cargoTypes.at("Spice").quantity = 8; },
    [] {
      platform::randomForceNext({1, 1, 9});
      onTradeButtonEvent();
    })};
const ShotRegistration kTradeCannotAfford{encounterShot(
    "popup_trade_cannot_afford", kTraderHails, [] { player.credits = 100; },
    [] {
      platform::randomForceNext({5, 3, 10});
      onTradeButtonEvent();
    })};
const ShotRegistration kDestroyed{encounterShot(
    "popup_combat_destroyed", kPoliceDemandDraws,
    [] {
      player.policeTrust = -100;
      player.upgradeInsurance = 2;
      player.upgradeShields = 2;
    },
    combatPlayerDestroyed)};
const ShotRegistration kGameOver{encounterShot(
    "popup_dead", kPoliceDemandDraws,
    [] {
      player.policeTrust = -100;
      player.upgradeInsurance = 0;
    },
    combatPlayerDestroyed)};

const ShotRegistration kVictory{{"popup_win", [] {
                                   showSystem("Sadr");
                                   popupWin();
                                 }}};

}  // namespace

}  // namespace quorvane::tools
