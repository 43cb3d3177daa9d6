#pragma once
// A small fixture for the station hub's screen tests: the headless toolkit, fresh program-wide
// records with one known system, and the scene queue with the system main screen registered and
// every other scene recorded (it stays at the head, as a scene that is showing does).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "hub/menu_system_main.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"
#include "tests/support/driver.h"

namespace quorvane::testing {

inline constexpr const char* kTestSystem = "Testia";
inline constexpr const char* kTestDescription = "A quiet world of salt flats and old mines.";

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = PlayerRecord{};
    settings = SettingsRecord{};
    musicVolume = 1;
    sfxVolume = 1;
    systemList.clear();
    SystemRecord& system = systemList[kTestSystem];
    system.Description = kTestDescription;
    system.police = "High";
    system.pirates = "None";
    system.traders = "Moderate";
    eventQueue.clear();
    for (auto name : kSceneEventNames)
      registerEventHandler(name, [this, name = std::string(name)](const SceneEvent&) { scenesShown.push_back(name); });
    registerSystemMainEvent();
  }

  void TearDown() override {
    for (auto name : kSceneEventNames) registerEventHandler(name, {});
    eventQueue.clear();
  }

  // Every tutorial seen, so the activity buttons lead straight to their screens.
  static void skipTutorials() {
    player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
    player.tutorialEnterTravel = true;
  }

  // Starts the scene queue with the system main screen of the test system, as the game does.
  void showSystemMain(const std::string& systemName = kTestSystem) {
    addEvent("setSystemMain", {systemName});
    processEvent();
  }

  std::vector<std::string> queuedNames() const {
    std::vector<std::string> names;
    for (const SceneEvent& event : eventQueue) names.push_back(event.name);
    return names;
  }

  // The scroll area that holds a shown object.
  static platform::ScrollArea* scrollAreaOf(const platform::DisplayObject& object) {
    for (platform::Group* group = object.parent(); group; group = group->parent())
      if (auto* area = dynamic_cast<platform::ScrollArea*>(group)) return area;
    return nullptr;
  }

  // Every object of type T on the stage, in the order they were built.
  template <typename T>
  static std::vector<T*> allOnStage() {
    std::vector<T*> found;
    collect(platform::stage(), found);
    return found;
  }

  TestApp app;
  std::vector<std::string> scenesShown;  // the other scenes' handlers, in the order called

 private:
  template <typename T>
  static void collect(platform::Group& group, std::vector<T*>& found) {
    for (const platform::ObjectPtr& child : group.children()) {
      if (auto* object = dynamic_cast<T*>(child.get())) found.push_back(object);
      if (auto* inner = dynamic_cast<platform::Group*>(child.get())) collect(*inner, found);
    }
  }
};

}  // namespace quorvane::testing
