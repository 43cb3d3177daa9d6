#pragma once
// The soak: random taps, drags, pinches, wheel steps and digit keys over whatever is shown, with
// the clock moving, for as long as asked. Half the taps land on a shown text (so the screens
// and popups are all reached), the rest anywhere. A game that ends starts again from the title
// menu.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace quorvane::autopilot {

struct SoakOptions {
  std::uint64_t seed = 1;
  long actions = 1000;
  std::function<void()> afterAction;  // the caller's checks
};

struct SoakReport {
  long actions = 0;
  std::map<std::string, long> screens;  // actions taken on each kind of screen
};

// Plays from the title menu (whatever save the data directory holds). The headless toolkit must
// be running.
SoakReport soak(const SoakOptions& options);

}  // namespace quorvane::autopilot
