#pragma once
// The buy popup: how many units of one good to buy at the local price, within a limit set by the
// free hold space, the system's stock and the player's credits, and the purchase itself.
#include <string>

namespace quorvane {

// Which rule set the purchase limit last.
enum class PurchaseReason { CargoSpace, Stock, Funds };

struct PurchaseLimit {
  int limit = 0;
  PurchaseReason reason = PurchaseReason::CargoSpace;
};

// The free hold space, lowered to the stock when the stock is smaller, lowered to what the
// credits pay for when they do not pay for that many. Ties do not count as limits.
PurchaseLimit buyGetPurchaseLimit(const std::string& systemName, const std::string& cargoName);
// "Due to limited available stock, the most you can purchase is 7."
std::string buyReasonSentence(const PurchaseLimit& limit);
// "Water currently costs 21 cr. " followed by the reason sentence.
std::string buyDescription(const std::string& systemName, const std::string& cargoName,
                           const PurchaseLimit& limit);

// Buys `amount` units at the local price: credits, hold, average price paid (rounded down) and
// stock change together. An amount below 1 buys nothing; one above the purchase limit buys the
// limit, so credits, hold space and stock never go below 0.
void buyCargo(const std::string& systemName, const std::string& cargoName, int amount);

// Opens the popup for the good in the system (the player's location).
void popupBuy(const std::string& systemName, const std::string& cargoName);
void unloadPopupBuy();

}  // namespace quorvane
