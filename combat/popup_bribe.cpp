/*
 * Shows the officer's offer and turns either answer into an outcome popup. popupBribe parks the
 * destination and distance in file-level variables, and showOutcome reads them back once a button
 * is pressed. Credits, cargo and standing are left to the bribe rules.
 */
#include "combat/popup_bribe.h"

#include "combat/popup_combat.h"
#include "combat/yield_rules.h"
#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "platform/popup.h"

namespace quorvane {

namespace {

platform::PopupPtr popup;
// The journey the offer interrupts; the outcome popup carries it on.
std::string journeySystem;
int journeyDist = 0;

void showOutcome(const CombatOutcome& outcome) {
  popupCombat(outcome.popupType, journeySystem, journeyDist, outcome.title, outcome.description, outcome.cargoList);
}

void pay() {
  // payBribe turns into a refusal when the credits do not cover the price, so "pay" can also end
  // in confiscation.
  const CombatOutcome outcome = payBribe();
  unloadPopupBribe();
  showOutcome(outcome);
}

void refuse() {
  unloadPopupBribe();
  showOutcome(refuseBribe());
}

}  // namespace

void popupBribe(const std::string& systemName, int dist, const std::string& title, const std::string& description) {
  // Drops an offer that is still open before the journey variables are overwritten.
  unloadPopupBribe();
  journeySystem = systemName;
  journeyDist = dist;
  popup =
      platform::newPopup({.panel = "popup_combat.png",
                          .title = popupTitle(title),
                          .text = popupText(description, 276, "mask1076x276.png"),
                          .buttons = {popupTrayButton(PopupSide::Left, "pay", playButton, pay),
                                      goesBack(popupTrayButton(PopupSide::Right, "don't", playAttackBoard, refuse))}});
}

void unloadPopupBribe() { platform::remove(popup); }

}  // namespace quorvane
