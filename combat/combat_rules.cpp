/*
 * Works out what happens on a journey step and in a fight, with no drawing. A step goes through
 * combatBeginStep, combatFlyOneAU, combatRollEncounter and combatOpening, in that order, since the
 * later ones read the destination and distance the earlier ones store. In a fight, combatAttack or
 * combatFlee applies the player's half, and combatEnemyTurn adds the answer unless the fight is
 * already over. They share combatState and the player's records, and the text is built up in
 * newCombatText by appending. What sets the factions apart comes mostly from the kFactions table,
 * while each has its own opening function.
 */
#include "combat/combat_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "galaxy/solarsystem.h"
#include "platform/console.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/ledger.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"

namespace quorvane {

CombatState combatState;

namespace {

// In the order of the faction roll: 1 pirate, 2 police, 3 trader.
constexpr std::array<Faction, 3> kFactions{{
    {.aiType = "pirate",
     .shownName = "Pirate",
     .metAs = "a pirate",
     .shipImages = {"ship_pirate1_shieldfull.png", "ship_pirate1_shieldmedium.png", "ship_pirate1_shieldlow.png",
                    "ship_pirate1_shieldnone.png"},
     .population = &SystemRecord::pirates,
     .standing = &PlayerRecord::pirateTrust,
     .killCount = &PlayerRecord::piratesKilled,
     .extraDamage = 0,
     .standingCapOnAttack = std::nullopt,
     .whenEnemyEscapes = {.pirates = 5},
     .whenPlayerFlees = {.pirates = -5},
     .standingCapWhenPlayerFlees = std::nullopt,
     .whenDestroyed = {.pirates = 10, .police = 5, .traders = 5},
     .bounty = 1500,
     .countsTowardIgnoreOffer = false,
     .surrendersBelowHull = std::nullopt,
     .fleesBelowHull = 30,
     .fleesWhenRecognising = false},
    {.aiType = "police",
     .shownName = "Police",
     .metAs = "a police officer",
     .shipImages = {"ship_police1_shieldfull.png", "ship_police1_shieldmedium.png", "ship_police1_shieldlow.png",
                    "ship_police1_shieldnone.png"},
     .population = &SystemRecord::police,
     .standing = &PlayerRecord::policeTrust,
     .killCount = &PlayerRecord::policeKilled,
     .extraDamage = 10,
     .standingCapOnAttack = -100,
     .whenEnemyEscapes = {.police = -10},
     .whenPlayerFlees = {.police = -15},
     .standingCapWhenPlayerFlees = -50,
     .whenDestroyed = {.police = -15},
     .bounty = 0,
     .countsTowardIgnoreOffer = true,
     .surrendersBelowHull = std::nullopt,
     .fleesBelowHull = 30,
     .fleesWhenRecognising = false},
    {.aiType = "trader",
     .shownName = "Trader",
     .metAs = "a trader",
     .shipImages = {"ship_trader1_shieldfull.png", "ship_trader1_shieldmedium.png", "ship_trader1_shieldlow.png",
                    "ship_trader1_shieldnone.png"},
     .population = &SystemRecord::traders,
     .standing = &PlayerRecord::traderTrust,
     .killCount = &PlayerRecord::tradersKilled,
     .extraDamage = 0,
     .standingCapOnAttack = 0,
     .whenEnemyEscapes = {.traders = -5},
     .whenPlayerFlees = {.traders = -5},
     .standingCapWhenPlayerFlees = std::nullopt,
     .whenDestroyed = {.traders = -15},
     .bounty = 0,
     .countsTowardIgnoreOffer = true,
     .surrendersBelowHull = 15,
     .fleesBelowHull = 50,
     .fleesWhenRecognising = true},
}};

// In the order of the CombatButton enumerators, whose numeric value is the index; a reordered enum
// would mislabel the buttons.
constexpr std::array<std::string_view, 7> kButtonLabels{"attack", "flee",  "yield", "submit",
                                                        "ignore", "trade", "board"};

using B = CombatButton;
struct ButtonSetSlots {
  CombatButtonSet set;
  CombatSlots slots;
};
// Found by the `set` field, so the order of the rows is free. Demand and Attack hold the same
// buttons but stand for different moments: the opening, and every turn after it.
const std::array<ButtonSetSlots, 6> kButtonSets{{
    {CombatButtonSet::Demand, {B::Attack, B::Flee, B::Yield}},
    {CombatButtonSet::Search, {B::Attack, B::Flee, B::Submit}},
    {CombatButtonSet::LeftAlone, {B::Attack, std::nullopt, B::Ignore}},
    {CombatButtonSet::Trade, {B::Attack, B::Trade, B::Ignore}},
    {CombatButtonSet::Attack, {B::Attack, B::Flee, B::Yield}},
    {CombatButtonSet::Surrender, {B::Attack, B::Board, B::Ignore}},
}};

// The population level of the destination gives the meeting roll its extra sides.
struct LevelIncrement {
  std::string_view level;
  int increment;
};
// The text has to match exactly. Any other level adds nothing, and combatRollEncounter then meets
// nobody of that faction.
constexpr std::array<LevelIncrement, 4> kLevelIncrements{{{"Low", 1}, {"Moderate", 2}, {"High", 3}, {"Swarms", 4}}};

int levelIncrement(const std::string& level) {
  for (const LevelIncrement& l : kLevelIncrements)
    if (l.level == level) return l.increment;
  return 0;
}

// Reads combatState.aiType through the opening text, so combatOpening has to set it first.
CombatOpening shown(const std::string& situation, CombatButtonSet buttons) {
  combatState.newCombatText = combatOpeningText(combatState.aiType, situation);
  return {false, buttons};
}

// A ship that leaves the player alone: skipped when the faction's ignore setting is on.
CombatOpening leftAlone(bool ignoreSetting, const std::string& situation) {
  // A pass writes no text, so newCombatText keeps what it held before.
  if (ignoreSetting) return {true, CombatButtonSet::LeftAlone};
  return shown(situation, CombatButtonSet::LeftAlone);
}

// The hidden roll: the ship is unseen at 1 with scanning at least at the faction's level.
bool unseen(int scanningNeeded) {
  platform::randomReseedFromClock();
  // The die is thrown first, so a roll is used up even when the scanning level is too low to
  // profit from it.
  return platform::randomInt(1, 3) == 1 && player.upgradeScanning >= scanningNeeded;
}

CombatOpening pirateOpening() {
  bool attacks = true;
  // Up to a standing of 300 the pirate means to attack every time; above it, on one roll in two.
  // Staying unseen, tested next, overrides either result.
  if (player.pirateTrust > 300) attacks = platform::randomInt(1, 2) == 1;
  if (unseen(3)) return leftAlone(settings.ignorePirates, "The pirate does not see you.");
  if (attacks) return shown("The pirate demands your surrender.", CombatButtonSet::Demand);
  return leftAlone(settings.ignorePirates, "The pirate ignores you.");
}

// policeTrust / 10 rounded down (towards minus infinity), at least 1.
int inspectionRate() {
  // Integer division cuts towards zero, which the next line corrects for negative standings: -25
  // gives -2, then -3, and the lower limit makes it 1.
  int rate = player.policeTrust / 10;
  if (player.policeTrust % 10 != 0 && player.policeTrust < 0) --rate;
  return std::max(rate, 1);
}

CombatOpening policeOpening() {
  if (unseen(4)) return leftAlone(settings.ignorePolice, "The officer does not see you.");
  // Attacking the police caps the standing at -100, so later officers who see the player end up
  // here until the standing has risen again.
  if (player.policeTrust <= -100) return shown("The officer demands your surrender.", CombatButtonSet::Demand);
  // Standings below 60 give a rate of at most 5, so the roll passes every time. At 100 the rate is
  // 10 and 5 rolls in 10 lead to a search. Once hasBeenInspected is set, the officer ignores the
  // player whatever the roll.
  if (platform::randomInt(1, inspectionRate()) < 6 && !player.hasBeenInspected)
    return shown("The officer wishes to board your ship to perform a search.\n" + combatSearchNote(),
                 CombatButtonSet::Search);
  return leftAlone(settings.ignorePolice, "The officer ignores you.");
}

// The number of sides of the trade die, where only a 1 brings an offer: one in 3, 5 or 8 by
// standing. At -100 or below, 100000 sides make an offer next to impossible.
int tradeRate() {
  if (player.traderTrust >= 300) return 3;
  if (player.traderTrust >= 100) return 5;
  if (player.traderTrust > -100) return 8;
  return 100000;
}

CombatOpening traderOpening() {
  // shouldFlee is not reset by combatBeginStep, so each trader opening that is shown sets it
  // itself. The other two factions do not heed it.
  if (platform::randomInt(1, 2) == 1 && player.traderTrust < -300) {
    combatState.shouldFlee = true;
    return shown("The trader recognizes you and immediately begins to flee!", CombatButtonSet::LeftAlone);
  }
  if (platform::randomInt(1, tradeRate()) == 1) {
    combatState.shouldFlee = false;
    return shown("The trader hails you, and wishes to trade!", CombatButtonSet::Trade);
  }
  // Comes after the two rolls, so the ignore setting skips only a trader with nothing to say; one
  // that flees or wishes to trade is still shown.
  if (settings.ignoreTraders) return {true, CombatButtonSet::LeftAlone};
  combatState.shouldFlee = false;
  return shown("The trader ignores you.", CombatButtonSet::LeftAlone);
}

// The faction of the ship met, or nullptr when none of the three is met.
const Faction* enemy() { return combatFaction(combatState.aiType); }

void changeStandings(const StandingChange& change) {
  // The three standings move independently, so one event can touch several: a destroyed pirate
  // changes all three.
  if (change.pirates != 0) ledgerChangeStanding(player.pirateTrust, change.pirates);
  if (change.police != 0) ledgerChangeStanding(player.policeTrust, change.police);
  if (change.traders != 0) ledgerChangeStanding(player.traderTrust, change.traders);
}

void capStanding(const Faction& faction, std::optional<int> cap) {
  // The member pointer picks the player's record for this faction, such as policeTrust for the
  // police. Without a cap the standing is left alone.
  if (cap) ledgerCapStanding(player.*faction.standing, *cap);
}

bool countsTowardIgnoreOffer() {
  const Faction* faction = enemy();
  return !faction || faction->countsTowardIgnoreOffer;
}

void append(const std::string& text) { combatState.newCombatText += text; }

CombatEnding enemyAttack() {
  // A roll of 1 or 2 misses. With a dodge rate of 0 that is 2 in 8, with a rate of 4 it is 2 in 4.
  // The rate has to stay below 8, or the die has no sides left.
  if (platform::randomInt(1, 8 - playerGetNavigationDodgeRate()) < 3) {
    append("The enemy ship missed you.");
    return CombatEnding::None;
  }
  const Faction* faction = enemy();
  int damage = platform::randomInt(5, 15) + (faction ? faction->extraDamage : 0) - playerGetShieldsDamageReduction();
  // A damage reduction larger than the roll would otherwise turn negative and add to the shields
  // or the hull.
  damage = std::max(damage, 0);
  // Nothing spills over, unlike a hit on the enemy in combatDamageEnemy: with 3 shields left, a
  // shot of 12 takes them to 0 and leaves the hull whole. Only the next hit reaches the hull.
  if (player.shields > 0) {
    // The shields stop the whole shot, however little of them is left.
    player.shields = std::max(player.shields - damage, 0);
  } else {
    player.hull -= damage;  // 0 to 25 off a hull of 1 to 100
    // Returns before a hit line is written, since the defeat ending takes over from here.
    if (player.hull < 1) return CombatEnding::PlayerDestroyed;
  }
  append("The enemy ship hit you for " + std::to_string(damage) + " damage.");
  return CombatEnding::None;
}

CombatEnding enemyFlee() {
  ++combatState.enemyFleeCount;
  // The allowance is the number of attempts that fail: at 2, the third one gets away. Attempts add
  // up over the encounter and need not follow each other, as only combatBeginStep clears the
  // count.
  if (combatState.enemyFleeCount > playerGetNavigationEnemyFleeRate()) {
    if (const Faction* faction = enemy()) changeStandings(faction->whenEnemyEscapes);
    return CombatEnding::EnemyEscaped;
  }
  append("The enemy is attempting to flee!");
  return CombatEnding::None;
}

CombatEnding enemySurrender() {
  append("The enemy ship hails you and surrenders!\nYou may board them and take their cargo.");
  return CombatEnding::Surrendered;
}

// "You collect a bounty of 1500 credits for destroying the pirate. ", or "" without a bounty.
std::string bountySentence() {
  const Faction* faction = enemy();
  if (!faction || faction->bounty == 0) return "";
  const std::string_view shipName = faction->metAs.substr(faction->metAs.find(' ') + 1);  // "a pirate": "pirate"
  return "You collect a bounty of " + std::to_string(faction->bounty) + " credits for destroying the " +
         std::string(shipName) + ". ";
}

// The books for one destroyed ship. For a pirate that is one kill, +10 with the pirates, +5 each
// with police and traders, and 1500 credits. An unknown faction changes nothing.
void killEffects() {
  const Faction* faction = enemy();
  if (!faction) return;
  ledgerCount(player.*faction->killCount);
  changeStandings(faction->whenDestroyed);
  if (faction->bounty != 0) ledgerEarn(faction->bounty);
}

}  // namespace

const Faction* combatFaction(std::string_view aiType) {
  for (const Faction& f : kFactions)
    if (f.aiType == aiType) return &f;
  // Also the answer for an empty aiType, as before the first encounter, so callers have to test
  // the pointer. A found pointer leads into the constant table and stays valid for the whole run.
  return nullptr;
}

std::string_view combatButtonLabel(CombatButton button) { return kButtonLabels[static_cast<std::size_t>(button)]; }

CombatSlots combatButtonSlots(CombatButtonSet set) {
  for (const ButtonSetSlots& s : kButtonSets)
    if (s.set == set) return s.slots;
  // A set without a row gets three empty slots, which shows no buttons at all.
  return {};
}

// The player's hull is not repaired here, and aiType, shouldFlee and the text keep their old
// values. The shields are added up in 64 bits, so a huge saved figure cannot overflow before the
// maximum cuts it down.
void combatBeginStep(const std::string& systemName) {
  combatState.enemyShields = 100;
  combatState.enemyHull = 100;
  combatState.enemyFleeCount = 0;
  // Shields regenerate once per AU, also on steps that meet nobody; a saved figure above the
  // maximum comes down to it.
  player.shields = static_cast<int>(
      std::min<std::int64_t>(std::int64_t{player.shields} + playerGetShieldsRegenRate(), playerGetShieldsMax()));
  combatState.playerFleeCount = 0;
  combatState.dest = systemName;
}

// The inner limit turns 0 or a negative distance into 1, so such a step arrives: 20 gives 19,
// while 1, 0 and -5 all give 0.
void combatFlyOneAU(int jumpDistance) { combatState.dist = std::max(std::max(jumpDistance, 1) - 1, 0); }

std::optional<std::string> combatRollEncounter() {
  const int factionRoll = std::clamp(platform::randomInt(1, 3), 1, 3);  // 1 pirate, 2 police, 3 trader
  // The roll is a position in kFactions, so the table's order decides which faction each number
  // means.
  const Faction& faction = kFactions[static_cast<std::size_t>(factionRoll - 1)];
  const std::string aiType(faction.aiType);
  int increment = 0;
  if (const SystemRecord* system = systemList.get(combatState.dest))
    increment = levelIncrement(system->*faction.population);
  else
    platform::consoleError("Unknown destination (" + combatState.dest + ") in combatRollEncounter (combat)");
  // Only sides above 3 mean a meeting. "Low" rolls 1 to 4 and meets on 4, one time in four;
  // "Swarms" rolls 1 to 7 and meets on 4 to 7. With no increment the roll cannot exceed 3.
  if (platform::randomInt(1, 3 + increment) <= 3) return std::nullopt;
  return aiType;
}

CombatOpening combatOpening(const std::string& aiType) {
  // Set before the faction's opening runs, because the opening sentence is built from it.
  combatState.aiType = aiType;
  combatState.enemyShields = 100;
  combatState.enemyHull = 100;
  if (aiType == "pirate") return pirateOpening();
  if (aiType == "police") return policeOpening();
  if (aiType == "trader") return traderOpening();
  platform::consoleError("Unknown faction (" + aiType + ") in combatOpening (combat)");
  return {true, CombatButtonSet::LeftAlone};
}

std::string combatOpeningText(const std::string& aiType, const std::string& situation) {
  const Faction* faction = combatFaction(aiType);
  const std::string metAs(faction ? faction->metAs : "a ship");
  return std::to_string(combatState.dist) + " AU from " + combatState.dest + ", you encounter " + metAs + ".\n\n" +
         situation;
}

std::string combatSearchNote() {
  const int illegal = cargoGetQuantityGroup("Illegal");
  // Tested before the note about hidden goods, so a cargo upgrade of 4 does not silence the
  // warning once the amount held exceeds the allowance.
  if (illegal > playerGetCargoMaxIllegal()) return "WARNING: You are carrying illegal goods!";
  if (illegal > 0 && player.upgradeCargo >= 4) return "Note: Your spatial warp is hiding your illegal goods.";
  return "Note: You are not currently carrying illegal goods.";
}

int combatDamageEnemy(int roll) {
  if (combatState.enemyShields > 0) {
    // The boost is chosen once, by what the shot meets first, and also holds for the part that
    // goes through to the hull.
    const int damage = roll + playerGetWeaponsBoost(true);
    combatState.enemyShields -= damage;
    if (combatState.enemyShields < 0) {
      // The shields are negative here, so adding them lowers the hull. With 10 shields, a roll of
      // 15 and a boost of 5, the damage is 20: the shields go to -10, the hull from 100 to 90, and
      // the shields back to 0. The full 20 is returned.
      combatState.enemyHull += combatState.enemyShields;  // the excess goes into the hull
      combatState.enemyShields = 0;
    }
    return damage;
  }
  const int damage = roll + playerGetWeaponsBoost(false);
  combatState.enemyHull -= damage;
  return damage;
}

CombatTurn combatAttack() {
  // Attacking police or a trader starts the count of ignored ships again; attacking a pirate
  // leaves it. The value -1 is kept, here as in combatCountIgnore.
  if (settings.ignoreTracker != -1 && countsTowardIgnoreOffer()) settings.ignoreTracker = 0;
  // Attacking makes enemies of the police and of traders.
  if (const Faction* faction = enemy()) capStanding(*faction, faction->standingCapOnAttack);
  const int hitRoll = playerGetWeaponsHitRate();
  combatState.newCombatText.clear();
  CombatTurn turn;
  if (hitRoll == 1) {
    turn.cue = CombatCue::Miss;
    append("You missed the enemy ship.\n\n");
  } else {
    turn.cue = CombatCue::Hit;
    // Noted before the damage is applied, which may bring the shields to 0. Only a hit that found
    // them already down can destroy the ship.
    const bool throughShields = combatState.enemyShields > 0;
    const int damage = combatDamageEnemy(platform::randomInt(5, 20));
    if (!throughShields && combatState.enemyHull < 1) {
      turn.ending = CombatEnding::EnemyDestroyed;
      return turn;
    }
    append("You hit the enemy ship for " + std::to_string(damage) + " damage.\n\n");
  }
  // Runs after the player's half is written, because the enemy's answer is appended to the same
  // text.
  turn.ending = combatEnemyTurn(PlayerAction::Attacked);
  return turn;
}

CombatTurn combatFlee() {
  CombatTurn turn{CombatCue::Flee, CombatEnding::None};
  combatState.newCombatText.clear();
  ++combatState.playerFleeCount;
  // Works like the enemy's flight: an allowance of 1 makes the first attempt fail and the second
  // succeed, and attacks in between do not clear the count.
  if (combatState.playerFleeCount > playerGetNavigationPlayerFleeRate()) {
    if (const Faction* faction = enemy()) {
      // The change comes before the cap. Fleeing from the police at a standing of 0 gives -15, and
      // the cap of -50 then lowers it to -50; a standing of -40 goes to -55, already under the
      // cap.
      changeStandings(faction->whenPlayerFlees);
      capStanding(*faction, faction->standingCapWhenPlayerFlees);
    }
    turn.ending = CombatEnding::PlayerEscaped;
    return turn;
  }
  combatState.newCombatText = "You try to flee, but the enemy chases you!\n\n";
  turn.ending = combatEnemyTurn(PlayerAction::Fled);
  return turn;
}

CombatEnding combatEnemyTurn(PlayerAction action) {
  // An enemy that gives chase shoots whatever its hull, so it neither surrenders nor flees on this
  // turn.
  if (action == PlayerAction::Fled) return enemyAttack();
  const int hull = combatState.enemyHull;
  const Faction* faction = enemy();
  if (!faction) return hull < 30 ? enemyFlee() : enemyAttack();
  // Has to come before the flight test, because a hull low enough to surrender is also low enough
  // to flee. A trader surrenders at 14, flees from 15 to 49 and shoots from 50 up, unless
  // shouldFlee is set. A pirate flees at 29 and shoots at 30.
  if (faction->surrendersBelowHull && hull < *faction->surrendersBelowHull) return enemySurrender();
  if (hull < faction->fleesBelowHull || (faction->fleesWhenRecognising && combatState.shouldFlee)) return enemyFlee();
  return enemyAttack();
}

CombatOutcome combatKill() {
  killEffects();
  const std::string destroyed = "You have destroyed the enemy ship! ";
  const std::string bounty = bountySentence();
  // Only a 1 finds cargo. The standings and the bounty are already booked by then, whatever the
  // scan brings.
  if (playerGetScanningFindDebris() != 1) {
    std::string text = destroyed + "A scan of the wreckage did not reveal any intact cargo.";
    if (!bounty.empty()) text += " " + bounty;
    return {"okay", "Killed Enemy", text, {}};
  }
  const int index = platform::randomInt(1, static_cast<int>(droppableList.size()));
  // The roll counts from 1 and the list from 0. The upper limit of 13 has to grow with
  // droppableList, or goods past the 13th can never be found.
  const std::string& good = droppableList[static_cast<std::size_t>(std::clamp(index, 1, 13) - 1)];
  const std::string found = destroyed + bounty + "\n\nA scan of the wreckage reveals one intact unit of " + good;
  // One unit needs one free place, so a hold that is exactly full gets the plain popup with no
  // offer. Nothing is loaded here: the good is only named in the returned cargo list.
  if (cargoGetTotal() >= playerGetCargoSize())
    return {"okay", "Killed Enemy", found + ". However, you do not have enough free cargo space to hold it.", {}};
  return {"cargo", "Killed Enemy", found + ". Do you wish to retrieve it?", {{good, 1}}};
}

CombatOutcome combatEnemyFledOutcome() { return {"okay", "Enemy Fled", "The enemy has managed to evade you!", {}}; }

CombatOutcome combatPlayerFledOutcome() { return {"okay", "Fled", "You have successfully fled from the enemy!", {}}; }

CombatOutcome combatArrivedOutcome() {
  return {"okay", "Arrived", "You have arrived at " + combatState.dest + "!", {}};
}

void combatCountIgnore() {
  // Counts up where combatAttack sets back to 0, so the tracker holds the ships ignored since the
  // last attack on police or a trader.
  if (settings.ignoreTracker != -1 && countsTowardIgnoreOffer()) ledgerCount(settings.ignoreTracker);
}

}  // namespace quorvane
