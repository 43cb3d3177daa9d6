#include "hub/popup_info.h"

#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "platform/display.h"

namespace quorvane {

void popupInfo(const std::string& title, const std::string& description) {
  popupShowPanel("popup_info.png");
  popupShowTitle(title);
  popupShowText(description, {.height = 404, .mask = "mask1076x404.png"});
  popupShowCloseButton([] {
    playButtonCancel();
    unloadPopupInfo();
  });
}

void unloadPopupInfo() {
  platform::remove(popupObjects.panel);
  popupRemoveText();
  platform::remove(popupObjects.title);
  platform::remove(popupObjects.closeButton);
}

}  // namespace quorvane
