// The window, its events and the main loop.
//
// The loop sleeps until the next event or timer while nothing animates, and otherwise paces itself
// to 60 frames a second with one precise sleep a frame. It draws only when something could have
// changed: after an event, a timer or a frame step. Animations step once per frame drawn, so time
// spent idle or stalled never reaches them; timers keep to the wall clock. A minimised window only
// waits for events. The window's size, place and full-screen state are kept in a window file
// between runs.
#include "platform/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/app_internal.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/deferred_assets.h"
#include "platform/image_preload.h"
#include "platform/display_internal.h"
#include "platform/environment.h"
#include "platform/random.h"
#include "platform/sdl_backend.h"
#include "platform/shortcuts.h"
#include "platform/storage.h"
#include "platform/timer.h"
#include "platform/timer_internal.h"
#include "platform/touch.h"
#include "platform/touch_internal.h"
#include "platform/window_memory.h"
#include "platform/window_system.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/track_files_web.h"
#include "platform/web/web_probe.h"
#endif

namespace quorvane::platform {

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kMouseTouch = 0;
// A frame sleep may end a hair early by the performance counter (another clock than the sleep's).
constexpr double kFrameToleranceMs = 0.25;

struct App {
  SDL_Window* window = nullptr;
  bool headless = false;
  bool quit = false;
  int pixelWidth = static_cast<int>(kScreenWidth);
  int pixelHeight = static_cast<int>(kScreenHeight);
  int pointWidth = static_cast<int>(kScreenWidth);  // the window's size in points (mouse positions)
  int pointHeight = static_cast<int>(kScreenHeight);
  bool mouseDown = false;
  bool pointerKnown = false;  // SDL's pointer position is current: a motion since the window opened or moved
  bool driverBlocks = true;   // the video driver can sleep until an event arrives
  bool minimized = false;
  bool heldByPage = false;  // the browser's page holds the game (a phone held upright, the page hidden)
  std::function<void()> onPageHiding;
  int framesDrawn = 0;
  std::string windowFile;               // "" when the window is not remembered
  WindowPlacement windowed;             // the size and place to come back to from full screen or next run
  WindowFrame frame;                    // the window manager's frame around it, when windowed placement was noted
  std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to our touch ids 1, 2, ...
};

App& app() {
  static App a;
  return a;
}

WindowSizeProbe& windowSizeProbe() {
  static WindowSizeProbe probe = windowSystemSize;
  return probe;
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
  int top = 0, left = 0;
  a.frame =
      SDL_GetWindowBordersSize(a.window, &top, &left, nullptr, nullptr) == 0 ? WindowFrame{left, top} : WindowFrame{};
}

// The window's size in pixels and in points, read together so the mouse mapping never mixes a
// new size with an old one.
void refreshPixelSize() {
  App& a = app();
  if (!backend::renderer()) return;
  SDL_GetRendererOutputSize(backend::renderer(), &a.pixelWidth, &a.pixelHeight);
  SDL_GetWindowSize(a.window, &a.pointWidth, &a.pointHeight);
}

// Mouse positions come in window points; with a high-density screen a point is several pixels.
Vec2 mouseToVirtual(int x, int y) {
  const float sx = static_cast<float>(app().pixelWidth) / static_cast<float>(std::max(1, app().pointWidth));
  const float sy = static_cast<float>(app().pixelHeight) / static_cast<float>(std::max(1, app().pointHeight));
  return appWindowToVirtual(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

// Video drivers that can tell where the pointer is on the desktop.
constexpr const char* kDriversWithDesktopPointer[] = {"x11", "windows", "cocoa"};

// SDL gives a button press the last position it learnt from a motion or crossing event, not the
// press's own. A pointer resting while the window opens, or while the window is placed or moved
// under it, sends none, so SDL's is stale: until the pointer moves again a press is placed where
// the windowing system says the pointer is.
SDL_Point pressPosition(const SDL_MouseButtonEvent& b) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool desktopPointer =
      driver && std::any_of(std::begin(kDriversWithDesktopPointer), std::end(kDriversWithDesktopPointer),
                            [driver](const char* d) { return SDL_strcmp(d, driver) == 0; });
  if (app().pointerKnown || !desktopPointer) return {b.x, b.y};
  int x = 0, y = 0, left = 0, top = 0;
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(app().window, &left, &top);
  return {x - left, y - top};
}

Vec2 fingerToVirtual(const SDL_TouchFingerEvent& f) {
  return appWindowToVirtual(f.x * static_cast<float>(app().pixelWidth), f.y * static_cast<float>(app().pixelHeight));
}

int touchIdOf(SDL_FingerID finger) {
  auto& fingers = app().fingers;
  auto found = fingers.find(finger);
  if (found != fingers.end()) return found->second;
  int id = 1;
  for (bool taken = true; taken;) {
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
  const SDL_Point at = pressPosition(b);
  dispatchTouch(kMouseTouch, down ? TouchPhase::Began : TouchPhase::Ended, mouseToVirtual(at.x, at.y));
}

void handleMouseMotion(const SDL_MouseMotionEvent& m) {
  if (m.which == SDL_TOUCH_MOUSEID) return;
  app().pointerKnown = true;
  if (!app().mouseDown) return;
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
  audioSetPaused(minimized || app().heldByPage);
}

// A minimised or hidden window stops drawing and holds its sound; any of these brings it back.
void noteMinimizing(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: setMinimized(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: setMinimized(false); break;
    default: break;
  }
}

// Window sizes come from the window itself at each change, so the letter-box is right from the
// first event; a window that moved or changed has the pointer somewhere SDL was not told of.
void handleWindowEvent(const SDL_WindowEvent& w) {
  refreshPixelSize();
  noteMinimizing(w);
  if (w.event == SDL_WINDOWEVENT_MOVED || w.event == SDL_WINDOWEVENT_SIZE_CHANGED) noteWindowedPlacement();
  if (w.event == SDL_WINDOWEVENT_MOVED || w.event == SDL_WINDOWEVENT_SHOWN || w.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    app().pointerKnown = false;
  }
}

bool isFullscreenKey(const SDL_KeyboardEvent& k) {
  const SDL_Keycode key = k.keysym.sym;
  const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  return key == SDLK_F11 || (enter && (k.keysym.mod & KMOD_ALT) != 0);
}

// Escape and the system's back key go back; Enter confirms; Space moves on.
std::optional<Shortcut> shortcutOf(SDL_Keycode key) {
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return Shortcut::back;
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return Shortcut::confirm;
  if (key == SDLK_SPACE) return Shortcut::next;
  return std::nullopt;
}

// The full-screen keys first, then the numeric field being edited, then the shortcuts of what is
// shown. A held key repeats only into the field.
void handleKey(const SDL_KeyboardEvent& k) {
  if (isFullscreenKey(k)) {
    if (!k.repeat) appSetFullscreen(!appFullscreen());
    return;
  }
  if (dispatchKey(k.keysym.sym) || k.repeat) return;
  if (const std::optional<Shortcut> shortcut = shortcutOf(k.keysym.sym)) pressShortcut(*shortcut);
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

// Events pushed from other threads (the audio thread's track ends) wake a wait on drivers that
// cannot block on their own event source; an SDL event watch sees every push.
struct PushedEvents {
  std::mutex mutex;
  std::condition_variable arrived;
  bool pending = false;
};

PushedEvents& pushedEvents() {
  static PushedEvents pushed;
  return pushed;
}

int SDLCALL notePushedEvent(void*, SDL_Event* event) {
  if (event->type == SDL_POLLSENTINEL) return 0;  // SDL's own marker, pushed by every poll
  {
    std::lock_guard<std::mutex> lock(pushedEvents().mutex);
    pushedEvents().pending = true;
  }
  pushedEvents().arrived.notify_all();
  return 0;
}

// SDL turns SIGTERM and SIGINT into a quit event only when the queue is pumped. With no event
// source to block on, a wait ends this often so the loop pumps, and a headless game still quits
// when asked to.
constexpr double kSignalCheckMs = 500;

// The mutex is never held around SDL calls: a push from this thread would wait on it. Pushes seen
// before this wait are in the queue, which is looked at after the flag is cleared.
void waitForPushedEvent(double ms) {
  PushedEvents& pushed = pushedEvents();
  {
    std::lock_guard<std::mutex> lock(pushed.mutex);
    pushed.pending = false;
  }
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  std::unique_lock<std::mutex> lock(pushed.mutex);
  const auto arrived = [&pushed] { return pushed.pending; };
  pushed.arrived.wait_for(lock, std::chrono::duration<double, std::milli>(std::min(ms, kSignalCheckMs)), arrived);
}

class SystemLoopHost final : public LoopHost {
 public:
  double nowMs() override {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
  }

  void waitForEvent(double untilMs) override {
    const double wait = untilMs - nowMs();
    if (wait <= 0) return;
    if (!app().driverBlocks) {
      waitForPushedEvent(wait);
    } else {
      const int timeout = std::isinf(wait) ? -1 : static_cast<int>(std::ceil(wait));
      SDL_WaitEventTimeout(nullptr, timeout);  // leaves the event in the queue for pollEvent
    }
    ++wakeUps;
  }

  void sleepUntil(double untilMs) override {
    const double wait = untilMs - nowMs();
    if (wait <= 0) return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
    ++wakeUps;
  }

  bool pollEvent(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }

  std::uint64_t wakeUps = 0;
};

SystemLoopHost& systemHost() {
  static SystemLoopHost host;
  return host;
}

// One run of the main loop. The clock follows the host's time (unless frozen for headless tests);
// nextFrameMs is when the next frame is due while something animates.
struct LoopRun {
  LoopHost& host;
  bool moveClock;
  double clockAtMs;  // the host time the clock was last brought to
  double frameToleranceMs = kFrameToleranceMs;
  double nextFrameMs = 0;
  std::uint64_t seenActivity = 0;
  bool dirty = true;
};

LoopRun startRun(LoopHost& host, bool moveClock) {
  LoopRun run{host, moveClock, host.nowMs()};
  run.nextFrameMs = run.clockAtMs + kFrameMs;
  run.seenActivity = clockActivity();
  return run;
}

// Brings the clock to the host's time; the timers due by then fire, each at its own time.
void catchUpClock(LoopRun& run) {
  const double now = run.host.nowMs();
  if (run.moveClock) advanceClockTimers(now - run.clockAtMs);
  run.clockAtMs = now;
}

// Each event is handled at its own time, so an animation a touch starts begins at the touch.
void handleEvents(LoopRun& run) {
  SDL_Event e;
  while (run.host.pollEvent(e)) {
    catchUpClock(run);
    run.dirty = handleEvent(e) || run.dirty;
  }
}

// Nothing animates and nothing changed: sleeps until an event, the next timer or the run's end.
void waitIdle(LoopRun& run, double endMs) {
  double until = endMs;
  const double timer = clockNextTimerIn();
  if (run.moveClock && timer >= 0) until = std::min(until, run.clockAtMs + timer);
  run.host.waitForEvent(until);
}

// One step of every animation per frame drawn. Frames keep a steady beat of 1/60 s; a frame that
// comes late starts the beat afresh rather than hurrying through the frames it missed.
void stepFrame(LoopRun& run) {
  if (run.moveClock) runClockFrame();
  run.nextFrameMs += kFrameMs;
  if (run.nextFrameMs <= run.clockAtMs) run.nextFrameMs = run.clockAtMs + kFrameMs;
}

// Nobody can see a minimised window: nothing is drawn, no frame steps or timers run, the sound is
// held, and the loop wakes only for events (a restore, a quit) until it comes back. The game's
// clock then goes on from where it stood.
void waitWhileMinimized(LoopRun& run, double endMs) {
  while (app().minimized && !app().quit && run.host.nowMs() < endMs) {
    run.host.waitForEvent(endMs);
    SDL_Event e;
    while (run.host.pollEvent(e)) handleEvent(e);
    pumpAudioEvents();
  }
  run.clockAtMs = run.host.nowMs();
  run.nextFrameMs = run.clockAtMs + kFrameMs;
  run.dirty = true;
}

// What the loop does once it is awake: events, track ends, timers, a frame step when one is due,
// and a drawing when anything could have changed. Returns whether it drew.
bool runPass(LoopRun& run, bool animating) {
  handleEvents(run);
  pumpAudioEvents();  // track ends, forwarded from the audio thread, run here on the main thread
  catchUpClock(run);
  if (!animating) {
    run.nextFrameMs = run.clockAtMs + kFrameMs;  // an animation's first step comes a frame after its start
  } else if (run.clockAtMs >= run.nextFrameMs - run.frameToleranceMs) {
    stepFrame(run);
  }
  if (clockActivity() != run.seenActivity) run.dirty = true;
  run.seenActivity = clockActivity();
  if (!run.dirty || app().minimized) return false;  // an event may just have minimised the window
  appRenderFrame();
  run.dirty = false;
  return true;
}

void runLoop(LoopHost& host, double durationMs, bool moveClock) {
  LoopRun run = startRun(host, moveClock);
  const double endMs = durationMs < 0 ? INFINITY : run.clockAtMs + durationMs;
  while (!app().quit && host.nowMs() < endMs) {
    if (app().minimized) {
      waitWhileMinimized(run, endMs);
      continue;
    }
    const bool animating = clockWantsFrames();
    if (animating) {
      host.sleepUntil(std::min(run.nextFrameMs, endMs));
    } else if (!run.dirty) {
      waitIdle(run, endMs);
    }
    runPass(run, animating);
  }
}

#ifdef __EMSCRIPTEN__
// In the browser the page owns the loop: it calls back once per display refresh and the program
// returns to it every time, so there is no waiting here. Displays refreshing faster than 60 times
// a second call back more often than a frame is due; half a frame of tolerance keeps the steps to
// one per due frame despite the callbacks' jitter.
LoopRun& browserRun() {
  static LoopRun run = [] {
    LoopRun started = startRun(systemHost(), true);
    started.frameToleranceMs = kFrameMs / 2;
    return started;
  }();
  return run;
}

bool browserHeld() { return app().minimized || app().heldByPage; }

// The clock goes on from now: the time the game was held never reaches it.
void resumeClockNow(LoopRun& run) {
  run.clockAtMs = run.host.nowMs();
  run.nextFrameMs = run.clockAtMs + kFrameMs;
  run.dirty = true;
}

// While held, as while minimised on the desktop: events only (a resize, the window shown again),
// nothing drawn, no timers or frame steps.
void heldBrowserPass(LoopRun& run) {
  SDL_Event e;
  while (run.host.pollEvent(e)) handleEvent(e);
  pumpAudioEvents();
  resumeClockNow(run);
}

void browserPass(void*) {
  LoopRun& run = browserRun();
  if (browserHeld()) {
    heldBrowserPass(run);
    return;
  }
  const double started = run.host.nowMs();
  if (runPass(run, clockWantsFrames())) noteBrowserFrame(started, run.host.nowMs());
}

void runBrowserLoop() {
  browserRun();
  emscripten_set_main_loop_arg(browserPass, nullptr, 0, 1);  // never returns
}
#endif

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

SDL_Window* openWindow(const AppOptions& options, const WindowPlacement& placement, Uint32 rendererFlags) {
  const bool placed = placement.placed && onSomeDisplay(placement);
  const int x = placed ? placement.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = placed ? placement.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | rendererFlags;
  return SDL_CreateWindow(options.title.c_str(), x, y, placement.width, placement.height, flags);
}

// A page in a browser has no window icon (the page's own icons are the browser's business), and
// the icon files are left out of its download.
void setWindowIcon(const std::string& file) {
#ifdef __EMSCRIPTEN__
  (void)file;
#else
  if (file.empty()) return;
  SDL_Surface* icon = IMG_Load((assetDirectory() + file).c_str());
  if (!icon) {
    consoleError("Cannot read the window icon (" + file + ") in appInit, platform/app");
    return;
  }
  SDL_SetWindowIcon(app().window, icon);
  SDL_FreeSurface(icon);
#endif
}

void saveWindowPlacement() {
  App& a = app();
  if (a.windowFile.empty() || !a.window) return;
  noteWindowedPlacement();
  WindowPlacement placement = placementToKeep(a.windowed, a.frame);
  placement.fullscreen = windowIs(SDL_WINDOW_FULLSCREEN);
  writeDataFile(a.windowFile, windowPlacementText(placement));
}

// Decoded pictures, text rasters and textures (the software renderer's, a software GL's) are
// blocks of up to megabytes that come and go as screens change. glibc raises its mmap threshold to
// the size of the first such block freed and serves the later ones from the heap, where the holes
// they leave stay resident: 20 to 40 MB over a session. A fixed threshold keeps every block this
// large in a mapping of its own, given back to the system when it is freed.
void keepLargeBlocksMapped() {
#ifdef __GLIBC__
  constexpr int kOwnMappingBytes = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

std::string sdlError() {
  const std::string error = SDL_GetError();
  return error.empty() ? "no video device" : error;
}

}  // namespace

bool appInit(const AppOptions& options) {
  if (app().window) appShutdown();
  keepLargeBlocksMapped();
  App& a = app();
  const bool heldByPage = a.heldByPage;  // the page may hold the game before it opens its window
  a = App{};
  a.heldByPage = heldByPage;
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
  const backend::RendererChoice renderer = backend::chooseRenderer(options.headless);
  const WindowPlacement placement = readWindowPlacement(options);
  a.window = openWindow(options, placement, renderer.windowFlags);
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
  if (!backend::openRenderer(a.window, renderer)) {
    appShutdown();
    return false;
  }
  refreshPixelSize();
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  a.driverBlocks = driver != "offscreen" && driver != "dummy";
  if (!a.driverBlocks) SDL_AddEventWatch(notePushedEvent, nullptr);
  if (placement.fullscreen) appSetFullscreen(true);
  audioInit();                             // without a sound device the game runs silent (one ERROR line)
  if (a.heldByPage) audioSetPaused(true);  // held from before the window opened: silent until let go
#ifdef __EMSCRIPTEN__
  expectDeferredAssets();  // the page downloads the rest of the assets once the first frame shows
  fetchTracksFromPage();   // and each music track when it is to play
#endif
  return true;
}

void appShutdown() {
  App& a = app();
  saveWindowPlacement();
  audioShutdown();
  backend::closeRenderer();
  if (a.window) {
    if (!a.driverBlocks) SDL_DelEventWatch(notePushedEvent, nullptr);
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

void appRun() {
#ifdef __EMSCRIPTEN__
  runBrowserLoop();
#else
  runLoop(systemHost(), -1, true);
#endif
}

void appRunFor(double ms) { runLoop(systemHost(), ms, !app().headless); }

void appRunWith(LoopHost& host, double ms) { runLoop(host, ms, true); }

LoopHost& systemLoopHost() { return systemHost(); }

std::uint64_t systemLoopWakeUps() { return systemHost().wakeUps; }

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

std::string appRendererName() { return backend::rendererName(); }

bool appScreenshot(const std::string& path) {
  SDL_Renderer* r = backend::renderer();
  if (!r) return false;
  backend::drawStage(stage(), app().pixelWidth, app().pixelHeight);
  SDL_Surface* shot =
      SDL_CreateRGBSurfaceWithFormat(0, app().pixelWidth, app().pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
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

float appPointsPerUnit() {
  const float pointsPerPixel = static_cast<float>(app().pointWidth) / static_cast<float>(std::max(1, app().pixelWidth));
  return appPixelsPerUnit() * pointsPerPixel;
}

void appSetWindowSize(int width, int height) {
  if (!app().window) return;
  SDL_SetWindowSize(app().window, width, height);
  SDL_PumpEvents();
  refreshPixelSize();
}

namespace {

// How long a window manager may take to give the window the whole screen. Without one nobody
// answers, and the wait runs out once per request.
constexpr Uint32 kFullScreenGrantMs = 500;

// SDL takes the window to be the screen's size as soon as full screen is asked for; until the
// window system says the same, drawing for that size would show a cropped corner of the picture.
bool fullScreenGranted() {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    SDL_PumpEvents();
    const std::optional<WindowSize> real = windowSizeProbe()(app().window);
    WindowSize recorded;
    SDL_GetWindowSize(app().window, &recorded.width, &recorded.height);
    if (!real || *real == recorded) return true;
    if (SDL_GetTicks() - start >= kFullScreenGrantMs) return false;
    SDL_Delay(5);
  }
}

// Back to the windowed size and place: not every video driver gives them back by itself.
void leaveFullscreen() {
  App& a = app();
  SDL_SetWindowFullscreen(a.window, 0);
  SDL_SetWindowSize(a.window, a.windowed.width, a.windowed.height);
  if (a.windowed.placed) SDL_SetWindowPosition(a.window, a.windowed.x, a.windowed.y);
}

}  // namespace

// Full screen not granted leaves the window as it stands, drawn for the size it has.
void appSetFullscreen(bool fullscreen) {
  App& a = app();
  if (!a.window || fullscreen == appFullscreen()) return;
  if (fullscreen) {
    noteWindowedPlacement();
    SDL_SetWindowFullscreen(a.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!fullScreenGranted()) leaveFullscreen();
  } else {
    leaveFullscreen();
  }
  SDL_PumpEvents();
  refreshPixelSize();
}

void setWindowSizeProbeForTest(WindowSizeProbe probe) {
  windowSizeProbe() = probe ? std::move(probe) : windowSystemSize;
}

bool appFullscreen() { return windowIs(SDL_WINDOW_FULLSCREEN); }

bool appMinimized() { return app().minimized; }

void setPageHidingHandler(std::function<void()> handler) { app().onPageHiding = std::move(handler); }

void appPageHiding() {
  if (app().onPageHiding) app().onPageHiding();
}

void appSetHeldByPage(bool held) {
  App& a = app();
  if (held == a.heldByPage) return;
  a.heldByPage = held;
  audioSetPaused(held || a.minimized);
#ifdef __EMSCRIPTEN__
  if (!held) resumeClockNow(browserRun());
#endif
}

Vec2 appWindowToVirtual(float px, float py) {
  const backend::LetterBox box = backend::letterBoxFor(app().pixelWidth, app().pixelHeight);
  return {(px - box.offsetX) / box.pixelsPerUnit, (py - box.offsetY) / box.pixelsPerUnit};
}

Vec2 appVirtualToWindowPoint(Vec2 p) {
  const backend::LetterBox box = backend::letterBoxFor(app().pixelWidth, app().pixelHeight);
  const float pointsPerPixel = static_cast<float>(app().pointWidth) / static_cast<float>(std::max(1, app().pixelWidth));
  return {(box.offsetX + p.x * box.pixelsPerUnit) * pointsPerPixel,
          (box.offsetY + p.y * box.pixelsPerUnit) * pointsPerPixel};
}

void resetToolkit() {
  resetDisplay();
  resetShortcuts();
  resetClock();
  resetTouch();
  resetEnvironmentForTest();
  resetDeferredAssets();
  resetImagePreload();
  setTrackFetcher({});
  setWindowSizeProbeForTest({});
  randomClearForced();
  app().fingers.clear();
  app().mouseDown = false;
  app().quit = false;
}

}  // namespace quorvane::platform
