#pragma once
// Toolkit-internal hooks of the app for the test driver, tools and benchmarks.
namespace quorvane::platform {

// Runs the real main loop for a while of wall-clock time (or until the window closes).
void appRunFor(double ms);
// Handles the SDL events waiting in the queue as the main loop would (tests push events).
void appProcessPendingEvents();
// Back to a clean toolkit: empty stage, no timers, listeners, touches or focus, multitouch off,
// no forced random draws, no forced environment answers.
void resetToolkit();
void resetEnvironmentForTest();
// How many frames the loop (or appRenderFrame) has drawn since appInit.
int appFramesDrawn();

}  // namespace quorvane::platform
