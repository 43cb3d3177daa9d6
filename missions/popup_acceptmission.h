#pragma once
// The offer popup, opened by the mission button's "mission" or "quest": the offered mission's
// short description and task, "accept" on the left and "cancel" on the right.
//
//   popupAcceptMission("Deliver Research Equipment");
#include <string>

namespace quorvane {

// "New Mission" for a storyline mission, "New Quest" for a quest. An offer already open is replaced.
void popupAcceptMission(const std::string& name);
// Removes the popup; harmless when it is not open.
void unloadPopupAcceptMission();

// The popup's title and text for a mission.
std::string acceptMissionTitle(const std::string& missionType);
std::string acceptMissionText(const std::string& name);

}  // namespace quorvane
