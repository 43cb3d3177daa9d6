#pragma once
// The settings popup: the music and effects volumes, which take effect while their sliders move,
// and the three automatic-ignore options of the settings record, which take effect on "save".
// "cancel" puts the volumes back as they were when the popup opened and drops the option changes.
// Opened from the title menu and from the settings button of the system main screen.
#include <array>
#include <string_view>

#include "state/settingscontainer.h"

namespace quorvane {

// The three options, in the order they are shown, with the settings field each one sets.
struct IgnoreOption {
  std::string_view label;
  bool SettingsRecord::*field;
};
inline constexpr std::array<IgnoreOption, 3> kIgnoreOptions = {{
    {"Automatically ignore police when safe", &SettingsRecord::ignorePolice},
    {"Automatically ignore pirates when safe", &SettingsRecord::ignorePirates},
    {"Automatically ignore traders when safe", &SettingsRecord::ignoreTraders},
}};

void popupSettings();
// Removes every object of the popup; harmless when it is not open.
void unloadPopupSettings();

}  // namespace quorvane
