#pragma once
// The window and the main loop. The virtual screen is letter-boxed into a resizable window; text
// and shapes are rasterised at the window's real pixel density. The loop draws at 60 frames per
// second while anything animates and sleeps on events when nothing does.
#include <functional>
#include <string>

#include "platform/display.h"

namespace quorvane::platform {

struct AppOptions {
  std::string title = "Quorvane";
  int windowWidth = 1280;  // initial window size in pixels (when no window file says otherwise)
  int windowHeight = 725;
  // A data file that keeps the window's size, position and full-screen state between runs: read
  // at appInit, written at appShutdown. "" keeps nothing.
  std::string windowFile = {};
  std::string iconFile = {};  // an image in the asset directory shown as the window's icon
  bool headless = false;      // tests and tools: offscreen video, dummy audio, no real clock
};

// Opens the window, the renderer, fonts and audio. Returns false (after an "ERROR: " line) when
// SDL cannot start or there is no display.
bool appInit(const AppOptions& options);
// Writes the window file (when there is one) and closes everything appInit opened.
void appShutdown();
bool appRunning();

// Runs until the window is closed: events, real-time clock, drawing.
void appRun();

// Draws one frame now (the loop does this; tests and tools call it before a screenshot).
void appRenderFrame();
// The render driver drawing the window ("opengl", "software", ...; "" before appInit).
std::string appRendererName();
// Writes the last drawn frame as a PNG; false when it could not.
bool appScreenshot(const std::string& path);
// The window's size in pixels (the drawable), and the pixels per virtual unit.
int appPixelWidth();
int appPixelHeight();
float appPixelsPerUnit();
// The window's points per virtual unit: device-independent points, a window coordinate on the
// desktop and a CSS pixel in a browser (what a finger's size is measured in).
float appPointsPerUnit();
void appSetWindowSize(int width, int height);  // resizes (used by tests of the letter-box)

// Full screen on the window's display (F11 and Alt+Enter toggle it), or back to the window as it
// was.
void appSetFullscreen(bool fullscreen);
bool appFullscreen();
// True while the window is minimised or hidden: the loop then draws nothing, runs no frame steps,
// holds the clock and the sound still, and wakes only for events.
bool appMinimized();

// The browser: the page is being hidden or closed (another app brought to the front of a phone,
// the tab closed). The handler saves what must survive, at once; the desktop never calls it.
void setPageHidingHandler(std::function<void()> handler);

// Converts a window pixel position to virtual screen units (letter-box bars map outside 0..1280).
Vec2 appWindowToVirtual(float px, float py);

}  // namespace quorvane::platform
