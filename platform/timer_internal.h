#pragma once
// Toolkit-internal hooks of the clock: the main loop asks whether anything ran, the test driver
// starts every test with no timers or listeners.
#include <cstdint>

namespace quorvane::platform {

// Grows every time a timer fires or a frame step does work; the main loop redraws when it moved.
std::uint64_t clockActivity();
// Cancels every timer and frame listener.
void resetClock();

}  // namespace quorvane::platform
