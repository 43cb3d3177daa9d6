// The window, its events and the main loop.
//
// The loop sleeps in SDL_WaitEventTimeout until the next event or timer while nothing animates,
// and otherwise paces itself to 60 frames a second. It draws only when something could have
// changed: after an event, a timer or a frame step.
#include "platform/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/app_internal.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/display_internal.h"
#include "platform/environment.h"
#include "platform/random.h"
#include "platform/sdl_backend.h"
#include "platform/timer.h"
#include "platform/timer_internal.h"
#include "platform/touch.h"
#include "platform/touch_internal.h"

namespace quorvane::platform {

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kMouseTouch = 0;
// The offscreen and dummy video drivers have no event source to block on, so SDL_WaitEventTimeout
// would wake every millisecond to poll; the loop polls them itself at this interval instead.
constexpr double kPollWithoutBlockingMs = 20;

struct App {
  SDL_Window* window = nullptr;
  bool headless = false;
  bool quit = false;
  int pixelWidth = static_cast<int>(kScreenWidth);
  int pixelHeight = static_cast<int>(kScreenHeight);
  bool mouseDown = false;
  bool driverBlocks = true;  // the video driver can sleep until an event arrives
  std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to our touch ids 1, 2, ...
};

App& app() {
  static App a;
  return a;
}

void refreshPixelSize() {
  App& a = app();
  if (!backend::renderer()) return;
  SDL_GetRendererOutputSize(backend::renderer(), &a.pixelWidth, &a.pixelHeight);
}

// Mouse positions come in window points; with a high-density screen a point is several pixels.
Vec2 mouseToVirtual(int x, int y) {
  int w = 1, h = 1;
  SDL_GetWindowSize(app().window, &w, &h);
  const float sx = static_cast<float>(app().pixelWidth) / static_cast<float>(std::max(1, w));
  const float sy = static_cast<float>(app().pixelHeight) / static_cast<float>(std::max(1, h));
  return appWindowToVirtual(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

Vec2 fingerToVirtual(const SDL_TouchFingerEvent& f) {
  return appWindowToVirtual(f.x * static_cast<float>(app().pixelWidth), f.y * static_cast<float>(app().pixelHeight));
}

int touchIdOf(SDL_FingerID finger) {
  auto& fingers = app().fingers;
  auto found = fingers.find(finger);
  if (found != fingers.end()) return found->second;
  int id = 1;
  for (bool taken = true; taken; ) {
    taken = std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; });
    if (taken) ++id;
  }
  fingers[finger] = id;
  return id;
}

void handleFinger(const SDL_TouchFingerEvent& f) {
  const int id = touchIdOf(f.fingerId);
  const TouchPhase phase = f.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : f.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
  if (f.type == SDL_FINGERUP) app().fingers.erase(f.fingerId);
  dispatchTouch(id, phase, fingerToVirtual(f));
}

void handleMouseButton(const SDL_MouseButtonEvent& b) {
  if (b.button != SDL_BUTTON_LEFT || b.which == SDL_TOUCH_MOUSEID) return;
  const bool down = b.type == SDL_MOUSEBUTTONDOWN;
  if (!down && !app().mouseDown) return;
  app().mouseDown = down;
  dispatchTouch(kMouseTouch, down ? TouchPhase::Began : TouchPhase::Ended, mouseToVirtual(b.x, b.y));
}

void handleMouseMotion(const SDL_MouseMotionEvent& m) {
  if (!app().mouseDown || m.which == SDL_TOUCH_MOUSEID) return;
  dispatchTouch(kMouseTouch, TouchPhase::Moved, mouseToVirtual(m.x, m.y));
}

void handleWheel(const SDL_MouseWheelEvent& w) {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  const float delta = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.preciseY : w.preciseY;
  if (delta != 0) dispatchWheel(mouseToVirtual(x, y), delta);
}

// Returns whether the event could have changed what is shown.
bool handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: app().quit = true; return false;
    case SDL_WINDOWEVENT: refreshPixelSize(); return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handleMouseButton(e.button); return true;
    case SDL_MOUSEMOTION: handleMouseMotion(e.motion); return app().mouseDown;
    case SDL_MOUSEWHEEL: handleWheel(e.wheel); return true;
    case SDL_KEYDOWN: dispatchKey(e.key.keysym.sym); return true;  // the numeric field being edited
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: handleFinger(e.tfinger); return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: return true;
    default: return e.type >= SDL_USEREVENT;  // audio end notifications wake the loop this way
  }
}

