/*
 * Runs a meeting with a trader from the button press to the next journey step. popupTrade stores
 * the journey and a fresh offer at file level, buttonsFor picks the buttons to match, and accept
 * applies that stored offer. Accepting and declining both leave through closeTrade.
 */
#include "combat/popup_trade.h"

#include "combat/combat.h"
#include "combat/encounter_rules.h"
#include "combat/trader_rules.h"
#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "hub/popup_shared.h"
#include "platform/popup.h"

namespace quorvane {

namespace {

platform::PopupPtr popup;
TraderOffer offer;  // the offer shown, made anew at every opening
std::string journeySystem;
int journeyDist = 0;

constexpr PopupButtonRow kSingleButton{640, 640, kPopupButtons.y};

void closeTrade() { unloadPopupTrade(journeySystem, journeyDist); }

void accept() {
  // Uses the stored offer and draws nothing new, so the player gets exactly the terms shown.
  traderAcceptOffer(offer);
  closeTrade();
}

std::vector<platform::PopupButton> buttonsFor(const TraderOffer& shown) {
  // An offer beyond the player's credits gets no button that leads to accept.
  if (!shown.acceptable) return {popupTrayButton(PopupSide::Left, "okay", playButtonCancel, closeTrade, kSingleButton)};
  return {popupTrayButton(PopupSide::Left, "yes", playButtonAcquire, accept),
          goesBack(popupTrayButton(PopupSide::Right, "no", playButtonCancel, closeTrade))};
}

}  // namespace

void onTradeButtonEvent() {
  playButton();
  // Standing changes on the press itself, before an offer exists, so declining afterwards does not
  // take the gain back.
  traderChooseTrade();
  popupTrade(combatState.dest, combatState.dist);
}

void popupTrade(const std::string& systemName, int dist) {
  platform::remove(popup);
  journeySystem = systemName;
  journeyDist = dist;
  // Must precede the popup, whose text and buttons are both read from it.
  offer = traderMakeOffer();
  popup = platform::newPopup({.panel = "popup_combat.png",
                              .title = popupTitle("Trade"),
                              .text = popupText(offer.text, 276, "mask1076x276.png"),
                              .buttons = buttonsFor(offer)});
}

void unloadPopupTrade(const std::string& systemName, int dist) {
  platform::remove(popup);
  addEvent(Scene::openCombat, {systemName, dist});
  closeCombat();
}

}  // namespace quorvane
