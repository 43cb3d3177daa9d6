#pragma once
// The soak: random taps, drags, pinches, wheel steps and digit keys over whatever is shown, with
// the clock moving, for as long as asked. Half the taps land on a shown text (so the screens
// and popups are all reached), the rest anywhere. A game that ends starts again from the title
// menu.
//
//   soak({.seed = 7, .actions = 100000, .begin = [] { findStartState("mid_journey")->begin(7); }});
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace quorvane::autopilot {

struct SoakOptions {
  std::uint64_t seed = 1;
  long actions = 1000;
  std::function<void()> afterAction;  // the caller's checks
  // Leaves shown what the soak starts on (tools/autopilot/start_states.h); empty: the title
  // menu, with whatever save the data directory holds.
  std::function<void()> begin;
  // Called right after each build of the system screen, the one moment the game saves, before
  // anything else happens on it.
  std::function<void()> atSystemScreen;
};

struct SoakReport {
  long actions = 0;
  std::map<std::string, long> screens;  // actions taken on each kind of screen
  std::string firstScreen;              // the kind the first action met
};

// Plays from what `begin` leaves shown. The headless toolkit must be running.
SoakReport soak(const SoakOptions& options);

}  // namespace quorvane::autopilot
