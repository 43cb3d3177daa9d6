#pragma once
// The station hub's screen tests: a fresh game on the headless toolkit (tests/support/game_fixture.h)
// with the player in one known system, the system main screen registered with the scene queue and
// every screen it leads to recorded instead of shown (such a scene stays at the head, as a scene
// that is showing does). Backgrounds and dialog lines are the real ones.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "hub/menu_system_main.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_queue.h"

namespace quorvane::testing {

// The checkboxes of the settings popup (its only two-frame images), in the order of the options.
inline std::vector<platform::Image*> settingsCheckboxes() {
  std::vector<platform::Image*> boxes;
  for (platform::Image* image : objectsIn<platform::Image>())
    if (image->frameCount() == 2) boxes.push_back(image);
  return boxes;
}

inline constexpr const char* kTestDescription = "A quiet world of salt flats and old mines.";

// The screens the system main screen leads to; their handlers only record that they started.
inline constexpr std::array<Scene, 5> kRecordedScenes = {
    Scene::setBuySell, Scene::setUpgrades, Scene::setShipManagement, Scene::openTravel, Scene::openCombat};

class HubTest : public GameFixture {
 protected:
  HubTest() {
    musicVolume = 1;
    sfxVolume = 1;
    SystemRecord& system = systemList[kTestSystem];
    system.Description = kTestDescription;
    system.police = "High";
    system.pirates = "None";
    system.traders = "Moderate";
    system.eventList.clear();
    player.location = kTestSystem;
    for (Scene scene : kRecordedScenes)
      registerEventHandler(scene, [this, scene](const SceneEvent&) { scenesShown.emplace_back(sceneName(scene)); });
    registerSystemMainEvent();
  }

  ~HubTest() override {
    for (Scene scene : kRecordedScenes) registerEventHandler(scene, {});
    registerEventHandler(Scene::setSystemMain, {});
  }

  // Every tutorial seen, so the activity buttons lead straight to their screens.
  static void skipTutorials() {
    player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
    player.tutorialEnterTravel = true;
  }

  // Starts the scene queue with the system main screen of the test system, as the game does.
  void showSystemMain(const std::string& systemName = kTestSystem) {
    addEvent(Scene::setSystemMain, {systemName});
    processEvent();
  }

  // A popup's backdrop stops touches over the whole screen only with the generated full-screen
  // art; without build/assets the toolkit shows a small placeholder instead.
  static bool fullScreenArt(const std::string& file) {
    return platform::imageFileSize(file).x >= platform::kScreenWidth;
  }

  // The console lines that mention `part` (the toolkit's own lines, such as missing asset files,
  // are left out so a test sees only the module it is about).
  static std::vector<std::string> linesAbout(const platform::ConsoleCapture& console, const std::string& part) {
    std::vector<std::string> lines;
    for (const std::string& line : console.lines())
      if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
  }

  // The scroll area that holds a shown object.
  static platform::ScrollArea* scrollAreaOf(const platform::DisplayObject& object) {
    for (platform::Group* group = object.parent(); group; group = group->parent())
      if (auto* area = dynamic_cast<platform::ScrollArea*>(group)) return area;
    return nullptr;
  }

  std::vector<std::string> scenesShown;  // the other scenes' handlers, in the order called
};

}  // namespace quorvane::testing
