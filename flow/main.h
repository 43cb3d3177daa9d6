#pragma once
// Program start: every module's defaults, the title sounds, the title menu, then the main loop.
namespace quorvane {

// Opens the window, starts the modules, shows the title menu and runs until the window closes.
int runGame();

// What every module does at program start before anything is shown: the program-wide records
// take their defaults and the screens register their scene handlers with the queue. Tests call
// it to begin from the state of a freshly started program.
void startModules();

}  // namespace quorvane
