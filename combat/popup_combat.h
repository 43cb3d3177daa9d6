#pragma once
// The outcome popup, the common end of every encounter and of every journey: it tells what
// happened, may offer cargo to take, and when it closes it either queues the next journey step
// or lands the ship at the destination (its planet background, then its system main screen,
// which saves the game). Either way it ends the current step with closeCombat().
//
//   popupCombat("okay", combatState.dest, combatState.dist, "Fled", "You have successfully ...");
//   popupCombat(combatKill());   // the same, from a rule's outcome, with the current journey
#include <string>
#include <vector>

#include "combat/combat_rules.h"

namespace quorvane {

// popupType "okay" (one button) or "cargo" ("take" and "leave"); dist 0 means the ship arrives.
void popupCombat(const std::string& popupType, const std::string& systemName, int dist, const std::string& title,
                 const std::string& description, const std::vector<CargoOffer>& cargoList = {});
// An outcome of the rules, carrying combatState's dest and dist.
void popupCombat(const CombatOutcome& outcome);
// An outcome with an explicit distance (the insured loss passes 0).
void popupCombat(const CombatOutcome& outcome, int dist);

// Removes the popup and routes onward: the next step while dist is above 0, otherwise the
// arrival; then closeCombat().
void unloadPopupCombat(const std::string& systemName, int dist);

// Whether the outcome popup is shown.
bool popupCombatShown();

}  // namespace quorvane
