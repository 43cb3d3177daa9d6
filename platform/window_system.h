#pragma once
// What the window system itself says of a window, where SDL's own record can be wrong: SDL takes
// a window to have the screen's size the moment full screen is asked for, whether or not a window
// manager grants it (without one, nobody does).
#include <optional>

struct SDL_Window;

namespace quorvane::platform {

struct WindowSize {
  int width = 0;  // in the window system's units (SDL's points)
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The window's size as the window system has it; nothing where it cannot be asked (only an X11
// window can be: elsewhere SDL's record follows the window system's answers).
std::optional<WindowSize> windowSystemSize(SDL_Window* window);

}  // namespace quorvane::platform
