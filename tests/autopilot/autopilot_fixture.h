#pragma once
// The rules no play may break, checked while the autopilot plays: after every action the
// records' own limits, and at every docking the saved game and the display tree.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "flow/dataManager.h"
#include "galaxy/solarsystem.h"
#include "platform/display.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/support/driver.h"
#include "tests/support/saved_game.h"
#include "tools/autopilot/autopilot.h"

namespace quorvane::testing {

// Credits, hold, stocks and location within what the rules allow; a failure names the first.
inline std::string brokenInvariant() {
  if (systemList.empty()) return {};  // the title menu or the loading screen: no game yet
  if (player.credits < 0) return "credits " + std::to_string(player.credits);
  if (cargoGetTotal() > playerGetCargoSize())
    return "hold " + std::to_string(cargoGetTotal()) + " of " + std::to_string(playerGetCargoSize());
  for (const auto& [name, system] : systemList)
    for (const auto& [good, entry] : system.cargoList)
      if (entry.inStock < 0) return name + " stock of " + good + " " + std::to_string(entry.inStock);
  if (!systemList.contains(player.location)) return "location " + player.location;
  return {};
}

inline std::size_t objectsOnStage() { return objectsIn<platform::DisplayObject>(platform::stage()).size(); }

// The mission button and its blinking outline stand in front of the system screen only while a
// mission is offered or rewarded: dockings compare with the first docking that showed the same.
inline std::pair<int, int> missionButtonShown() {
  int buttons = 0, outlines = 0;
  for (const platform::Image* image : objectsIn<platform::Image>(platform::stage())) {
    const std::string& file = image->fileName();
    if (file == "ui_mission_button.png") ++buttons;
    if (file == "ui_mission_button_outline.png" || file == "blank.png") ++outlines;
  }
  return {buttons, outlines};
}

// The order of the tables the rules walk: the systems, the goods, each market. GameState's equality
// ignores order, and the jump tick draws for the systems in table order, so a load that changed it
// would change the game played from then on.
inline std::vector<std::string> tableOrder() {
  std::vector<std::string> names;
  for (const auto& [name, system] : systemList) {
    names.push_back(name);
    for (const auto& [good, entry] : system.cargoList) names.push_back(good);
  }
  for (const auto& [name, cargo] : cargoTypes) names.push_back(name);
  return names;
}

// Options that check the invariants after every action and, at each docking, that the save
// loads back equal to the records and the tree has the size of the first docking's.
struct InvariantChecks {
  int actions = 0, dockings = 0;
  std::map<std::pair<int, int>, std::size_t> dockedTreeSizes;  // by the mission button shown
  bool failed = false;

  void attach(autopilot::Options& options) {
    options.afterAction = [this] { afterAction(); };
    options.atDocking = [this] { atDocking(); };
  }

  void afterAction() {
    ++actions;
    if (failed) return;
    const std::string broken = brokenInvariant();
    if (!broken.empty()) {
      failed = true;
      ADD_FAILURE() << "after action " << actions << ": " << broken;
    }
  }

  void atDocking() {
    ++dockings;
    const GameState before = GameState::current();
    const std::vector<std::string> order = tableOrder();
    const bool loaded = loadData();
    EXPECT_TRUE(loaded) << "docking " << dockings << ": the save did not load";
    if (loaded) {
      EXPECT_TRUE(GameState::current() == before) << "docking " << dockings << ": the save differs";
      EXPECT_TRUE(tableOrder() == order) << "docking " << dockings << ": the load reordered the tables";
    }
    const std::size_t size = objectsOnStage();
    const std::size_t first = dockedTreeSizes.emplace(missionButtonShown(), size).first->second;
    EXPECT_EQ(size, first) << "docking " << dockings << ": objects left behind";
  }
};

}  // namespace quorvane::testing
