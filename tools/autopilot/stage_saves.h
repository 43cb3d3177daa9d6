#pragma once
// Saves the game itself wrote at the stages of a game, for the save fuzzer: the autopilot plays,
// and at each stage the data directory's save (both generations on disk) is copied out.
//
//   mid_journey    the save on disk while a journey is under way (an encounter shown)
//   rich           the first docking with 100000 credits or more
//   many_missions  the first docking with three missions or more active
//   insured_loss   the docking after an insured ship was destroyed (a second game, in which the
//                  autopilot attacks every pirate)
//
// Each goes to `into`/<stage>/, and `into`/stages.json says where each was taken (the seed,
// the jumps made). Plays in folders under `scratch`. The headless toolkit must be running.
#include <iosfwd>
#include <string>
#include <vector>

namespace quorvane::autopilot {

inline const std::vector<std::string> kStageNames = {"mid_journey", "rich", "many_missions", "insured_loss"};
inline const std::string kStageManifest = "stages.json";

// What the stages are recognised by, read from the records (set-up and checks only; the autopilot
// itself never reads them): missions active, units of trade goods aboard, equipment levels owned.
int activeMissions();
int tradeGoodsAboard();
int equipmentLevels();

// True when every stage was reached; the log says how far each game went.
bool writeStageSaves(const std::string& into, const std::string& scratch, std::ostream& log);

}  // namespace quorvane::autopilot
