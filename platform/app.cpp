// The window, its events and the main loop.
//
// The loop sleeps in SDL_WaitEventTimeout until the next event or timer while nothing animates,
// and otherwise paces itself to 60 frames a second. It draws only when something could have
// changed: after an event, a timer or a frame step. A minimised window only waits for events.
// The window's size, place and full-screen state are kept in a window file between runs.
#include "platform/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/app_internal.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/display_internal.h"
#include "platform/environment.h"
#include "platform/random.h"
#include "platform/sdl_backend.h"
#include "platform/storage.h"
#include "platform/timer.h"
#include "platform/timer_internal.h"
#include "platform/touch.h"
#include "platform/touch_internal.h"
#include "platform/window_memory.h"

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
  bool minimized = false;
  int framesDrawn = 0;
  std::string windowFile;     // "" when the window is not remembered
  WindowPlacement windowed;   // the size and place to come back to from full screen or next run
  std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to our touch ids 1, 2, ...
};

App& app() {
  static App a;
  return a;
}

bool windowIs(Uint32 flags) { return app().window && (SDL_GetWindowFlags(app().window) & flags) != 0; }

// Kept only while the window is a plain window, so that leaving full screen (or the next run)
// comes back to the size the player chose, not the screen's or a maximised one.
void noteWindowedPlacement() {
  App& a = app();
  if (!a.window || windowIs(SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowSize(a.window, &a.windowed.width, &a.windowed.height);
  SDL_GetWindowPosition(a.window, &a.windowed.x, &a.windowed.y);
  a.windowed.placed = true;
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

void setMinimized(bool minimized) {
  app().minimized = minimized;
  audioSetPaused(minimized);
}

void handleWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: setMinimized(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: setMinimized(false); break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: noteWindowedPlacement(); break;
    default: break;
  }
  refreshPixelSize();
}

bool isFullscreenKey(const SDL_KeyboardEvent& k) {
  const SDL_Keycode key = k.keysym.sym;
  const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  return key == SDLK_F11 || (enter && (k.keysym.mod & KMOD_ALT) != 0);
}

void handleKey(const SDL_KeyboardEvent& k) {
  if (!isFullscreenKey(k)) {
    dispatchKey(k.keysym.sym);  // the numeric field being edited
  } else if (!k.repeat) {
    appSetFullscreen(!appFullscreen());
  }
}

// Returns whether the event could have changed what is shown.
bool handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: app().quit = true; return false;
    case SDL_WINDOWEVENT: handleWindowEvent(e.window); return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handleMouseButton(e.button); return true;
    case SDL_MOUSEMOTION: handleMouseMotion(e.motion); return app().mouseDown;
    case SDL_MOUSEWHEEL: handleWheel(e.wheel); return true;
    case SDL_KEYDOWN: handleKey(e.key); return true;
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

// Blocks for up to waitMs (infinite: until an event) and handles the event that ends the wait.
// Returns whether it could have changed what is shown.
bool waitForEvent(double waitMs) {
  SDL_Event e;
  if (!app().driverBlocks) {
    if (SDL_PollEvent(&e)) return handleEvent(e);
    SDL_Delay(static_cast<Uint32>(std::clamp(waitMs, 0.0, kPollWithoutBlockingMs)));
    return false;
  }
  const int timeout = std::isinf(waitMs) ? -1 : std::max(0, static_cast<int>(std::ceil(waitMs)));
  return SDL_WaitEventTimeout(&e, timeout) != 0 && handleEvent(e);
}

// Blocks until an event arrives or the next timer is due (or the run's end); handles the event.
bool sleepUntilSomething(double untilMs) {
  const double timer = clockNextTimerIn();
  double wait = untilMs - nowMs();
  if (timer >= 0 && !app().headless) wait = std::min(wait, timer);
  return waitForEvent(wait);
}

// Nobody can see a minimised window: nothing is drawn, no frame steps or timers run, the sound is
// held, and the loop wakes only for events (a restore, a quit) until it comes back.
void waitWhileMinimized(double untilMs) {
  while (app().minimized && !app().quit && nowMs() < untilMs) {
    waitForEvent(untilMs - nowMs());
    pumpAudioEvents();
  }
}

void runLoop(double durationMs) {
  const double endMs = durationMs < 0 ? INFINITY : nowMs() + durationMs;
  double lastMs = nowMs();
  double lastFrameMs = 0;
  std::uint64_t seenActivity = clockActivity();
  bool dirty = true;
  while (!app().quit && nowMs() < endMs) {
    if (app().minimized) {
      waitWhileMinimized(endMs);
      lastMs = nowMs();  // the game's clock stood still meanwhile
      dirty = true;
      continue;
    }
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
    if (!dirty || app().minimized) continue;  // an event may just have minimised the window
    appRenderFrame();
    lastFrameMs = now;
    dirty = false;
  }
}

// The placement the window file keeps, or the defaults when there is none or it is damaged (a
// damaged window file costs the player nothing but the window's size).
WindowPlacement readWindowPlacement(const AppOptions& options) {
  const WindowPlacement defaults{.width = options.windowWidth, .height = options.windowHeight};
  if (options.windowFile.empty()) return defaults;
  const std::optional<std::string> text = readDataFile(options.windowFile);
  if (!text) return defaults;
  if (std::optional<WindowPlacement> placement = parseWindowPlacement(*text)) return *placement;
  consoleError("The window file (" + options.windowFile +
               ") is damaged; the window opens at its default size, in appInit, platform/app");
  return defaults;
}

// A window placed on a screen that is no longer attached would open out of sight.
bool onSomeDisplay(const WindowPlacement& placement) {
  constexpr int kVisibleEnough = 64;
  const SDL_Rect window{placement.x, placement.y, placement.width, placement.height};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, overlap;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) &&
        overlap.w >= kVisibleEnough && overlap.h >= kVisibleEnough)
      return true;
  }
  return false;
}

