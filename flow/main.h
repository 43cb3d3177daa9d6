#pragma once
// Program start: the command line, the assets and the save folder checked, every module's
// defaults, the title sounds, the title menu, then the main loop.
#include <string>
#include <vector>

namespace quorvane {

// Runs the game as the command line (program name first) asks: --help and --version print and
// return; otherwise it opens the window, starts the modules, shows the title menu and runs until
// the window closes. Returns the process's exit status; every start-up failure is one "ERROR: "
// line.
int runGame(const std::vector<std::string>& args);

// What every module does at program start before anything is shown: the program-wide records
// take their defaults and the screens register their scene handlers with the queue. Tests call
// it to begin from the state of a freshly started program.
void startModules();

}  // namespace quorvane
