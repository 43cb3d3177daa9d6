#pragma once
// The screenshot walker's registry. Each screen adds a file here that registers its shots:
//
//   static const ShotRegistration kMarket{{"market", [] { setBuySell(); }}};
//
// The walker builds every shot on a clean headless toolkit, lets the clock run a little, and
// writes NAME.png into its output folder.
#include <functional>
#include <string>
#include <vector>

namespace quorvane::tools {

struct Shot {
  std::string name;             // the file name, without ".png"
  std::function<void()> build;  // puts the screen on the stage
  int width = 1280;             // window size in pixels
  int height = 725;
  double settleMs = 500;  // clock time run after building (animations, timers)
};

void registerShot(Shot shot);
const std::vector<Shot>& registeredShots();

struct ShotRegistration {
  explicit ShotRegistration(Shot shot) { registerShot(std::move(shot)); }
};

}  // namespace quorvane::tools
