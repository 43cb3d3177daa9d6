#pragma once
// Toolkit-internal hooks of the clock: the main loop moves it and asks whether anything ran, the
// test driver starts every test with no timers or listeners.
#include <cstdint>

namespace quorvane::platform {

// Grows every time a timer fires or a frame step does work; the main loop redraws when it moved.
std::uint64_t clockActivity();
// The main loop moves the clock in two parts, so that an animation sees only the time it was on
// screen for: advanceClockTimers moves the clock on by wall time and fires the timers due on the
// way, each at its own time, but runs no frame step; runClockFrame then runs one frame step
// (listeners, frame loops) for each frame the loop draws. A frame late after idle or a stall thus
// moves animations by one step, never by every frame missed.
void advanceClockTimers(double ms);
void runClockFrame();
// Cancels every timer and frame listener.
void resetClock();

}  // namespace quorvane::platform
