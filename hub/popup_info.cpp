/*
 * Builds a titled, scrolling message and keeps it in a single handle; the close button, a newer
 * message and outside callers take it down through unloadPopupInfo.
 */
#include "hub/popup_info.h"

#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "platform/popup.h"

namespace quorvane {

namespace {

platform::PopupPtr popup;

}  // namespace

void popupInfo(const std::string& title, const std::string& description) {
  unloadPopupInfo();  // a second message replaces the first
  popup = platform::newPopup({.panel = "popup_info.png",
                              .title = popupTitle(title),
                              .text = popupText(description, 404, "mask1076x404.png"),
                              .buttons = {popupCloseButton(playButtonCancel, unloadPopupInfo)}});
}

void unloadPopupInfo() { platform::remove(popup); }

}  // namespace quorvane
