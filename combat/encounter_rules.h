#pragma once
// What the rules that end an encounter share: building the outcome popup they hand to the
// screens (CombatOutcome, combat/combat_rules.h), and the small money and reputation helpers.
//
// The rules (yielding, searches, bribes, boarding, the trader's offers, the loss of the ship) run
// without any screen: each changes the player record and the hold and returns what the player is
// told, so a test can call it with forced draws and read the result.
//
//   CombatOutcome outcome = yieldToPirate();
//   // outcome.title == "Looted", outcome.description == "The pirate boards your ship, ..."
#include <cstdint>
#include <string>
#include <vector>

#include "combat/combat_rules.h"

namespace quorvane {

// An outcome popup with one "okay" button.
CombatOutcome okayOutcome(std::string title, std::string description);
// An outcome popup offering cargo with "take" and "leave".
CombatOutcome cargoOutcome(std::string title, std::string description, std::vector<CargoOffer> cargoList);

// Takes up to `amount` credits, never going below 0. Credits already below 0 (only a damaged save
// holds them) stay as they are: a fine never gives money back. Returns the credits taken.
std::int64_t combatTakeCredits(std::int64_t amount);
// Adds credits (or takes them, when negative), saturating at the limits of an int.
void combatAddCredits(std::int64_t amount);
// Adds to a reputation or counter, saturating at the limits of an int, so a stored extreme value
// can neither wrap around nor overflow.
void combatAddClamped(int& value, std::int64_t amount);

// One entry of `list` drawn uniformly (a draw from 1 to the list's size); `list` is not empty.
const std::string& combatDrawFrom(const std::vector<std::string>& list);

}  // namespace quorvane
