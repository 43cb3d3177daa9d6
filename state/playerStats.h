#pragma once
// The player record and the ship statistics that turn its upgrade levels into numbers.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvane {

inline constexpr int kMaxUpgradeLevel = 5;
inline constexpr int kMaxInsuranceLevel = 2;

// The hull of a ship fresh from the yard, and after every jump.
inline constexpr int kFullHull = 100;

// Everything about the captain and the ship that is not cargo. The member names are also the keys
// of "player.json"; the initialisers are the start values of a new game.
struct PlayerRecord {
  std::string location = "Sol";
  int credits = 4000;
  int shields = 100;
  int hull = kFullHull;
  int cargoSpace = 20;  // stored and saved; the hold capacity is playerGetCargoSize()
  int policeTrust = 0;
  int pirateTrust = 0;
  int traderTrust = 50;
  int travelRange = 4;
  int upgradeShields = 0;
  int upgradeWeapons = 0;
  int upgradeNavigation = 0;
  int upgradeCargo = 0;
  int upgradeScanning = 0;
  int upgradeInsurance = 1;  // 0 none, 1 basic, 2 advanced
  int bribes = 0;
  int jumps = 0;
  int policeKilled = 0;
  int piratesKilled = 0;
  int tradersKilled = 0;
  int questsCompleted = 0;
  bool tutorialIntro = false;
  bool tutorialEnterMarket = false;
  bool tutorialEnterTech = false;
  bool tutorialEnterShip = false;
  bool tutorialEnterTravel = false;
  bool tutorialEnterCombat = false;
  bool tutorialEnterPirateSystem = false;  // stored and saved; nothing sets or reads it
  bool hasBeenInspected = false;

  bool operator==(const PlayerRecord&) const = default;
};

// The one player record of the program.
extern PlayerRecord player;

// Replaces the player record by a fresh one with the start values.
void initPlayer();

// Ship statistics. Each reads one upgrade level of `player`; a level outside 0..5 counts as the
// nearest valid level.
int playerGetShieldsMax();
int playerGetShieldsRegenRate();
int playerGetShieldsDamageReduction();
// Bonus damage of the player's shot: against the enemy's shields (true) or its hull (false).
int playerGetWeaponsBoost(bool hasShields);
// Re-seeds the shared generator from the clock (whole seconds, mixed with the generator's state,
// so a second roll in the same second draws afresh), then rolls; 1 is a miss.
int playerGetWeaponsHitRate();
int playerGetNavigationRange();
int playerGetNavigationDodgeRate();
int playerGetNavigationEnemyFleeRate();
int playerGetNavigationPlayerFleeRate();
int playerGetCargoSize();
// The hold a cargo level gives (playerGetCargoSize for the player's own level); the largest hold
// is the one of the highest level.
int cargoSizeAtLevel(int cargoLevel);
// How many of the cargoQty units a looter picked are actually taken.
int playerGetCargoMaxSteal(int cargoQty);
int playerGetCargoMaxIllegal();
// 1 means a unit of cargo is found in a wreck.
int playerGetScanningFindDebris();
// What "Advanced Insurance" pays out when the ship is lost: the five lines' values summed.
int playerGetTotalUpgradeValue();

// "player.json". from_json is strict: a missing field, a wrong type or a value no game can reach
// (a level out of range, negative credits, shields or hull out of their range, ...) throws and
// leaves `p` unchanged.
void to_json(nlohmann::json& j, const PlayerRecord& p);
void from_json(const nlohmann::json& j, PlayerRecord& p);

}  // namespace quorvane
