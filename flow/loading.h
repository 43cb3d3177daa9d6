#pragma once
// The loading sequence that turns "new game" or "continue" on the title menu into a running game.
#include <string>
#include <string_view>

#include "platform/display.h"

namespace quorvane {

// True when the title menu chose "continue", false for "new game". Read by event_BeginGame.
extern bool doLoadData;
// One hidden image whose frames hold the preloaded pictures, so later screens open without
// loading delays. Created by the first loadAssets, never shown and never removed.
extern platform::ImagePtr cachedImages;

// Shows the loading picture in front of everything and starts the loading work 100 ms later, so
// the picture is drawn before the work begins. Assets still downloading (the browser fetches the
// game's pictures and music after the title menu) are waited for first, with a bar under the
// picture's "LOADING" showing the download.
void loadingScreen();
// Loads the in-game sounds and the pictures, removes the loading picture, starts the soundtrack
// and begins the game.
void loadAssets();
// Builds a fresh game (laying the saved one over it when continuing) and starts the scene queue
// with the current system's background, the introduction of a new game and the system main screen.
void event_BeginGame();

}  // namespace quorvane
