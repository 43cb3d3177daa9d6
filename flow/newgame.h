#pragma once
// The records of a fresh game, built the one way start-up, the tests and the tools all use.
//
//   newGameRecords(clockSeconds());   // what "new game" does before the first scene
#include <cstdint>

namespace quorvane {

// Seeds the shared generator with `seed`, then builds a fresh player record, cargo catalogue,
// galaxy and mission table, in that order (the galaxy's draws follow the seed).
void newGameRecords(std::uint64_t seed);

}  // namespace quorvane
