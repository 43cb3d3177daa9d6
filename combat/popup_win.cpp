#include "combat/popup_win.h"

#include "flow/audioManager.h"
#include "flow/navigation.h"
#include "hub/popup_shared.h"
#include "platform/popup.h"

namespace quorvane {

namespace {

platform::PopupPtr popup;

const char* const kVictoryText =
    "Having made a sizable fortune, you purchased your very own planet! Known the galaxy over as a wealthy "
    "businessman, you land your ship to plan your retirement.";

// The words stand on the left, over the dark side of the planet picture; they fit without scrolling.
constexpr platform::Vec2 kTitlePosition{60, 40};
constexpr platform::Vec2 kTextPosition{60, 130};
constexpr float kTextWidth = 620;
constexpr PopupButtonRow kOkayButton{640, 640, 654};

// Leaves the system main screen (completing its scene) and rolls the credits, outside the queue.
void closeVictory() {
  unloadPopupWin();
  runHandOff(navigation().leaveSystemMain);
  runHandOff(navigation().hideBackground);
  musicPlayTitle();
  runHandOff(navigation().showCredits);
}

}  // namespace

void popupWin() {
  unloadPopupWin();
  popup = platform::newPopup(
      {.picture = "background_planet2.jpg",
       .title = popupTitle("Victory", kTitlePosition),
       .buttons = {popupTrayButton(PopupSide::Left, "okay", playButtonCancel, closeVictory, kOkayButton)}});
  platform::newText(kVictoryText, {.font = "Tektrron", .size = 30, .color = platform::kWhite, .wrapWidth = kTextWidth},
                    kTextPosition.x, kTextPosition.y, popup.get());
}

void unloadPopupWin() { platform::remove(popup); }

}  // namespace quorvane
