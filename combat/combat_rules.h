#pragma once
// The rules of a journey step and of a fight: the combat state, the encounter roll, the three
// factions' openings, the player's attack and flight, the enemy's answer and a destroyed enemy.
// Plain functions over the program-wide records, no display objects: the combat screen
// (combat/combat.h) calls them, plays the cues they name and shows what they wrote.
//
//   combatBeginStep("Sol");                      // a step: enemy reset, shields regenerated
//   if (auto faction = combatRollEncounter()) {  // met someone
//     CombatOpening opening = combatOpening(*faction);
//     if (!opening.pass) ...                     // show combatState.newCombatText, opening.buttons
//   }
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "galaxy/solarsystem.h"
#include "state/playerStats.h"

namespace quorvane {

// The journey and the ship met, one instance for the whole program. Every step resets the enemy
// and both flee counters, so nothing carries from one encounter to the next.
struct CombatState {
  std::string dest;        // destination system of the journey
  int dist = 0;            // AU still to go after the current step, 19 down to 0
  std::string aiType;      // "pirate", "police" or "trader"
  int enemyShields = 100;  // never below 0
  int enemyHull = 100;
  int enemyFleeCount = 0;     // the enemy's flee attempts in this encounter
  int playerFleeCount = 0;    // the player's flee attempts in this encounter
  bool shouldFlee = false;    // a trader who recognised the player flees when attacked
  std::string newCombatText;  // what the combat text area shows
};

// The one combat state of the program.
extern CombatState combatState;

// The factions and what differs between them.
// A change to each of the player's three standings.
struct StandingChange {
  int pirates = 0;
  int police = 0;
  int traders = 0;
};

struct Faction {
  std::string_view aiType;                // "pirate"
  std::string_view shownName;             // "Pirate", as the enemy stats label shows it
  std::string_view metAs;                 // "a pirate", as the opening sentence names it
  std::string_view shipImages[4];         // by shield state: full, medium, low, none
  std::string SystemRecord::*population;  // the destination's population of the faction's ships
  int PlayerRecord::*standing;            // the player's standing with the faction
  int PlayerRecord::*killCount;           // the faction's ships the player destroyed
  // What a fight costs or earns.
  int extraDamage;                         // added to each hit the enemy lands
  std::optional<int> standingCapOnAttack;  // attacking holds the standing at most at this
  StandingChange whenEnemyEscapes;
  StandingChange whenPlayerFlees;
  std::optional<int> standingCapWhenPlayerFlees;
  StandingChange whenDestroyed;
  int bounty;                    // credits for a destroyed ship
  bool countsTowardIgnoreOffer;  // meeting and letting it go counts towards the auto-ignore offer
  // How its ships fight back: below these hull figures they surrender or try to flee, and one
  // that recognised the player (combatState.shouldFlee) flees at once if the faction heeds that.
  std::optional<int> surrendersBelowHull;
  int fleesBelowHull;
  bool fleesWhenRecognising;
};
// The faction of that aiType, or nullptr for any other text.
const Faction* combatFaction(std::string_view aiType);

// ---------------------------------------------------------------------------------------------
// The buttons of the combat screen

enum class CombatButton { Attack, Flee, Yield, Submit, Ignore, Trade, Board };
// The button's label: "attack", "flee", "yield", "submit", "ignore", "trade", "board".
std::string_view combatButtonLabel(CombatButton button);

// The situations of an encounter, each with its three slots (left, middle, right).
enum class CombatButtonSet {
  Demand,     // a pirate or the police demand surrender: attack, flee, yield
  Search,     // the police want to search: attack, flee, submit
  LeftAlone,  // unseen, ignored, or a trader fleeing: attack, -, ignore
  Trade,      // a trader wishes to trade: attack, trade, ignore
  Attack,     // after every attack or flee: attack, flee, yield
  Surrender,  // after a trader surrenders: attack, board, ignore
};
// The slots of a set; an empty optional is an empty slot.
struct CombatSlots {
  std::optional<CombatButton> left, middle, right;
};
CombatSlots combatButtonSlots(CombatButtonSet set);

// ---------------------------------------------------------------------------------------------
// A journey step

// Start of a step: the enemy back at 100 shields and hull, both flee counters 0, the player's
// shields regenerated once (capped at their maximum), `dest` set.
void combatBeginStep(const std::string& systemName);
// The step flies one AU of the `jumpDistance` still to go (at least 1): what remains after it,
// never below 0, becomes combatState.dist.
void combatFlyOneAU(int jumpDistance);

// The faction roll (1 pirate, 2 police, 3 trader) and the meeting roll against the destination's
// population of that faction. The faction met, or nothing. An unknown destination meets nobody.
std::optional<std::string> combatRollEncounter();

// How an encounter opens. `pass` means the ship leaves the player alone and the ignore settings
// skip it: nothing is shown and the journey goes on. Otherwise newCombatText holds the opening
// text and `buttons` the situation's set.
struct CombatOpening {
  bool pass = false;
  CombatButtonSet buttons = CombatButtonSet::LeftAlone;
};
// Sets aiType, the enemy at 100/100, and runs the faction's opening with its rolls.
CombatOpening combatOpening(const std::string& aiType);

// "The pirate demands your surrender." with the distance line in front of it:
// "12 AU from Sirius, you encounter a pirate.\n\nThe pirate demands your surrender."
std::string combatOpeningText(const std::string& aiType, const std::string& situation);

// The note under the police's wish to search, by the illegal goods held.
std::string combatSearchNote();

// ---------------------------------------------------------------------------------------------
// The fight

enum class CombatCue { None, Hit, Miss, Flee };

// What comes of the player's action once the enemy has answered.
enum class CombatEnding {
  None,             // the fight goes on: redraw the screen
  Surrendered,      // a trader surrendered: show the surrender set and redraw
  EnemyDestroyed,   // show combatKill()'s outcome
  EnemyEscaped,     // "Enemy Fled"
  PlayerEscaped,    // "Fled"
  PlayerDestroyed,  // the player's ship is lost: the defeat ending follows, nothing is redrawn
};

struct CombatTurn {
  CombatCue cue = CombatCue::None;
  CombatEnding ending = CombatEnding::None;
};

// "attack": the ignore tracker, the reputation cost of attacking police or a trader, the hit roll
// (which reseeds the generator), the damage with the shields' excess carried into the hull, then,
// unless the enemy was destroyed, the enemy's answer. newCombatText holds both halves.
CombatTurn combatAttack();
// "flee": one more attempt; past the navigation allowance the player escapes (with the
// reputation cost), otherwise the enemy answers.
CombatTurn combatFlee();

// The damage of one hit on the enemy, boost included, taken off the shields with the excess
// carried into the hull, or off the hull when the shields are down. Returns the total damage.
int combatDamageEnemy(int roll);

// The enemy's answer to "attacked" or to "fled".
enum class PlayerAction { Attacked, Fled };
CombatEnding combatEnemyTurn(PlayerAction action);

// A cargo entry offered by an outcome popup: a good and a number of units.
struct CargoOffer {
  std::string cargoName;
  int units = 0;
};

// What an outcome popup shows: "okay" or "cargo", its title, its text and the cargo offered.
struct CombatOutcome {
  std::string popupType = "okay";
  std::string title;
  std::string description;
  std::vector<CargoOffer> cargoList;
};

// The enemy destroyed: kills, reputation, the pirate's bounty, and the debris roll, giving the
// "Killed Enemy" popup.
CombatOutcome combatKill();
// The popups of the other two endings of a fight.
CombatOutcome combatEnemyFledOutcome();
CombatOutcome combatPlayerFledOutcome();
// The arrival at the destination.
CombatOutcome combatArrivedOutcome();

// "ignore" on police or a trader counts towards the auto-ignore offer (pirates never count; a
// tracker at -1 stays -1).
void combatCountIgnore();

}  // namespace quorvane
