// The desktop window: its size, place and full-screen state kept between runs in the window
// file, the full-screen keys, and a minimised window that draws nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/storage.h"
#include "platform/timer.h"
#include "platform/window_memory.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// Runs the app through whole sessions: a placement is written to the window file, the app opens
// with it, the window is changed by calls or queued SDL events, and the app shuts down. Tests of
// what is remembered parse the file again after the shutdown, and one opens the app a second time
// from it. The file in the test's data directory is thus the state that links one session to the
// next. Parameterised tests repeat the full-screen path for different keys and for window systems
// that grant or refuse the request.
const std::string kWindowFile = "window.json";
// Differs from the default of 1280 x 725 in both directions, so a window of this size shows that
// the file was read.
const WindowPlacement kSmallWindow{.width = 1000, .height = 600, .placed = true, .x = 10, .y = 20};

// Only queues the key; nothing happens until the app processes its events. The modifiers travel in
// the event itself, and the zeroed fields make it a first press, not a repeat.
void pushKey(SDL_Keycode key, Uint16 modifiers) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = modifiers;
  SDL_PushEvent(&e);
}

// Reports a change without making it: SDL's real window is not touched, only the app's reaction is
// tested.
void pushWindowEvent(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(what);
  SDL_PushEvent(&e);
}

// TestApp provides the data directory, and open() then starts the app on the window file. The
// assertions inside the helpers end only the helper when they fail, not the test that called it.
class WindowFileTest : public ::testing::Test {
 protected:
  // Opens the app again as the game does: remembering its window in the test's data directory.
  void open() { ASSERT_TRUE(appInit({.windowFile = kWindowFile, .headless = true})); }
  void writeWindowFile(const WindowPlacement& placement) {
    ASSERT_TRUE(writeDataFile(kWindowFile, windowPlacementText(placement)));
  }
  // Reads and parses the file anew at each call, so the answer is what is on disk at that moment.
  std::optional<WindowPlacement> saved() const { return parseWindowPlacement(readDataFile(kWindowFile).value_or("")); }

  TestApp app;
};

// Only the size is changed, so the position 10, 20 has to come through the session untouched.
TEST_F(WindowFileTest, TheWindowOpensAsTheFileSaysAndIsWrittenBackAsLeft) {
  writeWindowFile(kSmallWindow);
  open();
  EXPECT_EQ(appPixelWidth(), 1000);
  EXPECT_EQ(appPixelHeight(), 600);
  appSetWindowSize(900, 500);
  appShutdown();
  EXPECT_EQ(saved(), (WindowPlacement{.width = 900, .height = 500, .placed = true, .x = 10, .y = 20}));
}

TEST_F(WindowFileTest, WithoutAFileTheWindowOpensAtItsDefaultSizeAndTheFileIsWritten) {
  open();
  EXPECT_EQ(appPixelWidth(), 1280);
  EXPECT_EQ(appPixelHeight(), 725);
  appShutdown();
  ASSERT_TRUE(saved());
  EXPECT_EQ(saved()->width, 1280);
  EXPECT_FALSE(saved()->fullscreen);
}

TEST_F(WindowFileTest, ADamagedFileIsIgnoredAndNothingElseIsLost) {
  ASSERT_TRUE(writeDataFile("settings.json", "{\"musicVolume\": 0.25}"));
  // Cut off in the middle of a key, as a write that was interrupted might leave it.
  ASSERT_TRUE(writeDataFile(kWindowFile, "{\"width\": 1000, \"hei"));
  {
    // The capture lives only in this block, so the one line counted below comes from opening the
    // app and not from the shutdown.
    ConsoleCapture console;
    open();
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("(window.json) is damaged"), std::string::npos) << console.lines()[0];
  }
  EXPECT_EQ(appPixelWidth(), 1280);
  EXPECT_EQ(appPixelHeight(), 725);
  appShutdown();
  EXPECT_TRUE(saved()) << "the next run finds a sound file again";
  // Compared as text, so even a rewrite with the same settings but other spacing would be noticed.
  EXPECT_EQ(readDataFile("settings.json"), "{\"musicVolume\": 0.25}");
}

TEST_F(WindowFileTest, APlaceOnNoScreenOpensTheWindowCentredInstead) {
  WindowPlacement farAway = kSmallWindow;
  farAway.x = 20000;
  farAway.y = 20000;
  writeWindowFile(farAway);
  open();
  appShutdown();
  ASSERT_TRUE(saved());
  // The centre depends on the size of the display, so only a bound far below 20000 is checked.
  EXPECT_LT(saved()->x, 1000);
  EXPECT_LT(saved()->y, 1000);
}

// Needs two sessions: the first must save the windowed size and not the screen's, or the second
// would have nothing to return to when full screen is switched off.
TEST_F(WindowFileTest, FullScreenIsRememberedAndLeavesToTheWindowedSize) {
  writeWindowFile(kSmallWindow);
  open();
  appSetFullscreen(true);
  ASSERT_TRUE(appFullscreen());
  appShutdown();
  ASSERT_TRUE(saved());
  EXPECT_TRUE(saved()->fullscreen);
  EXPECT_EQ(saved()->width, 1000) << "the size to come back to, not the screen's";
  open();
  EXPECT_TRUE(appFullscreen());
  appSetFullscreen(false);
  EXPECT_EQ(appPixelWidth(), 1000);
  EXPECT_EQ(appPixelHeight(), 600);
}

