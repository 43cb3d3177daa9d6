#pragma once
// The mission screens' tests: a fresh game on the headless toolkit, every area's tutorial seen,
// docked at a system of the galaxy, with the victory recorded instead of shown.
//
//   dockAt("Draconis");          // the system main screen of Draconis, as on arrival
//   app.tap("quest");            // the offer
#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "flow/navigation.h"
#include "hub/menu_system_main.h"
#include "missions/missions.h"
#include "platform/popup.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/support/game_fixture.h"

namespace quorvane::testing {

inline constexpr const char* kOutline = "ui_mission_button_outline.png";

// Leaves exactly `units` free: the biggest hold, topped up with Water (no mission asks for it).
inline void leaveFreeSpace(int units) {
  player.upgradeCargo = kMaxUpgradeLevel;
  cargoTypes.at("Water").quantity += cargoGetRemainingSpace() - units;
}

// The storyline as it stands when `mission` is the one under way: every mission before it
// collected, it active, those after it not yet reached.
inline void storylineAt(const std::string& mission) {
  std::string status = kMissionCompleted;
  for (auto& [name, record] : missionList) {
    if (record.missionType != kMissionTypeMission) continue;
    if (name == mission) status = kMissionActive;
    record.missionStatus = status;
    if (name == mission) status = kMissionInactive;
  }
}

class MissionScreenTest : public GameFixture {
 protected:
  MissionScreenTest() {
    player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
    player.tutorialEnterTravel = true;
    navigation().openVictory = [this] { ++victories; };
    loadAudioTitleScreen();  // the sound cues, so a test can tell which one played
    loadAudio();
  }

  // The system main screen of `system`: the first one starts the queue, a later one follows the
  // screen shown, as when the ship arrives or the player comes back from another screen.
  void dockAt(const std::string& system) {
    player.location = system;
    addEvent(Scene::setSystemMain, {system});
    if (eventQueue.size() == 1)
      processEvent();
    else
      unloadSystemMain();
  }

  static const std::string& statusOf(const std::string& mission) { return missionList.at(mission).missionStatus; }

  // The mission button's label, or "" when no mission button is shown.
  std::string missionButtonLabel() const {
    for (const char* label : {"reward", "mission", "quest"})
      if (app.showsText(label)) return label;
    return "";
  }

  // Lookups inside the front popup (the whole stage, and a failure, when none is open).
  Scope inPopup() {
    platform::Popup* front = app.frontPopup();
    if (front) return app.in(*front);
    ADD_FAILURE() << "no popup is open";
    return app.in(platform::stage());
  }

  int victories = 0;
};

}  // namespace quorvane::testing
