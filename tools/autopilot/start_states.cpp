#include "tools/autopilot/start_states.h"

#include "flow/dataManager.h"
#include "flow/main.h"
#include "flow/newgame.h"
#include "state/cargo.h"
#include "state/playerStats.h"

namespace quorvane::autopilot {

namespace {

void tourGame(std::uint64_t seed) {
  startModules();
  newGameRecords(seed);
  for (bool PlayerRecord::*seen : {&PlayerRecord::tutorialIntro, &PlayerRecord::tutorialEnterMarket,
                                   &PlayerRecord::tutorialEnterTech, &PlayerRecord::tutorialEnterShip,
                                   &PlayerRecord::tutorialEnterTravel, &PlayerRecord::tutorialEnterCombat})
    player.*seen = true;
}

}  // namespace

void saveTouredGame(std::uint64_t seed) {
  tourGame(seed);
  saveData();
  startModules();
}

void saveRichGame(std::uint64_t seed) {
  tourGame(seed);
  player.credits = 2'000'000;
  for (int PlayerRecord::*level : {&PlayerRecord::upgradeShields, &PlayerRecord::upgradeWeapons,
                                   &PlayerRecord::upgradeNavigation, &PlayerRecord::upgradeCargo,
                                   &PlayerRecord::upgradeScanning})
    player.*level = 3;
  cargoTypes.at("Water").quantity = playerGetCargoSize();
  cargoTypes.at("Water").averagePaid = 10;
  saveData();
  startModules();
}

}  // namespace quorvane::autopilot
