#pragma once
// The buy popup: how many units of one good to buy at the local price, within the purchase limit
// of state/trade.h, which also makes the purchase.
#include <string>

#include "state/trade.h"

namespace quorvane {

// Opens the popup for the good in the system (the player's location).
void popupBuy(const std::string& systemName, const std::string& cargoName);
void unloadPopupBuy();

}  // namespace quorvane
