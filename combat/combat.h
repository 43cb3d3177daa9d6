#pragma once
// The combat screen: one journey step of 1 AU, the scene of the event "openCombat". A step
// regenerates the shields and rolls whether a ship is met; a step that meets nobody (or a ship
// the ignore settings skip) queues the next step and completes at once, showing nothing. An
// encounter shows the frame, the enemy ship by its shield state, both stats labels, the combat
// text and up to three buttons.
//
//   registerCombatEvent();                  // once at program start
//   addEvent(Scene::openCombat, {"Corvi", 20});  // the galaxy map's jump
//
// Every button acts through one table of actions (combatSetButtonAction): this module fills in
// "attack", "flee" and "ignore"; the endings built elsewhere (yield, submit, board, trade) plug
// themselves in the same way. A button whose action is not set is left out of its set, so no
// button is ever shown that leads nowhere. The loss of the player's ship plugs in through
// combatSetDefeatAction.
#include <functional>
#include <string>

#include "combat/combat_rules.h"

namespace quorvane {

// The handler of "openCombat": one journey step (enemy reset, shields regenerated, the frame
// shown), then combatIncrementTravel.
void openCombat(const std::string& systemName, int jumpDistance);
// The step's roll and opening: the arrival popup at distance 0, otherwise the encounter roll and
// the faction's opening, or a pass.
void combatIncrementTravel(int jumpDistance);
// Ends the step: removes the whole combat screen, then completes "openCombat".
void closeCombat();
// Queues the next step with (dest, dist) and ends this one.
void combatPass();

// Redraws the ship picture, both stats labels and the combat text from combatState.
void updateStats();
// Replace every button on the screen by a named set.
void combatShowButtons(CombatButtonSet set);
void combatSetAttackButtons();     // attack, flee, yield
void combatSetSurrenderButtons();  // attack, board, ignore

// The button actions of this module, on release.
void onAttackButtonEvent();
void onFleeButtonEvent();
void onIgnoreButtonEvent();

// Registers openCombat with the scene queue and the attack, flee and ignore actions (once at
// program start).
void registerCombatEvent();

// Plug-in points for the endings of an encounter. The action runs when a touch that pressed the
// button is released on it. An empty function takes the button out of every set.
using CombatAction = std::function<void()>;
void combatSetButtonAction(CombatButton button, CombatAction action);
bool combatHasButtonAction(CombatButton button);
// Runs when an enemy shot brings the hull below 1; nothing is redrawn after it.
void combatSetDefeatAction(CombatAction action);

// Whether the combat screen is shown (an encounter or the arrival popup's step).
bool combatShown();

}  // namespace quorvane
