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
  bool placed = false;  // false: centred on the screen; true: its top-left corner at x, y (in the
                        // file: the outer corner of the window manager's frame, where a new
                        // window is placed; in the app: the corner of the window's own area)
  int x = 0;
  int y = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// The window manager's frame around the window's own area: how far the area's top-left corner
// stands from the frame's. Zero without a window manager.
struct WindowFrame {
  int left = 0;
  int top = 0;
};

// A window is opened with its frame's corner at the place asked for, but reports where its own
// area is: the place to keep is that of the frame, or every start would move the window by the
// frame's width and title bar.
WindowPlacement placementToKeep(const WindowPlacement& shown, WindowFrame frame);

// The placement a file's text describes; nothing when the text is not such a file, or holds a
// size or position no window can have.
std::optional<WindowPlacement> parseWindowPlacement(const std::string& text);
std::string windowPlacementText(const WindowPlacement& placement);

}  // namespace quorvane::platform
