#pragma once
// The window as the player left it: its size and position in a window, and whether it was full
// screen. The app keeps this in a small file of its own in the data directory, apart from the
// saved game, and reads it back at the next start.
#include <optional>
#include <string>

namespace quorvane::platform {

struct WindowPlacement {
  int width = 1280;  // the window's size when not full screen, in screen points
  int height = 725;
  bool placed = false;  // false: centred on the screen; true: its top-left corner at x, y
  int x = 0;
  int y = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// The placement a file's text describes; nothing when the text is not such a file, or holds a
// size or position no window can have.
std::optional<WindowPlacement> parseWindowPlacement(const std::string& text);
std::string windowPlacementText(const WindowPlacement& placement);

}  // namespace quorvane::platform
