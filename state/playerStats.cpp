#include "state/playerStats.h"

#include <algorithm>
#include <array>

#include "platform/random.h"
#include "state/amounts.h"
#include "state/strictjson.h"
#include "state/upgrade_lines.h"

namespace quorvane {

PlayerRecord player;

void initPlayer() { player = PlayerRecord{}; }

namespace {

// The row of a level in one line. Levels are written directly by many rules; a stray value counts
// as the nearest level of the table instead of reading past it.
template <class Level, std::size_t levels>
const Level& rowAt(const std::array<Level, levels>& line, int level) {
  return line[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(levels) - 1))];
}

const ShieldsLevel& shields() { return rowAt(kShieldsLevels, player.upgradeShields); }
const WeaponsLevel& weapons() { return rowAt(kWeaponsLevels, player.upgradeWeapons); }
const NavigationLevel& navigation() { return rowAt(kNavigationLevels, player.upgradeNavigation); }
const CargoLevel& cargo() { return rowAt(kCargoLevels, player.upgradeCargo); }
const ScanningLevel& scanning() { return rowAt(kScanningLevels, player.upgradeScanning); }

int roll(Roll r) { return r.lo == r.hi ? r.lo : platform::randomInt(r.lo, r.hi); }

}  // namespace

int playerGetShieldsMax() { return shields().max; }
int playerGetShieldsRegenRate() { return shields().regenRate; }
int playerGetShieldsDamageReduction() { return shields().damageReduction; }

int playerGetWeaponsBoost(bool hasShields) { return hasShields ? weapons().boostShields : weapons().boostHull; }

// The re-seed mixes the current second with the generator's state, so two attacks within one
// second do not replay the same draws.
int playerGetWeaponsHitRate() {
  platform::randomReseedFromClock();
  return roll(weapons().hitRate);
}

int playerGetNavigationRange() { return navigation().range; }
int playerGetNavigationDodgeRate() { return navigation().dodgeRate; }
int playerGetNavigationEnemyFleeRate() { return navigation().enemyFleeRate; }
int playerGetNavigationPlayerFleeRate() { return navigation().playerFleeRate; }

int playerGetCargoSize() { return cargoSizeAtLevel(player.upgradeCargo); }
int cargoSizeAtLevel(int cargoLevel) { return rowAt(kCargoLevels, cargoLevel).size; }

int playerGetCargoMaxSteal(int cargoQty) {
  const int divisor = cargo().stealDivisor;
  // Rounded up without adding first: a saved stack may be as large as an int holds.
  return cargoQty <= 0 ? cargoQty : cargoQty / divisor + (cargoQty % divisor != 0 ? 1 : 0);
}

int playerGetCargoMaxIllegal() { return cargo().maxIllegal; }

int playerGetScanningFindDebris() { return roll(scanning().findDebris); }

int playerGetTotalUpgradeValue() {
  return shields().value + weapons().value + navigation().value + cargo().value + scanning().value;
}

namespace {

template <class Record, class Visit>
void forEachPlayerField(Record& p, Visit&& visit) {
  visit("location", p.location);
  visit("credits", p.credits);
  visit("shields", p.shields);
  visit("hull", p.hull);
  visit("cargoSpace", p.cargoSpace);
  visit("policeTrust", p.policeTrust);
  visit("pirateTrust", p.pirateTrust);
  visit("traderTrust", p.traderTrust);
  visit("travelRange", p.travelRange);
  visit("upgradeShields", p.upgradeShields);
  visit("upgradeWeapons", p.upgradeWeapons);
  visit("upgradeNavigation", p.upgradeNavigation);
  visit("upgradeCargo", p.upgradeCargo);
  visit("upgradeScanning", p.upgradeScanning);
  visit("upgradeInsurance", p.upgradeInsurance);
  visit("bribes", p.bribes);
  visit("jumps", p.jumps);
  visit("policeKilled", p.policeKilled);
  visit("piratesKilled", p.piratesKilled);
  visit("tradersKilled", p.tradersKilled);
  visit("questsCompleted", p.questsCompleted);
  visit("tutorialIntro", p.tutorialIntro);
  visit("tutorialEnterMarket", p.tutorialEnterMarket);
  visit("tutorialEnterTech", p.tutorialEnterTech);
  visit("tutorialEnterShip", p.tutorialEnterShip);
  visit("tutorialEnterTravel", p.tutorialEnterTravel);
  visit("tutorialEnterCombat", p.tutorialEnterCombat);
  visit("tutorialEnterPirateSystem", p.tutorialEnterPirateSystem);
  visit("hasBeenInspected", p.hasBeenInspected);
}

// What the rules let a saved record hold. Shields can stand above the current level's maximum
// (a shield upgrade sold since the last jump) but never above the highest one. The hull is full
// (100) after every jump and falls only under enemy fire; a ship destroyed while insured is saved
// with the hull it was destroyed at, at worst 1 minus the hardest enemy hit (15 + 10 from police).
constexpr int kHardestEnemyHit = 25;
constexpr int kHighestShieldsMax =
    std::max_element(kShieldsLevels.begin(), kShieldsLevels.end(), [](const ShieldsLevel& a, const ShieldsLevel& b) {
      return a.max < b.max;
    })->max;
const PlayerRecord kStartRecord;

void requireReachable(const PlayerRecord& p) {
  requireRange("upgradeShields", p.upgradeShields, 0, kMaxUpgradeLevel);
  requireRange("upgradeWeapons", p.upgradeWeapons, 0, kMaxUpgradeLevel);
  requireRange("upgradeNavigation", p.upgradeNavigation, 0, kMaxUpgradeLevel);
  requireRange("upgradeCargo", p.upgradeCargo, 0, kMaxUpgradeLevel);
  requireRange("upgradeScanning", p.upgradeScanning, 0, kMaxUpgradeLevel);
  requireRange("upgradeInsurance", p.upgradeInsurance, 0, kMaxInsuranceLevel);
  requireSavedText("location", p.location);
  requireRange("credits", p.credits, 0, kCreditsCeiling);
  requireRange("shields", p.shields, 0, kHighestShieldsMax);
  requireRange("hull", p.hull, 1 - kHardestEnemyHit, kFullHull);
  // No rule changes these two.
  requireRange("cargoSpace", p.cargoSpace, kStartRecord.cargoSpace, kStartRecord.cargoSpace);
  requireRange("travelRange", p.travelRange, kStartRecord.travelRange, kStartRecord.travelRange);
  for (auto [key, standing] :
       {std::pair{"policeTrust", p.policeTrust}, {"pirateTrust", p.pirateTrust}, {"traderTrust", p.traderTrust}})
    requireRange(key, standing, -kCountCeiling, kCountCeiling);
  for (auto [key, count] : {std::pair{"bribes", p.bribes},
                            {"jumps", p.jumps},
                            {"policeKilled", p.policeKilled},
                            {"piratesKilled", p.piratesKilled},
                            {"tradersKilled", p.tradersKilled},
                            {"questsCompleted", p.questsCompleted}})
    requireRange(key, count, 0, kCountCeiling);
}

}  // namespace

void to_json(nlohmann::json& j, const PlayerRecord& p) {
  j = nlohmann::json::object();
  forEachPlayerField(p, [&](const char* key, const auto& value) { j[key] = value; });
}

void from_json(const nlohmann::json& j, PlayerRecord& p) {
  PlayerRecord parsed;
  forEachPlayerField(parsed, [&](const char* key, auto& value) { readField(j, key, value); });
  requireReachable(parsed);
  p = parsed;
}

}  // namespace quorvane
