#pragma once
// Assets that may arrive after the start. The browser build downloads what the title menu needs
// with the program and the rest (the music, the game's pictures and sounds) once the title menu
// shows; the desktop has every file from the start, so there everything has always arrived.
#include <functional>

namespace quorvane::platform {

// Whether every asset file is there.
bool deferredAssetsArrived();
// How much of the late assets has been downloaded, 0 to 1.
double deferredAssetsShare();
// Calls `then` once every asset is there: at once when it is, otherwise from the clock (a timer)
// just after the last file has arrived, in the order the calls were made.
void whenDeferredAssetsArrive(std::function<void()> then);

// The side that brings them (the browser page, or a test standing in for it):
// from now on the late assets are missing, at share 0...
void expectDeferredAssets();
// ...this much has been downloaded...
void noteDeferredAssetsProgress(double share);
// ...and every file is in place: the waiting calls run at the clock's next step.
void noteDeferredAssetsArrived();
// Back to the start: everything there, nothing waiting (the toolkit's reset between tests).
void resetDeferredAssets();

}  // namespace quorvane::platform
