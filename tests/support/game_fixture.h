#pragma once
// A fixture for tests that play the game through the headless toolkit.
//
//   class MarketTest : public quorvane::testing::GameFixture {};
//   TEST_F(MarketTest, ...) {
//     // a fresh game: player in "Sol", catalogue, galaxy and missions built from a fixed seed,
//     // an empty queue, every screen registered with the queue as at program start
//     addEvent(Scene::setSystemMain, {player.location});
//     processEvent();
//     app.tap("market");
//   }
//
// Or through the real title menu, as a player starts:
//   startNewGameFromTitle();   // "new game": the loading screen, then the first introduction line
//   tapThroughDialogs();       // the five introduction lines; the "Sol" system screen follows
//   restartProgram();          // closed and started again: the save files stay
//   continueFromTitle();
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "flow/eventmanager.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "flow/newgame.h"
#include "galaxy/solarsystem.h"
#include "missions/missions.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/support/driver.h"

namespace quorvane::testing {

// The made-up system the hub's and the market's tests dock at; each fixture spells it out.
inline constexpr const char* kTestSystem = "Testia";

class GameFixture : public ::testing::Test {
 protected:
  // The wall clock every test sees, so the game's seeding from the clock is repeatable.
  static constexpr std::int64_t kClockSeconds = 1'700'000'000;

  GameFixture() {
    platform::setClockForTest([] { return kClockSeconds; });
    startModules();
    newGameRecords(static_cast<std::uint64_t>(kClockSeconds));
  }
  ~GameFixture() override {
    unloadMainMenu();
    unloadAbout();
    eventQueue.clear();
    platform::randomClearForced();
    platform::setClockForTest({});
  }

  // As if the program were closed and started again: nothing on screen, every record and the
  // queue back at their start values. The save files stay.
  void restartProgram() {
    unloadMainMenu();
    unloadAbout();
    auto& stage = platform::stage();
    while (!stage.children().empty()) platform::removeObject(*stage.children().back());
    startModules();
  }

  // Shows the title menu, as the program does at start.
  void showTitleMenu() { loadMainMenu(); }

  // Shows the title menu, taps one of its buttons and lets the loading screen's timer run: the
  // game has begun and shows its first scene (the first introduction line of a new game, or the
  // saved system's screen).
  void startFromTitle(const std::string& button) {
    showTitleMenu();
    app.tap(button);
    app.advance(100);
  }
  void startNewGameFromTitle() { startFromTitle("new game"); }
  void continueFromTitle() { startFromTitle("continue"); }

  bool dialogShown() const { return app.showsImage("ui_dialog.png"); }

  // Taps dialog lines away while one is shown (at most `limit`); returns how many were tapped.
  int tapThroughDialogs(int limit = 50) {
    int taps = 0;
    while (dialogShown() && taps < limit) {
      app.tapAt({640, 40});
      ++taps;
    }
    return taps;
  }

  TestApp app;
};

}  // namespace quorvane::testing
