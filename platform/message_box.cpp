// Message boxes through SDL, which can show one before (and without) any window of the game.
#include "platform/message_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace quorvane::platform {

namespace {

constexpr const char* kHeadlessDrivers[] = {"offscreen", "dummy"};

// Unset and empty variables both come back as "", and a null pointer never reaches the std::string
// constructor.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void showWithSdl(const std::string& title, const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr);
}

// Returned by reference so that setMessageBoxShowerForTest can replace the function in place;
// until then it is showWithSdl.
MessageBoxShower& shower() {
  static MessageBoxShower show = showWithSdl;
  return show;
}

}  // namespace

MessageBoxSurroundings currentMessageBoxSurroundings() {
  MessageBoxSurroundings surroundings;
  surroundings.videoDriver = variable("SDL_VIDEODRIVER");
#if defined(__unix__) && !defined(__APPLE__)
  surroundings.display = !variable("DISPLAY").empty() || !variable("WAYLAND_DISPLAY").empty();
#else
  surroundings.display = true;
#endif
  return surroundings;
}

bool messageBoxCanBeSeen(const MessageBoxSurroundings& surroundings) {
  // The whole name is compared without regard to case: "Dummy" counts as headless, while an empty
  // driver name matches neither entry and leaves the answer to the display.
  const bool headless =
      std::any_of(std::begin(kHeadlessDrivers), std::end(kHeadlessDrivers),
                  [&surroundings](const char* d) { return SDL_strcasecmp(d, surroundings.videoDriver.c_str()) == 0; });
  return surroundings.display && !headless;
}

void showMessageBox(const std::string& title, const std::string& message) {
  // The environment is read again at each call, and a test's shower is also reached only when the
  // box could be seen.
  if (messageBoxCanBeSeen(currentMessageBoxSurroundings())) shower()(title, message);
}

// An empty std::function would throw when called, so it is swapped for showWithSdl.
void setMessageBoxShowerForTest(MessageBoxShower show) { shower() = show ? std::move(show) : showWithSdl; }

}  // namespace quorvane::platform
