#pragma once
// Saved games to begin from with "continue": states a game reaches, made directly from the
// records for the soak, the save fuzzer and runs that skip the introduction. The autopilot
// itself never touches the records; these only set up where it starts.
#include <cstdint>

namespace quorvane::autopilot {

// A fresh game of this seed with every tutorial already seen, saved in the data directory.
void saveTouredGame(std::uint64_t seed);
// The same game rich: two million credits, every upgrade line at its third level, a full hold.
void saveRichGame(std::uint64_t seed);

}  // namespace quorvane::autopilot
