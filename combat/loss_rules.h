#pragma once
// The loss of an insured ship: it is replaced without its upgrades and its trade goods, and
// advanced insurance pays the upgrades' value.
#include "combat/encounter_rules.h"

namespace quorvane {

// The insured loss: pays out advanced insurance, empties the 13 trade goods (quest goods stay)
// and sets all six upgrade levels, insurance included, to 0. Returns the "Destroyed" popup.
CombatOutcome insuredShipLoss();

}  // namespace quorvane
