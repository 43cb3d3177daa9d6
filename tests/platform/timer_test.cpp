// The clock: timers in due order, cancelling, re-entrant callbacks, frame listeners.
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// Fixture of the clock tests. Timers and frame listeners write to the log or to counters in the
// test body, and the app moves the clock by hand, so the expected order and counts are exact and
// need no real waiting.
class TimerTest : public ::testing::Test {
 protected:
  TestApp app;
  std::vector<std::string> log;
  // The text is copied into the callback, which therefore outlives the argument. The fixture is
  // held by pointer and must still exist when the timer fires.
  std::function<void()> note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(TimerTest, TimersFireInDueOrderThenInOrderAdded) {
  addTimer(300, note("300"));
  addTimer(100, note("100a"));
  addTimer(200, note("200"));
  addTimer(100, note("100b"));
  // 250 ms passes the timers at 100 and 200 only. The next 50 ms ends exactly at 300, which shows
  // that a timer due at the very end of a step still fires.
  app.advance(250);
  EXPECT_EQ(log, (std::vector<std::string>{"100a", "100b", "200"}));
  app.advance(50);
  EXPECT_EQ(log.back(), "300");
}

TEST_F(TimerTest, ATimerSeesTheClockAtItsDueTime) {
  const double start = clockMs();
  double seen = -1;
  // The clock stops at each due time on its way, so the callback reads 120 and not the 1000 that
  // the whole step covers.
  addTimer(120, [&seen] { seen = clockMs(); });
  app.advance(1000);
  EXPECT_DOUBLE_EQ(seen - start, 120);
  EXPECT_DOUBLE_EQ(clockMs() - start, 1000);
}

TEST_F(TimerTest, CancelledTimersDoNotFireAndCancellingTwiceIsHarmless) {
  TimerId id = addTimer(100, note("cancelled"));
  addTimer(100, note("kept"));
  cancelTimer(id);
  cancelTimer(id);
  cancelTimer(987654);
  app.advance(200);
  EXPECT_EQ(log, std::vector<std::string>{"kept"});
  cancelTimer(id);  // after the time passed
}

TEST_F(TimerTest, ATimerCanAddAndCancelTimers) {
  TimerId later = addTimer(500, note("later"));
  // Runs at 100. The zero-delay timer is due at 100 too and the other at 150, so both must still
  // fire within this same step.
  addTimer(100, [&] {
    log.push_back("first");
    cancelTimer(later);
    addTimer(0, note("same time"));
    addTimer(50, note("chained"));
  });
  app.advance(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "same time", "chained"}));
}

TEST_F(TimerTest, ATimerThatCancelsItselfWhileRunningIsFine) {
  TimerId self = 0;
  // The callback reads the id by reference when it fires, after the assignment. It logs after
  // cancelling, so its captures must survive its own cancellation.
  self = addTimer(10, [&] {
    cancelTimer(self);
    log.push_back("ran");
  });
  app.advance(20);
  EXPECT_EQ(log, std::vector<std::string>{"ran"});
}

TEST_F(TimerTest, FrameListenersRunSixtyTimesASecondOfClock) {
  int frames = 0;
  TimerId id = addFrameListener([&frames] { ++frames; });
  EXPECT_TRUE(clockWantsFrames());
  app.advance(1000);
  EXPECT_EQ(frames, 60);
  app.frames(30);
  EXPECT_EQ(frames, 90);
  removeFrameListener(id);
  EXPECT_FALSE(clockWantsFrames());
  app.advance(1000);
  EXPECT_EQ(frames, 90);
}

TEST_F(TimerTest, AListenerCanRemoveItselfAndOthersWhileRunning) {
  TimerId second = 0;
  int firstRuns = 0, secondRuns = 0;
  TimerId first = 0;
  // Added first, so it runs first and removes the second before its turn in that frame.
  first = addFrameListener([&] {
    ++firstRuns;
    removeFrameListener(first);
    removeFrameListener(second);
  });
  second = addFrameListener([&] { ++secondRuns; });
  app.frames(5);
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(secondRuns, 0) << "a listener removed earlier in the same frame must not run";
}

TEST_F(TimerTest, AListenerAddedDuringAFrameRunsFromTheNextFrame) {
  int added = 0;
  TimerId adder = 0;
  // Removing itself keeps the count exact: one inner listener is added, silent in frame one, then
  // run in the next three.
  adder = addFrameListener([&] {
    removeFrameListener(adder);
    addFrameListener([&added] { ++added; });
  });
  app.frames(1);
  EXPECT_EQ(added, 0);
  app.frames(3);
  EXPECT_EQ(added, 3);
}

TEST_F(TimerTest, ATimerCanRemoveTheScreenWhoseListenerRunsNext) {
  GroupPtr screen = newGroup();
  BoxPtr box = newBox(0, 0, 10, 10, screen.get());
  // A weak pointer, so the listener doesn't keep the box alive and can tell when it is gone.
  std::weak_ptr<Box> watch = box;
  TimerId listener = addFrameListener([watch] {
    if (auto b = watch.lock()) b->setPosition(b->position().x + 1, 0);
  });
  addTimer(50, [&] {
    remove(box);
    remove(screen);
    removeFrameListener(listener);
  });
  app.advance(200);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(stage().children().empty());
}

TEST_F(TimerTest, NextTimerInTellsTheWaitAndNegativeWithoutTimers) {
  EXPECT_LT(clockNextTimerIn(), 0);
  TimerId id = addTimer(250, [] {});
  EXPECT_DOUBLE_EQ(clockNextTimerIn(), 250);
  app.advance(100);
  EXPECT_DOUBLE_EQ(clockNextTimerIn(), 150);
  cancelTimer(id);
  EXPECT_LT(clockNextTimerIn(), 0);
}

TEST_F(TimerTest, TheDriverStartsEachTestWithoutTimersOrListeners) {
  addTimer(10, note("left over"));
  addFrameListener([] {});
  {
    // Timers and listeners are shared by all apps, so starting another app also clears those left
    // by the fixture's own.
    TestApp fresh;
    EXPECT_LT(clockNextTimerIn(), 0);
    EXPECT_FALSE(clockWantsFrames());
  }
  app.advance(100);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace quorvane::platform
