/*
 * Builds the popup records that the encounter rules return and applies a few changes those rules
 * share. cargoOutcome starts from okayOutcome and then sets the popup type and the offers, so
 * fields neither touches keep CombatOutcome's defaults. Loot goes through the catalogue lookup and
 * then the ledger.
 */
#include "combat/encounter_rules.h"

#include <algorithm>
#include <utility>

#include "platform/console.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/ledger.h"
#include "state/playerStats.h"

namespace quorvane {

CombatOutcome okayOutcome(std::string title, std::string description) {
  CombatOutcome outcome;
  outcome.title = std::move(title);
  outcome.description = std::move(description);
  return outcome;
}

CombatOutcome cargoOutcome(std::string title, std::string description, std::vector<CargoOffer> cargoList) {
  CombatOutcome outcome = okayOutcome(std::move(title), std::move(description));
  outcome.popupType = "cargo";
  outcome.cargoList = std::move(cargoList);
  return outcome;
}

void combatTakeLoot(const std::vector<CargoOffer>& cargoList) {
  for (const CargoOffer& offer : cargoList) {
    // A null result marks an unknown good, so it is tested before the dereference. A bad offer is
    // logged and skipped; later ones still load.
    CargoRecord* good = cargoTypes.get(offer.cargoName);
    if (!good || offer.units <= 0) {
      platform::consoleError("Cargo offer (" + offer.cargoName + ") refused in popupCombat (popup_combat)");
      continue;
    }
    ledgerAddToHold(*good, offer.units);
  }
}

void combatLand(const std::string& systemName) { player.location = systemName; }

// The reference points into `list` and is valid only as long as that list is.
const std::string& combatDrawFrom(const std::vector<std::string>& list) {
  // With three entries the draw is 1 to 3 and the index 0 to 2.
  const int size = static_cast<int>(list.size());
  // A forced draw outside the range (tests only) is kept inside the list.
  const int drawn = std::clamp(platform::randomInt(1, size), 1, size);
  return list[static_cast<std::size_t>(drawn - 1)];
}

}  // namespace quorvane
