#pragma once
// The title menu and the credits. Both lie outside the scene queue.
#include <functional>
#include <string>

namespace quorvane {

// The title picture with "continue" (only when a saved game exists), "new game", "settings" and
// "credits", and the title music from its beginning.
void loadMainMenu();
void unloadMainMenu();
// The title menu with a message popup over it telling the player that the saved game could not
// be read because the named file is damaged, and that a new game can be started.
void loadMainMenuWithDamagedSave(const std::string& damagedFile);

// The credits, scrolling up from below the screen in an endless loop, with "return".
void loadAbout();
void unloadAbout();

// Where the title menu leads beyond itself: the start of a game, new or continued (after the
// menu has closed and the title music stopped), and the settings popup. Start-up registers them, so the menu need
// not know the modules above it.
struct TitleMenuHooks {
  std::function<void(bool continuing)> startGame;
  std::function<void()> openSettings;
};
void setTitleMenuHooks(TitleMenuHooks hooks);

}  // namespace quorvane
