// The main loop on a scripted clock: idle costs no wake-ups, an animation started by a touch after
// idle starts at the touch and moves one step a frame, a stalled frame moves animations by one step
// while timers keep to the wall clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "platform/app_internal.h"
#include "platform/display.h"
#include "platform/timer.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

constexpr double kFrameMs = 1000.0 / 60.0;

// The system as the loop sees it, with time that passes only when the loop waits. Events arrive at
// their scripted times; one frame's sleep can be made to overrun, as when the machine stalls.
class ScriptedHost final : public LoopHost {
 public:
  explicit ScriptedHost(double startMs) : now(startMs) {}

  void pressAndRelease(double atMs, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    events.emplace_back(atMs, e);
    e.type = SDL_MOUSEBUTTONUP;
    events.emplace_back(atMs + 40, e);
  }

  double nowMs() override { return now; }

  void waitForEvent(double untilMs) override {
    const double next = events.empty() ? untilMs : std::min(untilMs, events.front().first);
    passTo(next);
  }

  void sleepUntil(double untilMs) override {
    ++sleeps;
    passTo(sleeps == stallOnSleep ? untilMs + stallMs : untilMs);
  }

  bool pollEvent(SDL_Event& event) override {
    if (events.empty() || events.front().first > now) return false;
    event = events.front().second;
    events.pop_front();
    return true;
  }

  double now;
  int wakeUps = 0;
  int sleeps = 0;
  int stallOnSleep = 0;  // the frame sleep (counted from 1) that overruns; 0 for none
  double stallMs = 0;

 private:
  void passTo(double ms) {
    if (ms <= now) return;
    now = ms;
    ++wakeUps;
  }
  std::deque<std::pair<double, SDL_Event>> events;
};

class MainLoopTest : public ::testing::Test {
 protected:
  // A box that moves 10 units a frame step once started, noting the clock at each step.
  void startSlide() {
    slideStartMs = clockMs();
    addFrameListener([this] {
      slide->setPosition(slide->position().x + 10, 0);
      stepsAt.push_back(clockMs());
      positions.push_back(slide->position().x);
    });
  }

  TestApp app;
  BoxPtr slide = newBox(0, 0, 10, 10);
  double slideStartMs = -1;
  std::vector<double> stepsAt;
  std::vector<float> positions;
};

TEST_F(MainLoopTest, ATouchAfterLongIdleStartsItsAnimationAtTheTouchOneStepAFrame) {
  ScriptedHost host(5000);
  const double start = clockMs();
  std::vector<double> timerFiredAt;
  addTimer(3000, [&timerFiredAt] { timerFiredAt.push_back(clockMs()); });
  int wakeUpsBeforeTouch = -1;
  BoxPtr button = newBox(0, 0, kScreenWidth, kScreenHeight);
  button->setTouchHandler([&](const TouchEvent& e) {
    if (e.phase != TouchPhase::Began) return true;
    wakeUpsBeforeTouch = host.wakeUps;
    startSlide();
    return true;
  });
  host.pressAndRelease(5000 + 10000, 640, 360);
  appRunWith(host, 10000 + 5 * kFrameMs + 1);

  EXPECT_EQ(timerFiredAt, std::vector<double>{start + 3000}) << "the timer set before idle fires once, at its time";
  EXPECT_EQ(wakeUpsBeforeTouch, 2) << "ten idle seconds wake the loop for the timer and the touch only";
  EXPECT_DOUBLE_EQ(slideStartMs, start + 10000) << "the touch is handled at its own time";
  ASSERT_EQ(positions.size(), 5u) << "one step for each frame of the animation's 83 ms, none for the idle time";
  for (std::size_t i = 0; i < positions.size(); ++i) {
    EXPECT_FLOAT_EQ(positions[i], 10.0f * static_cast<float>(i + 1));
    EXPECT_NEAR(stepsAt[i], slideStartMs + static_cast<double>(i + 1) * kFrameMs, 1e-6);
  }
  EXPECT_EQ(host.wakeUps, 2 + 5 + 1) << "one wake-up a frame while animating, and one for the run's end";
}

TEST_F(MainLoopTest, AStalledFrameMovesAnimationsOneStepWhileTimersKeepTheirTimes) {
  ScriptedHost host(0);
  host.stallOnSleep = 3;
  host.stallMs = 500;
  const double start = clockMs();
  std::vector<double> timersAt;
  for (double due : {100.0, 300.0}) addTimer(due, [&timersAt] { timersAt.push_back(clockMs()); });
  startSlide();
  appRunWith(host, 3 * kFrameMs + 500 + 2 * kFrameMs + 1);

  EXPECT_EQ(timersAt, (std::vector<double>{start + 100, start + 300})) << "timers fire by the wall clock, in the stall";
  ASSERT_EQ(positions.size(), 5u) << "three frames, the late one, then two: no catching up on the stall";
  EXPECT_FLOAT_EQ(positions[3] - positions[2], 10) << "the frame after the stall moves by one step";
  EXPECT_NEAR(stepsAt[4] - stepsAt[3], kFrameMs, 1e-6) << "frames keep their beat after the stall";
}

TEST_F(MainLoopTest, NothingAnimatingAndNoTimerMeansNoWakeUps) {
  ScriptedHost host(0);
  appRunWith(host, 60000);
  EXPECT_EQ(host.wakeUps, 1) << "one wait, ended by the run's end";
  EXPECT_EQ(host.sleeps, 0);
}

}  // namespace
}  // namespace quorvane::platform
