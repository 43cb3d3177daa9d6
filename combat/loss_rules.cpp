/*
 * Settles an insured loss in one call: the payout, then the wiping of hold and upgrades, then the
 * popup to show. combatPlayerDestroyed calls it for any insurance level above 0.
 */
#include "combat/loss_rules.h"

#include "state/cargo.h"
#include "state/ledger.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {
constexpr int kAdvancedInsurance = 2;
}  // namespace

CombatOutcome insuredShipLoss() {
  std::string text =
      "The reactor of your ship begins to overload! You run to the escape pod and jettison yourself away as the "
      "reactor goes critical and explodes! A passing vessel picks you up and transports you to the system.";
  if (player.upgradeInsurance == kAdvancedInsurance) {
    text += " Insurance pays for a new ship, and gives you credits equal to the value of your upgrades.";
    // Paid while the upgrade levels still stand, because the loop further down sets them to 0.
    ledgerEarn(playerGetTotalUpgradeValue());
  } else {
    text += " Insurance pays for a new ship, but without any upgrades.";
  }
  for (const std::string& good : droppableList) ledgerSetHold(cargoTypes[good], 0);
  // Pointers to members let one loop reset six separate fields; an upgrade missing from this list
  // would survive the loss.
  for (int PlayerRecord::*level :
       {&PlayerRecord::upgradeShields, &PlayerRecord::upgradeWeapons, &PlayerRecord::upgradeNavigation,
        &PlayerRecord::upgradeCargo, &PlayerRecord::upgradeScanning, &PlayerRecord::upgradeInsurance})
    player.*level = 0;
  return okayOutcome("Destroyed", text);
}

}  // namespace quorvane
