#include "tools/autopilot/start_states.h"

#include "flow/dataManager.h"
#include "flow/main.h"
#include "flow/newgame.h"
#include "state/playerStats.h"

namespace quorvane::autopilot {

void saveTouredGame(std::uint64_t seed) {
  startModules();
  newGameRecords(seed);
  for (bool PlayerRecord::*seen : {&PlayerRecord::tutorialIntro, &PlayerRecord::tutorialEnterMarket,
                                   &PlayerRecord::tutorialEnterTech, &PlayerRecord::tutorialEnterShip,
                                   &PlayerRecord::tutorialEnterTravel, &PlayerRecord::tutorialEnterCombat})
    player.*seen = true;
  saveData();
  startModules();
}

}  // namespace quorvane::autopilot
