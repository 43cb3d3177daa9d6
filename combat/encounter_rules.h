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

// Found, robbed or boarded cargo comes aboard free: only the units change, never the average price
// paid. An offer of a good the catalogue lacks, or of no units, is refused with an "ERROR: " line.
void combatTakeLoot(const std::vector<CargoOffer>& cargoList);

// The journey's end: the ship lies at `systemName`.
void combatLand(const std::string& systemName);

// One entry of `list` drawn uniformly (a draw from 1 to the list's size); `list` is not empty.
const std::string& combatDrawFrom(const std::vector<std::string>& list);

}  // namespace quorvane