SDL_Window* openWindow(const AppOptions& options, const WindowPlacement& placement) {
  const bool placed = placement.placed && onSomeDisplay(placement);
  const int x = placed ? placement.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = placed ? placement.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  return SDL_CreateWindow(options.title.c_str(), x, y, placement.width, placement.height, flags);
}

void setWindowIcon(const std::string& file) {
  if (file.empty()) return;
  SDL_Surface* icon = IMG_Load((assetDirectory() + file).c_str());
  if (!icon) {
    consoleError("Cannot read the window icon (" + file + ") in appInit, platform/app");
    return;
  }
  SDL_SetWindowIcon(app().window, icon);
  SDL_FreeSurface(icon);
}

void saveWindowPlacement() {
  App& a = app();
  if (a.windowFile.empty() || !a.window) return;
  noteWindowedPlacement();
  WindowPlacement placement = a.windowed;
  placement.fullscreen = windowIs(SDL_WINDOW_FULLSCREEN);
  writeDataFile(a.windowFile, windowPlacementText(placement));
}

std::string sdlError() {
  const std::string error = SDL_GetError();
  return error.empty() ? "no video device" : error;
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
  SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());  // the name sound servers show
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    consoleError("No display to open the window on (" + sdlError() + "): " + options.title +
                 " needs a graphical desktop, in appInit, platform/app");
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  if (!TTF_WasInit()) TTF_Init();
  const WindowPlacement placement = readWindowPlacement(options);
  a.window = openWindow(options, placement);
  if (!a.window) {
    consoleError("Cannot open the window (" + sdlError() + ") in appInit, platform/app");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  a.windowFile = options.windowFile;
  a.windowed = placement;
  noteWindowedPlacement();
  SDL_SetWindowMinimumSize(a.window, 320, 181);
  setWindowIcon(options.iconFile);
  if (placement.fullscreen) appSetFullscreen(true);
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
  saveWindowPlacement();
  audioShutdown();
  backend::closeRenderer();
  if (a.window) {
    SDL_DestroyWindow(a.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  a.window = nullptr;
  a.windowFile.clear();
  a.minimized = false;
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
  ++app().framesDrawn;
}

int appFramesDrawn() { return app().framesDrawn; }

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

void appSetFullscreen(bool fullscreen) {
  App& a = app();
  if (!a.window || fullscreen == appFullscreen()) return;
  if (fullscreen) noteWindowedPlacement();
  SDL_SetWindowFullscreen(a.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullscreen) {  // not every video driver gives the window its old size and place back
    SDL_SetWindowSize(a.window, a.windowed.width, a.windowed.height);
    if (a.windowed.placed) SDL_SetWindowPosition(a.window, a.windowed.x, a.windowed.y);
  }
  SDL_PumpEvents();
  refreshPixelSize();
}

bool appFullscreen() { return windowIs(SDL_WINDOW_FULLSCREEN); }

bool appMinimized() { return app().minimized; }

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
