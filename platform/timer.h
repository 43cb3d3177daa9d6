#pragma once
// Time: one clock drives one-shot timers, per-frame listeners and frame animations. The main loop
// advances it in real time, one frame step per frame it draws; tests advance it by hand with
// advanceClock.
#include <cstdint>
#include <functional>

namespace quorvane::platform {

using TimerId = std::uint64_t;  // 0 is never a valid id

// Calls fn once, delayMs milliseconds from now.
TimerId addTimer(double delayMs, std::function<void()> fn);
void cancelTimer(TimerId id);  // harmless for a timer that has fired or is unknown

// Calls fn once a frame (60 times a second) until removed.
TimerId addFrameListener(std::function<void()> fn);
void removeFrameListener(TimerId id);

// Milliseconds since the toolkit started (the clock's own time, not the wall clock).
double clockMs();
// Moves the clock on by ms, firing due timers in order and running one frame step per 1/60 s
// passed (frame listeners, frame loops, scroll momentum). Tests and tools call this.
void advanceClock(double ms);
// True while something needs frames: frame listeners, playing frame loops, moving scroll areas.
bool clockWantsFrames();
// Milliseconds until the next timer is due, or a negative number when none is pending.
double clockNextTimerIn();

}  // namespace quorvane::platform
