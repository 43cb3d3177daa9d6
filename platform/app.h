#pragma once
// The window and the main loop. The virtual screen is letter-boxed into a resizable window; text
// and shapes are rasterised at the window's real pixel density. The loop draws at 60 frames per
// second while anything animates and sleeps on events when nothing does.
#include <string>

#include "platform/display.h"

namespace quorvane::platform {

struct AppOptions {
  std::string title = "Quorvane";
  int windowWidth = 1280;   // initial window size in pixels
  int windowHeight = 725;
  bool headless = false;    // tests and tools: offscreen video, dummy audio, no real clock
};

// Opens the window, the renderer, fonts and audio. Returns false (after an "ERROR: " line) when
// SDL cannot start.
bool appInit(const AppOptions& options);
void appShutdown();
bool appRunning();

// Runs until the window is closed: events, real-time clock, drawing.
void appRun();

// Draws one frame now (the loop does this; tests and tools call it before a screenshot).
void appRenderFrame();
// Writes the last drawn frame as a PNG; false when it could not.
bool appScreenshot(const std::string& path);
// The window's size in pixels (the drawable), and the pixels per virtual unit.
int appPixelWidth();
int appPixelHeight();
float appPixelsPerUnit();
void appSetWindowSize(int width, int height);  // resizes (used by tests of the letter-box)

// Converts a window pixel position to virtual screen units (letter-box bars map outside 0..1280).
Vec2 appWindowToVirtual(float px, float py);

}  // namespace quorvane::platform
