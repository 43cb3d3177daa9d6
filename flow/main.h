#pragma once
// Program start: every module's defaults, the title sounds, the title menu, then the main loop.
namespace quorvane {

int runGame();

}  // namespace quorvane
