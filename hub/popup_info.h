#pragma once
// The message popup: a title, a text that scrolls vertically and a close button, laid over the
// current screen, which stays as it is. The market, the ship management screen and the tech
// center show item descriptions and refusals ("No Space", "No Credits", ...) with it.
//
//   popupInfo("No Credits", "You cannot afford any of this.");
#include <string>

namespace quorvane {

// Opens the popup over the current screen; a message already open is replaced.
void popupInfo(const std::string& title, const std::string& description);
// Closes it; harmless when it is not open.
void unloadPopupInfo();

}  // namespace quorvane
