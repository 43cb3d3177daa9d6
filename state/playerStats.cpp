#include "state/playerStats.h"

#include <algorithm>
#include <array>

#include "platform/random.h"
#include "state/amounts.h"
#include "state/strictjson.h"

namespace quorvane {

PlayerRecord player;

void initPlayer() { player = PlayerRecord{}; }

namespace {

// One value per upgrade level, 0 to 5.
using ByLevel = std::array<int, kMaxUpgradeLevel + 1>;

// A roll by level: uniform in [lo, hi]; a range of one value is returned without drawing.
struct Roll {
  int lo;
  int hi;
};
using RollByLevel = std::array<Roll, kMaxUpgradeLevel + 1>;

constexpr ByLevel kShieldsMax{100, 125, 125, 125, 200, 200};
constexpr ByLevel kShieldsRegenRate{2, 2, 5, 5, 5, 15};
constexpr ByLevel kShieldsDamageReduction{0, 0, 0, 5, 5, 5};
constexpr ByLevel kWeaponsBoostShields{0, 5, 5, 10, 10, 15};
constexpr ByLevel kWeaponsBoostHull{0, 5, 5, 5, 5, 15};
constexpr RollByLevel kWeaponsHitRate{{{1, 4}, {1, 4}, {1, 6}, {1, 6}, {2, 2}, {2, 2}}};
constexpr ByLevel kNavigationRange{0, 2, 2, 2, 2, 4};
constexpr ByLevel kNavigationDodgeRate{0, 0, 3, 3, 3, 3};
constexpr ByLevel kNavigationEnemyFleeRate{2, 2, 2, 2, 3, 3};
constexpr ByLevel kNavigationPlayerFleeRate{3, 3, 3, 2, 2, 2};
constexpr ByLevel kCargoSize{20, 30, 30, 40, 40, 60};
constexpr ByLevel kCargoStealDivisor{1, 1, 2, 2, 2, 2};  // looters take ⌈q ÷ divisor⌉
constexpr ByLevel kCargoMaxIllegal{0, 0, 0, 0, 15, 15};
constexpr RollByLevel kScanningFindDebris{{{1, 2}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}};
constexpr ByLevel kUpgradeLineValue{0, 8000, 28000, 68000, 128000, 248000};

// Levels are written directly by many rules; a stray value must not read past a table.
std::size_t levelIndex(int level) { return static_cast<std::size_t>(std::clamp(level, 0, kMaxUpgradeLevel)); }

int at(const ByLevel& table, int level) { return table[levelIndex(level)]; }

int roll(const RollByLevel& table, int level) {
  Roll r = table[levelIndex(level)];
  return r.lo == r.hi ? r.lo : platform::randomInt(r.lo, r.hi);
}

}  // namespace

int playerGetShieldsMax() { return at(kShieldsMax, player.upgradeShields); }
int playerGetShieldsRegenRate() { return at(kShieldsRegenRate, player.upgradeShields); }
int playerGetShieldsDamageReduction() { return at(kShieldsDamageReduction, player.upgradeShields); }

int playerGetWeaponsBoost(bool hasShields) {
  return at(hasShields ? kWeaponsBoostShields : kWeaponsBoostHull, player.upgradeWeapons);
}

// The re-seed mixes the current second with the generator's state, so two attacks within one
// second do not replay the same draws.
int playerGetWeaponsHitRate() {
  platform::randomReseedFromClock();
  return roll(kWeaponsHitRate, player.upgradeWeapons);
}

int playerGetNavigationRange() { return at(kNavigationRange, player.upgradeNavigation); }
int playerGetNavigationDodgeRate() { return at(kNavigationDodgeRate, player.upgradeNavigation); }
int playerGetNavigationEnemyFleeRate() { return at(kNavigationEnemyFleeRate, player.upgradeNavigation); }
int playerGetNavigationPlayerFleeRate() { return at(kNavigationPlayerFleeRate, player.upgradeNavigation); }

int playerGetCargoSize() { return cargoSizeAtLevel(player.upgradeCargo); }
int cargoSizeAtLevel(int cargoLevel) { return at(kCargoSize, cargoLevel); }

int playerGetCargoMaxSteal(int cargoQty) {
  int divisor = at(kCargoStealDivisor, player.upgradeCargo);
  // Rounded up without adding first: a saved stack may be as large as an int holds.
  return cargoQty <= 0 ? cargoQty : cargoQty / divisor + (cargoQty % divisor != 0 ? 1 : 0);
}

int playerGetCargoMaxIllegal() { return at(kCargoMaxIllegal, player.upgradeCargo); }

int playerGetScanningFindDebris() { return roll(kScanningFindDebris, player.upgradeScanning); }

int playerGetTotalUpgradeValue() {
  return at(kUpgradeLineValue, player.upgradeShields) + at(kUpgradeLineValue, player.upgradeWeapons) +
         at(kUpgradeLineValue, player.upgradeNavigation) + at(kUpgradeLineValue, player.upgradeCargo) +
         at(kUpgradeLineValue, player.upgradeScanning);
}

namespace {

template <class Record, class Visit>
void forEachField(Record& p, Visit&& visit) {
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
  requireRange("shields", p.shields, 0, *std::max_element(kShieldsMax.begin(), kShieldsMax.end()));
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
  forEachField(p, [&](const char* key, const auto& value) { j[key] = value; });
}

void from_json(const nlohmann::json& j, PlayerRecord& p) {
  PlayerRecord parsed;
  forEachField(parsed, [&](const char* key, auto& value) { readField(j, key, value); });
  requireReachable(parsed);
  p = parsed;
}

}  // namespace quorvane
