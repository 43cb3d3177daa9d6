/*
 * Works out how many units of a good can change hands in a system, then carries the trade out. The
 * named purchase and sale look up the market and the good together, cap the amount, and hand it to
 * the functions that work at a given unit price; those change credits and hold through the ledger,
 * while the market's stock is changed by buyCargo and sellCargo themselves. Typed amounts share
 * one parser, and its two callers differ in what unreadable text becomes: 0 for a trade, 1 for the
 * field.
 */
#include "state/trade.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/console.h"
#include "state/amounts.h"
#include "state/cargo_price.h"
#include "state/ledger.h"
#include "state/playerStats.h"

namespace quorvane {

TradeRecords tradeFindRecords(const std::string& systemName, const std::string& cargoName, const char* caller) {
  SystemRecord* system = systemList.get(systemName);
  CargoRecord* cargo = cargoTypes.get(cargoName);
  MarketEntry* market = system ? system->cargoList.get(cargoName) : nullptr;
  if (!cargo || !market) {
    platform::consoleError("No market for (" + cargoName + ") in the system (" + systemName + ") in " + caller +
                           " (market)");
    // Both pointers are null even if the good itself was found, so callers need to test only
    // `market`.
    return {};
  }
  return {market, cargo};
}

std::optional<int> tradeParseNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Tested after the sign is removed, so a lone "-" is refused like an empty text.
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Capping at every digit keeps the next multiplication far inside long long, and the result
    // fits an int with either sign: "-99999999999" gives -2147483647.
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  return static_cast<int>(negative ? -value : value);
}

int tradeAmountFromText(std::string_view text, int limit) {
  const int amount = std::min(tradeParseNumber(text).value_or(0), limit);
  return std::max(amount, 0);
}

int tradeClampEntry(std::string_view text, int limit) {
  int entry = tradeParseNumber(text).value_or(1);
  if (entry < 1) entry = 1;
  // The cap comes last, so the limit wins over the minimum of 1: with a limit of 0 any text gives
  // 0.
  if (entry > limit) entry = limit;
  return entry;
}

namespace {

const char* reasonPrefix(PurchaseReason reason) {
  switch (reason) {
    case PurchaseReason::Stock: return "Due to limited available stock, the most you can purchase is ";
    case PurchaseReason::Funds: return "Due to a lack of funds, the most you can purchase is ";
    case PurchaseReason::CargoSpace: break;
  }
  return "Due to a lack of available cargo space in your ship, the most you can purchase is ";
}

}  // namespace

PurchaseLimit buyGetPurchaseLimit(const std::string& systemName, const std::string& cargoName) {
  TradeRecords records = tradeFindRecords(systemName, cargoName, "buyGetPurchaseLimit");
  if (!records.market) return {0, PurchaseReason::CargoSpace};
  // A hold may stand over its size (an insured loss keeps what no longer fits): no room is 0.
  PurchaseLimit result{std::max(cargoGetRemainingSpace(), 0), PurchaseReason::CargoSpace};
  // The strict comparison keeps the earlier reason on a tie: room for 7 and a stock of 7 still
  // reports cargo space.
  if (records.market->inStock < result.limit) result = {records.market->inStock, PurchaseReason::Stock};
  const std::int64_t price = cargoGetSystemPrice(systemName, cargoName);
  if (player.credits < price * result.limit) {
    // With 100 credits, a price of 21 and a limit of 10, 210 is too much and 100 / 21 leaves 4.
    // The price test prevents a division by zero.
    const auto affordable = price > 0 ? player.credits / price : 0;
    result = {static_cast<int>(std::max<std::int64_t>(affordable, 0)), PurchaseReason::Funds};
  }
  return result;
}

std::string buyReasonSentence(const PurchaseLimit& limit) {
  return reasonPrefix(limit.reason) + std::to_string(limit.limit) + ".";
}

std::string buyDescription(const std::string& systemName, const std::string& cargoName, const PurchaseLimit& limit) {
  return cargoName + " currently costs " + std::to_string(cargoGetSystemPrice(systemName, cargoName)) + " cr. " +
         buyReasonSentence(limit);
}

int tradeAverageAfterPurchase(const CargoRecord& cargo, int amount, std::int64_t unitPrice) {
  const std::int64_t units = std::int64_t{cargo.quantity} + amount;
  if (units <= 0) return 0;
  // Summed in 64 bits. Holding 10 units at 20 and adding 5 at 27 gives 335 / 15, stored as 22.
  const std::int64_t total = unitPrice * amount + std::int64_t{cargo.averagePaid} * cargo.quantity;
  return static_cast<int>(total / units);
}

void tradeBuyAtPrice(CargoRecord& cargo, int amount, std::int64_t unitPrice) {
  // The average must be set before the hold grows, because it weighs the old quantity against the
  // new units.
  ledgerSetAveragePaid(cargo, tradeAverageAfterPurchase(cargo, amount, unitPrice));
  ledgerAddToHold(cargo, amount);
  ledgerPay(unitPrice * amount);
}

void tradeSellAtPrice(CargoRecord& cargo, int amount, std::int64_t unitPrice) {
  ledgerTakeFromHold(cargo, amount);
  ledgerEarn(unitPrice * amount);
}

void buyCargo(const std::string& systemName, const std::string& cargoName, int amount) {
  TradeRecords records = tradeFindRecords(systemName, cargoName, "buyCargo");
  if (!records.market) return;
  // The limit is worked out afresh here, so an amount chosen earlier cannot exceed the present
  // stock, room or credits.
  amount = std::min(amount, buyGetPurchaseLimit(systemName, cargoName).limit);
  if (amount < 1) return;
  tradeBuyAtPrice(*records.cargo, amount, cargoGetSystemPrice(systemName, cargoName));
  records.market->inStock -= amount;
}

std::string sellDescription(const std::string& systemName, const std::string& cargoName) {
  const CargoRecord& cargo = cargoTypes.at(cargoName);
  return cargoName + " currently sells for " + std::to_string(cargoGetSystemPrice(systemName, cargoName)) + " cr. \n" +
         "You have paid about " + std::to_string(cargo.averagePaid) + " cr for each unit of " + cargoName + ".\n" +
         "You have a total of " + std::to_string(cargo.quantity) + " in your cargo hold.";
}

void sellCargo(const std::string& systemName, const std::string& cargoName, int amount) {
  TradeRecords records = tradeFindRecords(systemName, cargoName, "sellCargo");
  if (!records.market) return;
  amount = std::min(amount, records.cargo->quantity);
  if (amount < 1) return;
  tradeSellAtPrice(*records.cargo, amount, cargoGetSystemPrice(systemName, cargoName));
  records.market->inStock = addWithin(records.market->inStock, amount, kStockCeiling);
}

}  // namespace quorvane
