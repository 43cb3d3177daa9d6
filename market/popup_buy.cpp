/*
 * Opens the shared amount popup set up for buying: the chosen amount is bought first, then the Buy
 * tab is rebuilt from the changed state.
 */
#include "market/popup_buy.h"

#include "market/menu_buysell.h"
#include "market/popup_trade_shared.h"

namespace quorvane {

void popupBuy(const std::string& systemName, const std::string& cargoName) {
  if (!tradeFindRecords(systemName, cargoName, "popupBuy").market) return;
  const PurchaseLimit limit = buyGetPurchaseLimit(systemName, cargoName);
  TradePopupOptions options;
  options.title = cargoName;
  options.text = buyDescription(systemName, cargoName, limit);
  options.limit = limit.limit;
  options.actionLabel = "buy";
  // Both names are captured by value, because this runs after popupBuy has returned.
  options.onAction = [systemName, cargoName](int amount) {
    buyCargo(systemName, cargoName, amount);
    buySellRefreshAfterTrade(MarketTab::Buy);
  };
  popupTradeAmount(options);
}

void unloadPopupBuy() { unloadPopupTradeAmount(); }

}  // namespace quorvane