// The window system's answer to a full-screen request: it gives the window the size SDL then
// records (a window manager granting it), or leaves the window as it was (no window manager).
struct FullScreenGrant {
  const char* name;
  bool granted;
};

class FullScreenGrantTest : public WindowFileTest, public ::testing::WithParamInterface<FullScreenGrant> {
 protected:
  // Replaces the way the app learns its window's size. The probe starts from the small window and
  // takes over SDL's recorded size only when the request is granted, so a refusal looks like a
  // window that never grew. The flag is captured by value because the probe runs after this
  // function has returned.
  void fakeTheWindowSystem(bool granted) {
    setWindowSizeProbeForTest([granted](SDL_Window* window) {
      WindowSize size{kSmallWindow.width, kSmallWindow.height};
      if (granted) SDL_GetWindowSize(window, &size.width, &size.height);
      return std::optional<WindowSize>(size);
    });
  }
};

TEST_P(FullScreenGrantTest, DrawsForTheSizeTheWindowHas) {
  const bool granted = GetParam().granted;
  writeWindowFile(kSmallWindow);
  open();
  fakeTheWindowSystem(granted);
  pushKey(SDLK_F11, KMOD_NONE);
  appProcessPendingEvents();
  EXPECT_EQ(appFullscreen(), granted);
  SDL_DisplayMode screen{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &screen), 0);
  // If both widths were equal, a granted and a refused request would give the same numbers and the
  // checks below would prove nothing.
  ASSERT_NE(screen.w, kSmallWindow.width) << "the screen must differ from the window to show the fault";
  const int width = granted ? screen.w : kSmallWindow.width;
  const int height = granted ? screen.h : kSmallWindow.height;
  EXPECT_EQ(appPixelWidth(), width);
  EXPECT_EQ(appPixelHeight(), height);
  // For a refusal this is min(1000 / 1280, 600 / 725) = 0.78125, so the bars lie above and below.
  EXPECT_FLOAT_EQ(appPixelsPerUnit(), std::min(static_cast<float>(width) / 1280, static_cast<float>(height) / 725));
  // The bars are equal on opposite sides, so the middle of the window is the middle of the virtual
  // screen at any size.
  const Vec2 centre = appWindowToVirtual(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
  EXPECT_FLOAT_EQ(centre.x, 640) << "touches map into the picture as drawn";
  EXPECT_FLOAT_EQ(centre.y, 362.5f);
  appShutdown();
  ASSERT_TRUE(saved());
  EXPECT_EQ(saved()->fullscreen, granted) << "the next start asks only for what was had";
  EXPECT_EQ(saved()->width, kSmallWindow.width);
}

INSTANTIATE_TEST_SUITE_P(WindowSystems, FullScreenGrantTest,
                         ::testing::Values(FullScreenGrant{"WindowManagerGrantsIt", true},
                                           FullScreenGrant{"NoWindowManager", false}),
                         [](const auto& info) { return info.param.name; });

struct FullScreenKey {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  bool toggles;
};

class FullScreenKeyTest : public WindowFileTest, public ::testing::WithParamInterface<FullScreenKey> {};

// Keys that do not toggle go through the same two presses and must leave the window as it was both
// times. The width at the end shows that the windowed size is back.
TEST_P(FullScreenKeyTest, TogglesFullScreenOnAndOff) {
  const FullScreenKey& c = GetParam();
  writeWindowFile(kSmallWindow);
  open();
  pushKey(c.key, c.modifiers);
  appProcessPendingEvents();
  EXPECT_EQ(appFullscreen(), c.toggles);
  pushKey(c.key, c.modifiers);
  appProcessPendingEvents();
  EXPECT_FALSE(appFullscreen());
  EXPECT_EQ(appPixelWidth(), 1000);
}

// Either Alt key works with either Enter key. The last two cases show that Enter needs a modifier
// and that Ctrl is not accepted in place of Alt.
INSTANTIATE_TEST_SUITE_P(Keys, FullScreenKeyTest,
                         ::testing::Values(FullScreenKey{"F11", SDLK_F11, KMOD_NONE, true},
                                           FullScreenKey{"AltEnter", SDLK_RETURN, KMOD_LALT, true},
                                           FullScreenKey{"RightAltKeypadEnter", SDLK_KP_ENTER, KMOD_RALT, true},
                                           FullScreenKey{"EnterAlone", SDLK_RETURN, KMOD_NONE, false},
                                           FullScreenKey{"CtrlEnter", SDLK_RETURN, KMOD_LCTRL, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WindowFileTest, AMinimisedWindowDrawsNothingUntilItIsRestored) {
  open();
  appRenderFrame();
  // Taken after a frame has been drawn, so the count is known to be that of a running window.
  const int before = appFramesDrawn();
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushKey(SDLK_a, KMOD_NONE);  // events still arrive, and draw nothing
  // A change of size would normally call for a new picture, which makes it a good test that
  // minimising holds drawing back.
  pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  appRunFor(100);
  ASSERT_TRUE(appMinimized());
  EXPECT_TRUE(audioPaused());
  EXPECT_EQ(appFramesDrawn(), before);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  appRunFor(50);
  EXPECT_FALSE(appMinimized());
  EXPECT_FALSE(audioPaused());
  // How many frames fit into the run is not fixed, so only an increase is required.
  EXPECT_GT(appFramesDrawn(), before);
}

}  // namespace
}  // namespace quorvane::platform
