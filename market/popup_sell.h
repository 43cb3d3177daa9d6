#pragma once
// The sell popup: how many held units of one good to sell at the local price, and the sale.
// It shares its layout and quantity controls with the buy popup.
#include <string>

namespace quorvane {

// The three lines of the popup: the price, the average paid, the units held.
std::string sellDescription(const std::string& systemName, const std::string& cargoName);

// Sells `amount` units at the local price: the hold goes down, credits and the system's stock go
// up; the average price paid stays. An amount below 1 sells nothing; one above the units held
// sells them all.
void sellCargo(const std::string& systemName, const std::string& cargoName, int amount);

// Opens the popup for the held good in the system (the player's location).
void popupSell(const std::string& systemName, const std::string& cargoName);
void unloadPopupSell();

}  // namespace quorvane
