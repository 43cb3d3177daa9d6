#pragma once
// The game's one shared random generator and the wall clock in whole seconds.
//
// The generator is PCG32 (XSH-RR output, 64-bit LCG state, multiplier 6364136223846793005, fixed
// increment 1442695040888963407: the reference library's pcg32_oneseq). Seeding is its
// pcg_oneseq_64_srandom_r: state 0, one step, add the seed, one step.
// randomInt reduces a 32-bit draw to [lo, hi] by rejection (pcg32_boundedrand), so every range is
// exactly uniform and a seed gives the same draws on every compiler and platform.
#include <cstdint>
#include <functional>
#include <vector>

namespace quorvane::platform {

void randomSeed(std::uint64_t seed);

// Re-seeds from the clock's whole seconds mixed with the generator's own state. The rules that
// re-seed before a roll (the hit roll, the hidden roll of an encounter) call it: the draws still
// follow the current second, but two re-seeds within the same second never restart a sequence
// already drawn. Draws nothing, so forced draws keep their order.
void randomReseedFromClock();

// A uniform whole number in [lo, hi]; lo > hi is treated as the range [hi, lo].
int randomInt(int lo, int hi);

// Tests: the next draws return these values, in order, before the generator resumes.
// A forced draw is returned as given, even outside the asked range, so a test sees its own value.
void randomForceNext(std::vector<int> values);
void randomClearForced();
// How many forced draws are still waiting (lets tests check that a rule drew exactly N times).
std::size_t randomForcedRemaining();

// The current wall-clock time in whole seconds.
std::int64_t clockSeconds();
// Tests: replace the clock; an empty function restores the real one.
void setClockForTest(std::function<std::int64_t()> clock);

}  // namespace quorvane::platform
