#include "missions/popup_acceptmission.h"

#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "missions/mission_button.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "platform/popup.h"

namespace quorvane {

namespace {

platform::PopupPtr popup;

// Accepting: the button goes, the mission starts, and the button is set again at once, so a
// mission already done (Spice carried before the offer) or a further offer is presented.
void onTakeButtonEvent(const std::string& name) {
  removeMissionButton();
  missionAccept(name);
  unloadPopupAcceptMission();
  setMissionButton();
}

}  // namespace

std::string acceptMissionTitle(const std::string& missionType) {
  return missionType == kMissionTypeMission ? "New Mission" : "New Quest";
}

std::string acceptMissionText(const std::string& name) {
  const MissionRecord& mission = missionList.at(name);
  return mission.shortDescription + "\n\n" + mission.description;
}

void popupAcceptMission(const std::string& name) {
  unloadPopupAcceptMission();
  const MissionRecord* mission = missionList.get(name);
  if (!mission) {
    platform::consoleError("Invalid mission (" + name + ") in popupAcceptMission (popup_acceptmission)");
    return;
  }
  popup = platform::newPopup(
      {.panel = "popup_combat.png",
       .title = popupTitle(acceptMissionTitle(mission->missionType)),
       .text = popupText(acceptMissionText(name), 276, "mask1076x276.png"),
       .buttons = {popupTrayButton(PopupSide::Left, "accept", playButtonAcquire, [name] { onTakeButtonEvent(name); }),
                   goesBack(popupTrayButton(PopupSide::Right, "cancel", playButtonCancel, unloadPopupAcceptMission))}});
}

void unloadPopupAcceptMission() { platform::remove(popup); }

}  // namespace quorvane
