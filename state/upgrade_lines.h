#pragma once
// The six upgrade lines, one table each. A level's row holds both what the tech center sells at
// that level (the catalogue entry: name, cost, description) and what the level does to the ship
// (the numbers the ship statistics of state/playerStats.h return), so an entry's promise and its
// effect are changed in one place. Level 0 of an equipment line is the standard "Mark I"
// equipment and level 0 of Insurance is none; neither is for sale, so their rows have no entry.
// The upgrade catalogue (upgrades/upgrades.h) lists the entries of levels 1 and up, line by line.
//
//   kShieldsLevels[2].entry.name;  // "Shields Mk. III"
//   kShieldsLevels[2].regenRate;   // 5: what playerGetShieldsRegenRate gives at Shields level 2
#include <array>
#include <string_view>

#include "state/playerStats.h"

namespace quorvane {

// One entry of the tech center's catalogue. Empty on the rows of the levels not for sale.
struct UpgradeEntry {
  std::string_view name;
  int cost = 0;
  std::string_view description;
};

// A random statistic at one level: a uniform whole number in [lo, hi]; a range of one value is
// returned without drawing.
struct Roll {
  int lo;
  int hi;
};

// Every equipment row ends with `value`: what the line at that level is worth to "Advanced
// Insurance" when the ship is lost (playerGetTotalUpgradeValue sums it over the five lines). The
// value is fixed by the rules, not worked out from the costs.
struct ShieldsLevel {
  UpgradeEntry entry{};
  int max;              // playerGetShieldsMax
  int regenRate;        // playerGetShieldsRegenRate
  int damageReduction;  // playerGetShieldsDamageReduction
  int value;
};

struct WeaponsLevel {
  UpgradeEntry entry{};
  int boostShields;  // playerGetWeaponsBoost(true)
  int boostHull;     // playerGetWeaponsBoost(false)
  Roll hitRate;      // playerGetWeaponsHitRate
  int value;
};

struct NavigationLevel {
  UpgradeEntry entry{};
  int range;           // playerGetNavigationRange
  int dodgeRate;       // playerGetNavigationDodgeRate
  int enemyFleeRate;   // playerGetNavigationEnemyFleeRate
  int playerFleeRate;  // playerGetNavigationPlayerFleeRate
  int value;
};

struct CargoLevel {
  UpgradeEntry entry{};
  int size;          // playerGetCargoSize, cargoSizeAtLevel
  int stealDivisor;  // playerGetCargoMaxSteal: looters take ⌈units ÷ divisor⌉
  int maxIllegal;    // playerGetCargoMaxIllegal
  int value;
};

// The other effects of scanning (the map's scanner, ships that do not see the player's) are
// rules of the map and the encounters, which read the level itself.
struct ScanningLevel {
  UpgradeEntry entry{};
  Roll findDebris;  // playerGetScanningFindDebris
  int value;
};

// Insurance acts when the ship is lost (combat/loss_rules), by the level itself.
struct InsuranceLevel {
  UpgradeEntry entry{};
};

template <class Level>
using EquipmentLine = std::array<Level, kMaxUpgradeLevel + 1>;

// clang-format off
// The name of an equipment level, the same in every line: level 0 is the standard "Mark I", level 1
// "Mark II", sold as "Shields Mk. II", "Cargo Mk. II", ...
inline constexpr std::array<std::string_view, kMaxUpgradeLevel + 1> kLevelMarks{
    "Mark I", "Mark II", "Mark III", "Mark IV", "Mark V", "Mark VI"};

inline constexpr EquipmentLine<ShieldsLevel> kShieldsLevels{{
    {.max = 100, .regenRate = 2, .damageReduction = 0, .value = 0},
    {.entry = {"Shields Mk. II", 10000,
               "Heavier emitter coils let your shields take more hits before they collapse. The sensible "
               "first purchase for any captain who expects trouble."},
     .max = 125, .regenRate = 2, .damageReduction = 0, .value = 8000},
    {.entry = {"Shields Mk. III", 15000,
               "A tuned recharge cycle makes your shields regenerate faster between hits."},
     .max = 125, .regenRate = 5, .damageReduction = 0, .value = 28000},
    {.entry = {"Shields Mk. IV", 30000,
               "Angled deflector plates turn part of every laser hit aside, reducing its impact on your "
               "ship."},
     .max = 125, .regenRate = 5, .damageReduction = 5, .value = 68000},
    {.entry = {"Shields Mk. V", 50000,
               "Twin generators double your shield output, so you can take many more hits before the "
               "shields collapse."},
     .max = 200, .regenRate = 5, .damageReduction = 5, .value = 128000},
    {.entry = {"Shields Mk. VI", 100000,
               "Our finest regenerative matrix makes your shields regenerate much faster, even in the "
               "thick of a fight."},
     .max = 200, .regenRate = 15, .damageReduction = 5, .value = 248000},
}};

inline constexpr EquipmentLine<WeaponsLevel> kWeaponsLevels{{
    {.boostShields = 0, .boostHull = 0, .hitRate = {1, 4}, .value = 0},
    {.entry = {"Weapons Mk. II", 10000, "Upgraded capacitors put slightly more energy into every shot you fire."},
     .boostShields = 5, .boostHull = 5, .hitRate = {1, 4}, .value = 8000},
    {.entry = {"Weapons Mk. III", 15000,
               "A better targeting computer keeps your lasers on the mark, for fewer missed shots."},
     .boostShields = 5, .boostHull = 5, .hitRate = {1, 6}, .value = 28000},
    {.entry = {"Weapons Mk. IV", 30000,
               "Phase-tuned emitters do more damage to enemy shields. They add nothing against a bare hull."},
     .boostShields = 10, .boostHull = 5, .hitRate = {1, 6}, .value = 68000},
    {.entry = {"Weapons Mk. V", 50000, "Military-grade fire control: you will never miss a shot again."},
     .boostShields = 10, .boostHull = 5, .hitRate = {2, 2}, .value = 128000},
    {.entry = {"Weapons Mk. VI", 100000,
               "The heaviest battery we sell, doing much more damage to both shields and hull."},
     .boostShields = 15, .boostHull = 15, .hitRate = {2, 2}, .value = 248000},
}};

inline constexpr EquipmentLine<NavigationLevel> kNavigationLevels{{
    {.range = 0, .dodgeRate = 0, .enemyFleeRate = 2, .playerFleeRate = 3, .value = 0},
    {.entry = {"Navigation Mk. II", 10000,
               "An improved jump plotter takes you on longer jumps, opening up systems beyond your "
               "present range."},
     .range = 2, .dodgeRate = 0, .enemyFleeRate = 2, .playerFleeRate = 3, .value = 8000},
    {.entry = {"Navigation Mk. III", 15000, "Evasive thrusters help you dodge enemy attacks more often."},
     .range = 2, .dodgeRate = 3, .enemyFleeRate = 2, .playerFleeRate = 3, .value = 28000},
    {.entry = {"Navigation Mk. IV", 30000,
               "A faster escape burn makes it easier to flee from combat when a fight turns against you."},
     .range = 2, .dodgeRate = 3, .enemyFleeRate = 2, .playerFleeRate = 2, .value = 68000},
    {.entry = {"Navigation Mk. V", 50000,
               "Pursuit tracking keeps a fleeing enemy in your sights, so enemies escape less easily."},
     .range = 2, .dodgeRate = 3, .enemyFleeRate = 3, .playerFleeRate = 2, .value = 128000},
    {.entry = {"Navigation Mk. VI", 100000,
               "The finest jump drive on the market, for much longer jumps that put the far edge of the "
               "galaxy within reach."},
     .range = 4, .dodgeRate = 3, .enemyFleeRate = 3, .playerFleeRate = 2, .value = 248000},
}};

inline constexpr EquipmentLine<CargoLevel> kCargoLevels{{
    {.size = 20, .stealDivisor = 1, .maxIllegal = 0, .value = 0},
    {.entry = {"Cargo Mk. II", 10000, "Expanded bays give you more cargo space on every run."},
     .size = 30, .stealDivisor = 1, .maxIllegal = 0, .value = 8000},
    {.entry = {"Cargo Mk. III", 15000,
               "Locking cargo bays mean pirates can steal less of your cargo when they come aboard."},
     .size = 30, .stealDivisor = 2, .maxIllegal = 0, .value = 28000},
    {.entry = {"Cargo Mk. IV", 30000, "A reworked hull frame frees up more cargo space."},
     .size = 40, .stealDivisor = 2, .maxIllegal = 0, .value = 68000},
    {.entry = {"Cargo Mk. V", 50000,
               "Shielded compartments hide up to 15 units of illegal goods from the police. We never ask "
               "what you keep in them."},
     .size = 40, .stealDivisor = 2, .maxIllegal = 15, .value = 128000},
    {.entry = {"Cargo Mk. VI", 100000,
               "A full refit of the hull for much more cargo space: the largest hold a ship of your class "
               "can carry."},
     .size = 60, .stealDivisor = 2, .maxIllegal = 15, .value = 248000},
}};

inline constexpr EquipmentLine<ScanningLevel> kScanningLevels{{
    {.findDebris = {1, 2}, .value = 0},
    {.entry = {"Scanning Mk. II", 10000,
               "Long-range sensors show the numbers and kinds of ships in surrounding systems before you "
               "jump."},
     .findDebris = {1, 2}, .value = 8000},
    {.entry = {"Scanning Mk. III", 15000, "Salvage scanners find more cargo in the wreck of a destroyed ship."},
     .findDebris = {1, 1}, .value = 28000},
    {.entry = {"Scanning Mk. IV", 30000, "A sensor-dampening suite keeps your ship hidden from some pirates."},
     .findDebris = {1, 1}, .value = 68000},
    {.entry = {"Scanning Mk. V", 50000, "Transponder masking lets your ship slip past some police unseen."},
     .findDebris = {1, 1}, .value = 128000},
    {.entry = {"Scanning Mk. VI", 100000,
               "A trade-intelligence array shows the economic events of neighbouring systems, so you know "
               "where the demand lies."},
     .findDebris = {1, 1}, .value = 248000},
}};

inline constexpr std::array<InsuranceLevel, kMaxInsuranceLevel + 1> kInsuranceLevels{{
    {},
    {.entry = {"Basic Insurance", 10000,
               "If your ship is destroyed in combat, we give you a new one. All upgrades aboard the old "
               "ship are lost."}},
    {.entry = {"Advanced Insurance", 75000,
               "Besides a new ship, pays you compensation in credits for the upgrades installed on a "
               "destroyed ship."}},
}};

// clang-format on

}  // namespace quorvane
