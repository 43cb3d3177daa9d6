#pragma once
// A fixture for tests that play the game through the headless toolkit.
//
//   class MarketTest : public quorvane::testing::GameFixture {};
//   TEST_F(MarketTest, ...) {
//     // a fresh game: player in "Sol", catalogue and galaxy built from a fixed seed, empty queue
//     addEvent("setSystemMain", {player.location});
//     processEvent();
//     app.tap("market");
//   }
#include <gtest/gtest.h>

#include <cstdint>

#include "flow/background.h"
#include "flow/dialog.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"
#include "tests/support/driver.h"

namespace quorvane::testing {

class GameFixture : public ::testing::Test {
 protected:
  // The wall clock every test sees, so the game's seeding from the clock is repeatable.
  static constexpr std::int64_t kClockSeconds = 1'700'000'000;

  GameFixture() {
    platform::setClockForTest([] { return kClockSeconds; });
    eventQueue.clear();
    settings = SettingsRecord{};
    resetBackground();
    resetDialog();
    registerBackgroundEvent();
    registerDialogEvent();
    platform::randomSeed(static_cast<std::uint64_t>(kClockSeconds));
    initPlayer();
    initCargo();
    populateSystems();
  }
  ~GameFixture() override {
    platform::randomClearForced();
    platform::setClockForTest({});
    eventQueue.clear();
  }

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
