#include "missions/popup_missioncomplete.h"

#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "missions/mission_button.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "platform/popup.h"

namespace quorvane {

namespace {

platform::PopupPtr popup;

// "okay" alone, in the middle of the tray.
constexpr PopupButtonRow kOkayRow{platform::kScreenWidth / 2, platform::kScreenWidth / 2, kPopupButtons.y};

// The reward is paid after the popup has gone, then the next completion or offer is presented.
void onTakeButtonEvent(const std::string& name) {
  removeMissionButton();
  unloadPopupMissionComplete();
  missionCollectReward(name);
  if (name != kClaimPlanet) setMissionButton();
}

}  // namespace

void popupMissionComplete(const std::string& name) {
  unloadPopupMissionComplete();
  const MissionRecord* mission = missionList.get(name);
  if (!mission) {
    platform::consoleError("Invalid mission (" + name + ") in popupMissionComplete (popup_missioncomplete)");
    return;
  }
  missionCountCompletion(name);
  popup = platform::newPopup(
      {.panel = "popup_combat.png",
       .title = popupTitle("Completed"),
       .text = popupText(mission->completedDescription, 276, "mask1076x276.png"),
       .buttons = {popupTrayButton(
           PopupSide::Left, "okay", playButtonAcquire, [name] { onTakeButtonEvent(name); }, kOkayRow)}});
}

void unloadPopupMissionComplete() { platform::remove(popup); }

}  // namespace quorvane
