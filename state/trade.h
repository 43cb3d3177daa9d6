#pragma once
// The trade rules, without any screen: what a market entry and a good are, how many units can be
// bought and why, the purchase with its average price paid, the sale, and how a typed amount is
// read. The market's buy and sell popups and a trader met on a journey both call them.
//
//   const PurchaseLimit limit = buyGetPurchaseLimit(player.location, "Water");
//   buyCargo(player.location, "Water", std::min(wanted, limit.limit));
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "galaxy/solarsystem.h"
#include "state/cargo.h"

namespace quorvane {

// The market entry of the good in the system and the good's catalogue record. Both are null,
// after an "ERROR: " line naming the caller, when the system, the good or its market entry is
// unknown.
struct TradeRecords {
  MarketEntry* market = nullptr;
  CargoRecord* cargo = nullptr;
};
TradeRecords tradeFindRecords(const std::string& systemName, const std::string& cargoName, const char* caller);

// The field's text as a whole number: an optional minus sign followed by digits and nothing else.
// Numbers too long for an int are saturated, so they stay beyond any limit.
std::optional<int> tradeParseNumber(std::string_view text);

// The amount the action button trades: a text that is not a number gives 0, a number above the
// limit gives the limit, a number below 0 gives 0.
int tradeAmountFromText(std::string_view text, int limit);

// A finished entry in the field: a text that is not a number or a number below 1 becomes 1, a
// number above the limit becomes the limit.
int tradeClampEntry(std::string_view text, int limit);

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
std::string buyDescription(const std::string& systemName, const std::string& cargoName, const PurchaseLimit& limit);

// The arithmetic of a trade at a given unit price, whoever the other side is (a market, or a
// trader met on a journey). The callers check the amount against the hold, the stock and the
// credits first.
// The average price paid once `amount` more units at `unitPrice` each join the units held: the
// total paid for all of them over their number, rounded down. With no units at all, 0.
int tradeAverageAfterPurchase(const CargoRecord& cargo, int amount, std::int64_t unitPrice);
// `amount` units into the hold at `unitPrice` each: credits down by the total, the average price
// paid updated.
void tradeBuyAtPrice(CargoRecord& cargo, int amount, std::int64_t unitPrice);
// `amount` units out of the hold at `unitPrice` each: credits up by the total, held within their
// ceiling; the average price paid stays.
void tradeSellAtPrice(CargoRecord& cargo, int amount, std::int64_t unitPrice);

// Buys `amount` units at the local price: credits, hold, average price paid (rounded down) and
// stock change together. An amount below 1 buys nothing; one above the purchase limit buys the
// limit, so credits, hold space and stock never go below 0.
void buyCargo(const std::string& systemName, const std::string& cargoName, int amount);

// The three lines of the popup: the price, the average paid, the units held.
std::string sellDescription(const std::string& systemName, const std::string& cargoName);

// Sells `amount` units at the local price: the hold goes down, credits and the system's stock go
// up; the average price paid stays. An amount below 1 sells nothing; one above the units held
// sells them all.
void sellCargo(const std::string& systemName, const std::string& cargoName, int amount);

}  // namespace quorvane
