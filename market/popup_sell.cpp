/*
 * Opens the shared amount popup set up for selling, with the units held as the upper limit, and
 * rebuilds the Sell tab after the sale.
 */
#include "market/popup_sell.h"

#include "market/menu_buysell.h"
#include "market/popup_trade_shared.h"

namespace quorvane {

void popupSell(const std::string& systemName, const std::string& cargoName) {
  if (!tradeFindRecords(systemName, cargoName, "popupSell").market) return;
  TradePopupOptions options;
  options.title = cargoName;
  options.text = sellDescription(systemName, cargoName);
  options.limit = cargoTypes.at(cargoName).quantity;
  options.actionLabel = "sell";
  options.onAction = [systemName, cargoName](int amount) {
    // Sell before the refresh, so the rebuilt list reads the new holding.
    sellCargo(systemName, cargoName, amount);
    buySellRefreshAfterTrade(MarketTab::Sell);
  };
  popupTradeAmount(options);
}

void unloadPopupSell() { unloadPopupTradeAmount(); }

}  // namespace quorvane
