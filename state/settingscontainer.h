#pragma once
// The settings record: the player's choices about encounters that may be skipped.
#include <nlohmann/json_fwd.hpp>

namespace quorvane {

// The member names are also the keys of "settings.json".
struct SettingsRecord {
  bool ignorePolice = false;
  bool ignorePirates = false;
  bool ignoreTraders = false;
  // "ignore" presses towards the auto-ignore question; -1 once the question has been asked.
  int ignoreTracker = 0;

  bool operator==(const SettingsRecord&) const = default;
};

// The one settings record of the program; it takes its defaults once, at program start.
extern SettingsRecord settings;

// The player's "yes" to the auto-ignore question: police and traders who leave the ship alone are
// skipped from now on (pirates stay as they were).
void settingsIgnoreShipsThatLeaveYouAlone();
// The auto-ignore question has been asked: the tracker stops counting, for good.
void settingsMarkAutoIgnoreOffered();

// from_json is strict: a missing field, a wrong type or a tracker below -1 throws and leaves `s`
// unchanged.
void to_json(nlohmann::json& j, const SettingsRecord& s);
void from_json(const nlohmann::json& j, SettingsRecord& s);

}  // namespace quorvane
