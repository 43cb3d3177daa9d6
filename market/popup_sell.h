#pragma once
// The sell popup: how many held units of one good to sell at the local price (the sale is in
// state/trade.h).
// It shares its layout and quantity controls with the buy popup.
#include <string>

#include "state/trade.h"

namespace quorvane {

// Opens the popup for the held good in the system (the player's location).
void popupSell(const std::string& systemName, const std::string& cargoName);
void unloadPopupSell();

}  // namespace quorvane
