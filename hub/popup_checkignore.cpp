/*
 * Lays a yes/no question over the current screen and keeps it in one handle. Either answer closes
 * it through unloadPopupCheckIgnore, "yes" after switching on the settings options first, and
 * opening it again replaces the popup already there.
 */
#include "hub/popup_checkignore.h"

#include <string>

#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "platform/popup.h"
#include "state/settingscontainer.h"

namespace quorvane {

namespace {

platform::PopupPtr popup;

void answerYes() {
  settingsIgnoreShipsThatLeaveYouAlone();
  unloadPopupCheckIgnore();
}

}  // namespace

void popupCheckIgnore() {
  unloadPopupCheckIgnore();
  popup = platform::newPopup(
      {.panel = "popup_combat.png",
       .title = popupTitle("Auto-Ignore"),
       .text = popupText(std::string(kCheckIgnoreText), 276, "mask1076x276.png"),
       .buttons = {popupTrayButton(PopupSide::Left, "yes", playButton, answerYes),
                   goesBack(popupTrayButton(PopupSide::Right, "no", playButtonAlt, unloadPopupCheckIgnore))}});
}

void unloadPopupCheckIgnore() { platform::remove(popup); }

}  // namespace quorvane
