#pragma once
// The title menu and the credits. Both lie outside the scene queue.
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

}  // namespace quorvane