double nowMs() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Blocks until an event arrives or the next timer is due (or the run's end); handles the event.
bool sleepUntilSomething(double untilMs) {
  const double timer = clockNextTimerIn();
  double wait = untilMs - nowMs();
  if (timer >= 0 && !app().headless) wait = std::min(wait, timer);
  SDL_Event e;
  if (!app().driverBlocks) {
    if (SDL_PollEvent(&e)) return handleEvent(e);
    SDL_Delay(static_cast<Uint32>(std::clamp(wait, 0.0, kPollWithoutBlockingMs)));
    return false;
  }
  const int timeout = std::isinf(wait) ? -1 : std::max(0, static_cast<int>(std::ceil(wait)));
  return SDL_WaitEventTimeout(&e, timeout) != 0 && handleEvent(e);
}

void runLoop(double durationMs) {
  const double endMs = durationMs < 0 ? INFINITY : nowMs() + durationMs;
  double lastMs = nowMs();
  double lastFrameMs = 0;
  std::uint64_t seenActivity = clockActivity();
  bool dirty = true;
  while (!app().quit && nowMs() < endMs) {
    if (!dirty && !clockWantsFrames()) {
      dirty = sleepUntilSomething(endMs);
    } else {
      const double wait = lastFrameMs + kFrameMs - nowMs();
      if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) dirty = handleEvent(e) || dirty;
    pumpAudioEvents();  // track ends, forwarded from the audio thread, run here on the main thread
    const double now = nowMs();
    if (!app().headless) advanceClock(now - lastMs);  // headless, only advanceClock moves the clock
    lastMs = now;
    if (clockActivity() != seenActivity) dirty = true;
    seenActivity = clockActivity();
    if (!dirty) continue;
    appRenderFrame();
    lastFrameMs = now;
    dirty = false;
  }
}

}  // namespace

bool appInit(const AppOptions& options) {
  if (app().window) appShutdown();
  App& a = app();
  a = App{};
  a.headless = options.headless;
  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // The software renderer draws straight into the offscreen window's pixels; without this SDL
    // would put a GL texture (a software GL, with ~80 MB of its own) behind the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // Touches arrive once: no mouse events made from touches, no touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    consoleError(std::string("SDL cannot start (") + SDL_GetError() + ") in appInit, platform/app");
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  if (!TTF_WasInit()) TTF_Init();
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  a.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.windowWidth, options.windowHeight, flags);
  if (!a.window) {
    consoleError(std::string("Cannot open the window (") + SDL_GetError() + ") in appInit, platform/app");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(a.window, 320, 181);
  if (!backend::openRenderer(a.window, options.headless)) {
    appShutdown();
    return false;
  }
  refreshPixelSize();
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  a.driverBlocks = driver != "offscreen" && driver != "dummy";
  audioInit();  // without a sound device the game runs silent (one ERROR line)
  return true;
}

void appShutdown() {
  App& a = app();
  audioShutdown();
  backend::closeRenderer();
  if (a.window) {
    SDL_DestroyWindow(a.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  a.window = nullptr;
  a.fingers.clear();
  a.mouseDown = false;
  a.pixelWidth = static_cast<int>(kScreenWidth);
  a.pixelHeight = static_cast<int>(kScreenHeight);
}

bool appRunning() { return app().window != nullptr && !app().quit; }

void appRun() { runLoop(-1); }

void appRunFor(double ms) { runLoop(ms); }

void appProcessPendingEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
}

void appRenderFrame() {
  if (!backend::renderer()) return;
  backend::drawStage(stage(), app().pixelWidth, app().pixelHeight);
  SDL_RenderPresent(backend::renderer());
}

bool appScreenshot(const std::string& path) {
  SDL_Renderer* r = backend::renderer();
  if (!r) return false;
  backend::drawStage(stage(), app().pixelWidth, app().pixelHeight);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, app().pixelWidth, app().pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
  bool saved = shot && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
               IMG_SavePNG(shot, path.c_str()) == 0;
  if (shot) SDL_FreeSurface(shot);
  SDL_RenderPresent(r);
  if (!saved) consoleError("Cannot write the screenshot (" + path + ") in appScreenshot, platform/app");
  return saved;
}

int appPixelWidth() { return app().pixelWidth; }
int appPixelHeight() { return app().pixelHeight; }
float appPixelsPerUnit() { return backend::letterBoxFor(app().pixelWidth, app().pixelHeight).pixelsPerUnit; }

void appSetWindowSize(int width, int height) {
  if (!app().window) return;
  SDL_SetWindowSize(app().window, width, height);
  SDL_PumpEvents();
  refreshPixelSize();
}

Vec2 appWindowToVirtual(float px, float py) {
  const backend::LetterBox box = backend::letterBoxFor(app().pixelWidth, app().pixelHeight);
  return {(px - box.offsetX) / box.pixelsPerUnit, (py - box.offsetY) / box.pixelsPerUnit};
}

void resetToolkit() {
  resetDisplay();
  resetClock();
  resetTouch();
  resetEnvironmentForTest();
  randomClearForced();
  app().fingers.clear();
  app().mouseDown = false;
  app().quit = false;
}

}  // namespace quorvane::platform
