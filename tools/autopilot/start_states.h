#pragma once
// Saved games to begin from with "continue": states a game reaches, made directly from the
// records for the soak, the save fuzzer and runs that skip the introduction. The autopilot
// itself never touches the records; these only set up where it starts.
//
//   if (const StartState* state = findStartState("mid_journey")) state->begin(seed);  // then soak
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvane::autopilot {

// A fresh game of this seed with every tutorial already seen, saved in the data directory.
void saveTouredGame(std::uint64_t seed);
// The same game rich: two million credits, every upgrade line at its third level, a full hold.
void saveRichGame(std::uint64_t seed);
// The same game poor, just after losing an insured ship: 3 credits, the broken hull it was
// destroyed at, no insurance and no upgrades, a few units aboard, hated by the police.
void savePoorGame(std::uint64_t seed);
// The same game well into the storyline: "Complete 4 Quests" and four quests active with their
// goods aboard, docked at Nash, where another quest is offered.
void saveManyMissionsGame(std::uint64_t seed);

// What the screen shows: the system screen with no popup over it; an encounter on the combat
// screen (one of its buttons, no popup).
bool systemScreenShown();
bool encounterShown();

// Where a soak begins. `begin` starts the modules in the running headless toolkit, writes the
// state's save to the data directory and plays into it by taps, leaving shown the screen the
// random touches meet first; false when that screen was not reached.
struct StartState {
  const char* name;
  bool (*begin)(std::uint64_t seed);
};
// new_game (the title menu, no save), rich, poor, many_missions (each "continue"d to its system
// screen) and mid_journey (a toured game flown by the autopilot to its first encounter).
const std::vector<StartState>& startStates();
const StartState* findStartState(std::string_view name);

}  // namespace quorvane::autopilot
