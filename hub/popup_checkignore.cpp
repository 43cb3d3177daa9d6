#include "hub/popup_checkignore.h"

#include <string>

#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "platform/display.h"
#include "state/settingscontainer.h"

namespace quorvane {

namespace {

void answerYes() {
  playButton();
  settings.ignorePolice = true;
  settings.ignoreTraders = true;
  unloadPopupCheckIgnore();
}

void answerNo() {
  playButtonAlt();
  unloadPopupCheckIgnore();
}

}  // namespace

void popupCheckIgnore() {
  popupShowPanel("popup_combat.png");
  popupShowTitle("Auto-Ignore");
  popupShowText(std::string(kCheckIgnoreText), {.height = 276, .mask = "mask1076x276.png"});
  popupShowButton(PopupSide::Left, "yes", answerYes);
  popupShowButton(PopupSide::Right, "no", answerNo);
}

void unloadPopupCheckIgnore() {
  platform::remove(popupObjects.panel);
  popupRemoveText();
  platform::remove(popupObjects.title);
  platform::remove(popupObjects.leftButton);
  platform::remove(popupObjects.rightButton);
}

}  // namespace quorvane
