/*
 * Shows an encounter's result and decides where the journey goes once it closes. The shorter
 * overloads fill in the destination, and if needed the distance, from combatState and end in the
 * full one. Its buttons share one exit, unloadPopupCombat, with "take" loading the cargo first.
 */
#include "combat/popup_combat.h"

#include <climits>

#include "combat/combat.h"
#include "combat/encounter_rules.h"
#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "hub/popup_shared.h"
#include "platform/console.h"
#include "platform/popup.h"
#include "state/cargo.h"
#include "state/playerStats.h"

namespace quorvane {

using namespace quorvane::platform;

namespace {

PopupPtr popup;

// The one "okay" button stands in the middle of the tray.
constexpr PopupButtonRow kMiddle{640, 640, kPopupButtons.y};

}  // namespace

void popupCombat(const std::string& popupType, const std::string& systemName, int dist, const std::string& title,
                 const std::string& description, const std::vector<CargoOffer>& cargoList) {
  // Removes an earlier outcome first, since the single `popup` variable tracks one at a time.
  remove(popup);
  // The handlers run after this function has returned, so they hold copies of the journey and the
  // offers.
  auto leave = [systemName, dist] { unloadPopupCombat(systemName, dist); };
  auto take = [systemName, dist, cargoList] {
    combatTakeLoot(cargoList);
    unloadPopupCombat(systemName, dist);
  };
  // The corner button acts like "leave" or "okay": closing the popup that way takes no cargo.
  std::vector<PopupButton> buttons{popupCloseButton(playButtonCancel, leave)};
  if (popupType == "cargo") {
    buttons.push_back(popupTrayButton(PopupSide::Left, "take", playButtonAcquire, take));
    buttons.push_back(goesBack(popupTrayButton(PopupSide::Right, "leave", playButtonCancel, leave)));
  } else {
    buttons.push_back(popupTrayButton(PopupSide::Left, "okay", playButtonCancel, leave, kMiddle));
  }
  popup = newPopup({.panel = "popup_combat.png",
                    .title = popupTitle(title),
                    .text = popupText(description, 276, "mask1076x276.png"),
                    .buttons = std::move(buttons)});
}

void popupCombat(const CombatOutcome& outcome) { popupCombat(outcome, combatState.dist); }

// Only the distance can be overridden; passing 0 makes the ship land at combatState.dest however
// far it still had to go.
void popupCombat(const CombatOutcome& outcome, int dist) {
  popupCombat(outcome.popupType, combatState.dest, dist, outcome.title, outcome.description, outcome.cargoList);
}

void unloadPopupCombat(const std::string& systemName, int dist) {
  remove(popup);
  // A dist of 2 queues another combat step with 2; 0 or less lands the ship.
  if (dist > 0) {
    addEvent(Scene::openCombat, {systemName, dist});
  } else {
    // The location changes at once, while the two scenes wait in the queue, background before main
    // screen.
    combatLand(systemName);
    addEvent(Scene::setBackground, {systemBackground(systemName)});
    addEvent(Scene::setSystemMain, {systemName});
  }
  // Comes last so that the queue already holds what follows when the current step ends.
  closeCombat();
}

bool popupCombatShown() { return popup != nullptr; }

}  // namespace quorvane
