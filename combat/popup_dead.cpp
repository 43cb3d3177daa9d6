#include "combat/popup_dead.h"

#include "combat/combat.h"
#include "combat/loss_rules.h"
#include "combat/popup_combat.h"
#include "flow/audioManager.h"
#include "flow/navigation.h"
#include "hub/popup_shared.h"
#include "platform/popup.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {

platform::PopupPtr popup;

const char* const kGameOverText =
    "The reactor of your ship begins to overload! You run to the escape pod and jettison yourself away as the "
    "reactor goes critical and explodes! You drift aimlessly until a passing ship tows you to the system. With no "
    "ship, and no means to acquire a replacement, you retire, unable to continue a life as a merchant.";

constexpr PopupButtonRow kSingleButton{640, 640, kPopupButtons.y};

// The game ends: the journey step goes, and the title menu returns. The saved game is not
// touched, so "continue" resumes from the last system screen before the fatal jump.
void endGame() {
  unloadPopupDead();
  runHandOff(navigation().hideBackground);
  runHandOff(navigation().showTitleMenu);
}

}  // namespace

void combatPlayerDestroyed() {
  if (player.upgradeInsurance > 0)
    popupCombat(insuredShipLoss(), 0);
  else
    popupDead();
}

void popupDead() {
  platform::remove(popup);
  popup = platform::newPopup(
      {.panel = "popup_combat.png",
       .title = popupTitle("Game Over"),
       .text = popupText(kGameOverText, 276, "mask1076x276.png"),
       .buttons = {popupCloseButton(playButtonCancel, endGame),
                   popupTrayButton(PopupSide::Left, "okay", playButtonCancel, endGame, kSingleButton)}});
}

void unloadPopupDead() {
  if (!popup) return;
  platform::remove(popup);
  closeCombat();
}

}  // namespace quorvane
