#pragma once
// The one-time offer to ignore police and traders automatically. The system main screen opens it
// once the player has ignored ten police or trader ships in a row without attacking one.
#include <string_view>

namespace quorvane {

// The question the popup asks.
inline constexpr std::string_view kCheckIgnoreText =
    "You have been ignoring police and traders a lot. Would you like to automatically ignore them "
    "when safe? (This can be changed at any time in the settings menu.)";

// Opens the popup over the current screen. "yes" turns on the police and trader options of the
// settings record; "no" changes nothing.
void popupCheckIgnore();
// Closes it; harmless when it is not open.
void unloadPopupCheckIgnore();

}  // namespace quorvane
