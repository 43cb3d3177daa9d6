#include "market/popup_buy.h"

#include <algorithm>
#include <cstdint>

#include "galaxy/solarsystem.h"
#include "market/menu_buysell.h"
#include "market/popup_trade_shared.h"
#include "state/cargo.h"
#include "state/cargo_price.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {

const char* reasonPrefix(PurchaseReason reason) {
  switch (reason) {
    case PurchaseReason::Stock:
      return "Due to limited available stock, the most you can purchase is ";
    case PurchaseReason::Funds:
      return "Due to a lack of funds, the most you can purchase is ";
    case PurchaseReason::CargoSpace:
      break;
  }
  return "Due to a lack of available cargo space in your ship, the most you can purchase is ";
}

}  // namespace

PurchaseLimit buyGetPurchaseLimit(const std::string& systemName, const std::string& cargoName) {
  TradeRecords records = tradeFindRecords(systemName, cargoName, "buyGetPurchaseLimit");
  if (!records.market) return {0, PurchaseReason::CargoSpace};
  PurchaseLimit result{cargoGetRemainingSpace(), PurchaseReason::CargoSpace};
  if (records.market->inStock < result.limit) result = {records.market->inStock, PurchaseReason::Stock};
  const std::int64_t price = cargoGetSystemPrice(systemName, cargoName);
  if (player.credits < price * result.limit) {
    const auto affordable = price > 0 ? player.credits / price : 0;
    result = {static_cast<int>(std::max<std::int64_t>(affordable, 0)), PurchaseReason::Funds};
  }
  return result;
}

std::string buyReasonSentence(const PurchaseLimit& limit) {
  return reasonPrefix(limit.reason) + std::to_string(limit.limit) + ".";
}

std::string buyDescription(const std::string& systemName, const std::string& cargoName,
                           const PurchaseLimit& limit) {
  return cargoName + " currently costs " +
         std::to_string(cargoGetSystemPrice(systemName, cargoName)) + " cr. " +
         buyReasonSentence(limit);
}

void buyCargo(const std::string& systemName, const std::string& cargoName, int amount) {
  TradeRecords records = tradeFindRecords(systemName, cargoName, "buyCargo");
  if (!records.market) return;
  amount = std::min(amount, buyGetPurchaseLimit(systemName, cargoName).limit);
  if (amount < 1) return;
  const std::int64_t price = cargoGetSystemPrice(systemName, cargoName);
  CargoRecord& cargo = *records.cargo;
  const std::int64_t newTotal =
      price * amount + static_cast<std::int64_t>(cargo.averagePaid) * cargo.quantity;
  cargo.quantity += amount;
  player.credits -= static_cast<int>(price * amount);
  records.market->inStock -= amount;
  cargo.averagePaid = static_cast<int>(newTotal / cargo.quantity);
}

void popupBuy(const std::string& systemName, const std::string& cargoName) {
  if (!tradeFindRecords(systemName, cargoName, "popupBuy").market) return;
  const PurchaseLimit limit = buyGetPurchaseLimit(systemName, cargoName);
  TradePopupOptions options;
  options.title = cargoName;
  options.text = buyDescription(systemName, cargoName, limit);
  options.limit = limit.limit;
  options.actionLabel = "buy";
  options.onAction = [systemName, cargoName](int amount) {
    buyCargo(systemName, cargoName, amount);
    buySellRefreshAfterTrade(MarketTab::Buy);
  };
  popupTrade(options);
}

void unloadPopupBuy() { unloadPopupTrade(); }

}  // namespace quorvane
