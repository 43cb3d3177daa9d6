#pragma once
// The completion popup, opened by the mission button's "reward": the mission's closing text and
// one "okay", which collects the reward. Once open, the reward is always collected.
//
//   popupMissionComplete("Complete Tutorial");
#include <string>

namespace quorvane {

// Opening it counts a quest among the quests completed, before anything is shown.
void popupMissionComplete(const std::string& name);
// Removes the popup; harmless when it is not open.
void unloadPopupMissionComplete();

}  // namespace quorvane
