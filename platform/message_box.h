#pragma once
// A message for the player when the game quits before its window opens (a second copy started
// while one runs): the console line alone reaches nobody who started the game from a desktop's
// menu, so it is shown in a message box too. Headless, nothing is shown.
#include <functional>
#include <string>

namespace quorvane::platform {

// What decides whether a message box can be seen: SDL_VIDEODRIVER's value and whether a display
// is named (DISPLAY or WAYLAND_DISPLAY; systems without such variables always have one).
struct MessageBoxSurroundings {
  std::string videoDriver;
  bool display = false;
};
MessageBoxSurroundings currentMessageBoxSurroundings();
// False for the headless video drivers (offscreen, dummy) and without a display.
bool messageBoxCanBeSeen(const MessageBoxSurroundings& surroundings);

// Shows the message in a box over the desktop and waits for the player to close it, when it can
// be seen; otherwise nothing. The caller writes its console line either way.
void showMessageBox(const std::string& title, const std::string& message);

// Tests: where message boxes go instead of the screen (an empty one restores SDL's).
using MessageBoxShower = std::function<void(const std::string& title, const std::string& message)>;
void setMessageBoxShowerForTest(MessageBoxShower shower);

}  // namespace quorvane::platform
