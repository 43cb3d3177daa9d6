#include "missions/mission_button.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "flow/audioManager.h"
#include "missions/missions.h"
#include "missions/popup_acceptmission.h"
#include "missions/popup_missioncomplete.h"
#include "platform/controls.h"

namespace quorvane {

using namespace quorvane::platform;

namespace {

// At most one of each exists; both live on the stage in front of the system main screen.
ButtonPtr missionButton;
ImagePtr missionOutline;

void showOutline() {
  missionOutline =
      newImageFrames({"ui_mission_button_outline.png", "blank.png"}, kMissionButtonCentre.x, kMissionButtonCentre.y);
  missionOutline->setAnchor(0.5f, 0.5f);
  // One second sped up to the outline's rate: a frame every 1000 / 7.5 ms.
  missionOutline->play(
      {.frameMs = 1000, .speed = kOutlineFramesPerSecond, .loops = kOutlineBlinks, .removeWhenDone = true});
}

void showButton(const std::string& label, std::function<void()> onRelease) {
  ButtonOptions options;
  options.image = "ui_mission_button.png";
  options.pressedImage = "ui_mission_button_pressed.png";
  options.label = label;
  options.x = kMissionButtonCentre.x;
  options.y = kMissionButtonCentre.y;
  options.onRelease = std::move(onRelease);
  missionButton = newButton(options);
}

// "reward": the completion popup, or for the last storyline mission the victory itself, whose
// status stays active so that a saved game still offers it.
void onRewardButtonEvent(const std::string& name) {
  playButton();
  removeMissionButton();
  if (name == kClaimPlanet) {
    if (const MissionRecord* mission = missionList.get(name); mission && mission->setRewards) mission->setRewards();
    return;
  }
  popupMissionComplete(name);
}

// "mission" or "quest": the offer. The button stays, so a declined offer can be opened again.
void onMissionButtonEvent(const std::string& name) {
  playButton();
  removeMissionOutline();
  popupAcceptMission(name);
}

}  // namespace

void setMissionButton() {
  removeMissionButton();
  if (const std::optional<std::string> done = getCompletedMission()) {
    showOutline();
    showButton("reward", [name = *done] { onRewardButtonEvent(name); });
    return;
  }
  if (const std::optional<std::string> offer = getNewMission()) {
    showOutline();
    showButton(missionList.at(*offer).missionType, [name = *offer] { onMissionButtonEvent(name); });
  }
}

void removeMissionOutline() {
  if (missionOutline) missionOutline->stop();
  remove(missionOutline);
}

void removeMissionButton() {
  removeMissionOutline();
  remove(missionButton);
}

}  // namespace quorvane
