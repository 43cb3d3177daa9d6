/*
 * Keeps at most one question open: opening it first removes an earlier one, and both buttons close
 * it through the same unload.
 */
#include "flow/popup_newgame.h"

#include <string>
#include <utility>

#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "platform/popup.h"

namespace quorvane {

namespace {

platform::PopupPtr popup;

}  // namespace

void popupNewGame(std::function<void()> startNewGame) {
  unloadPopupNewGame();
  auto startOver = [start = std::move(startNewGame)] {
    // Closing comes first, so the action starts with no question left over the menu; an empty
    // action leaves just the closing.
    unloadPopupNewGame();
    if (start) start();
  };
  popup = platform::newPopup(
      {.panel = "popup_combat.png",
       .title = popupTitle(std::string(kNewGameTitle)),
       .text = popupText(std::string(kNewGameText), 276, "mask1076x276.png"),
       .buttons = {popupTrayButton(PopupSide::Left, "new game", playButton, std::move(startOver)),
                   goesBack(popupTrayButton(PopupSide::Right, "cancel", playButtonCancel, unloadPopupNewGame))}});
}

void unloadPopupNewGame() { platform::remove(popup); }

}  // namespace quorvane
