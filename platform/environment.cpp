// Environment facts: whether the game runs on a desktop without a touch screen.
#include "platform/environment.h"

#include "platform/app_internal.h"

#include <SDL.h>

#include <optional>

namespace quorvane::platform {

namespace {
std::optional<bool>& forcedDesktop() {
  static std::optional<bool> forced;
  return forced;
}
}  // namespace

bool isDesktopWithoutTouch() {
  if (forcedDesktop()) return *forcedDesktop();
  return SDL_GetNumTouchDevices() == 0;
}

void setDesktopWithoutTouchForTest(bool value) { forcedDesktop() = value; }

void resetEnvironmentForTest() { forcedDesktop().reset(); }

}  // namespace quorvane::platform
