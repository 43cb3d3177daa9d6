#pragma once
// Toolkit-internal hooks of the app for the test driver, tools and benchmarks.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/display.h"
#include "platform/window_system.h"

union SDL_Event;
struct SDL_Window;

namespace quorvane::platform {

// What the main loop needs from the system: the time, two kinds of wait and the event queue. The
// loop runs on SDL's; tests give it a scripted one with a clock of their own.
class LoopHost {
 public:
  virtual ~LoopHost() = default;
  virtual double nowMs() = 0;
  // Sleeps until an event is waiting or the time comes, whichever is first.
  virtual void waitForEvent(double untilMs) = 0;
  // Sleeps until the time, precisely (the pacing of a frame).
  virtual void sleepUntil(double untilMs) = 0;
  // Takes the next waiting event; false when none is waiting.
  virtual bool pollEvent(SDL_Event& event) = 0;
};

// The real one: SDL's queue, the performance counter, sub-millisecond sleeps. It counts how often
// it woke from a wait (what an idle or animating screen costs).
LoopHost& systemLoopHost();
std::uint64_t systemLoopWakeUps();

// Runs the real main loop for a while of wall-clock time (or until the window closes). Headless,
// the clock stays where it is (tests move it with advanceClock).
void appRunFor(double ms);
// Runs the main loop for a while of the host's time, the clock following it, as the game runs.
void appRunWith(LoopHost& host, double ms);
// Handles the SDL events waiting in the queue as the main loop would (tests push events).
void appProcessPendingEvents();
// Back to a clean toolkit: empty stage, no timers, listeners, touches or focus, multitouch off,
// no forced random draws, no forced environment answers.
void resetToolkit();
// Where a point of the virtual screen is in the window, in its points (CSS pixels in a browser).
Vec2 appVirtualToWindowPoint(Vec2 p);
void resetEnvironmentForTest();
// Where a full-screen request asks the window system for the size it really gave the window
// (windowSystemSize); tests put a fake window system there. An empty one restores the real.
using WindowSizeProbe = std::function<std::optional<WindowSize>(SDL_Window*)>;
void setWindowSizeProbeForTest(WindowSizeProbe probe);
// How many frames the loop (or appRenderFrame) has drawn since appInit.
int appFramesDrawn();

// The browser's page holds the game while it cannot be played (a phone held upright, the page
// hidden): as for a minimised window, nothing is drawn and the clock and the sound are held; let
// go, the game goes on from where it stood.
void appSetHeldByPage(bool held);
// The browser's page is being hidden or closed: runs the page-hiding handler.
void appPageHiding();

}  // namespace quorvane::platform
