/*
 * Rebuilds the program-wide records for a fresh game, seeding first so that equal seeds give equal
 * draws.
 */
#include "flow/newgame.h"

#include "galaxy/solarsystem.h"
#include "missions/missions.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/playerStats.h"

namespace quorvane {

void newGameRecords(std::uint64_t seed) {
  platform::randomSeed(seed);
  initPlayer();
  initCargo();
  populateSystems();
  populateMissions();
}

}  // namespace quorvane
