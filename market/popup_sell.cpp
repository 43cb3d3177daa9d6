#include "market/popup_sell.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "galaxy/solarsystem.h"
#include "market/menu_buysell.h"
#include "market/popup_trade_shared.h"
#include "state/cargo.h"
#include "state/cargo_price.h"
#include "state/playerStats.h"

namespace quorvane {

std::string sellDescription(const std::string& systemName, const std::string& cargoName) {
  const CargoRecord& cargo = cargoTypes.at(cargoName);
  return cargoName + " currently sells for " +
         std::to_string(cargoGetSystemPrice(systemName, cargoName)) + " cr. \n" +
         "You have paid about " + std::to_string(cargo.averagePaid) + " cr for each unit of " +
         cargoName + ".\n" + "You have a total of " + std::to_string(cargo.quantity) +
         " in your cargo hold.";
}

void sellCargo(const std::string& systemName, const std::string& cargoName, int amount) {
  TradeRecords records = tradeFindRecords(systemName, cargoName, "sellCargo");
  if (!records.market) return;
  CargoRecord& cargo = *records.cargo;
  amount = std::min(amount, cargo.quantity);
  if (amount < 1) return;
  const std::int64_t earned = std::int64_t{cargoGetSystemPrice(systemName, cargoName)} * amount;
  cargo.quantity -= amount;
  player.credits = static_cast<int>(std::min<std::int64_t>(player.credits + earned, INT_MAX));
  records.market->inStock += amount;
}

void popupSell(const std::string& systemName, const std::string& cargoName) {
  if (!tradeFindRecords(systemName, cargoName, "popupSell").market) return;
  TradePopupOptions options;
  options.title = cargoName;
  options.text = sellDescription(systemName, cargoName);
  options.limit = cargoTypes.at(cargoName).quantity;
  options.actionLabel = "sell";
  options.onAction = [systemName, cargoName](int amount) {
    sellCargo(systemName, cargoName, amount);
    buySellRefreshAfterTrade(MarketTab::Sell);
  };
  popupTrade(options);
}

void unloadPopupSell() { unloadPopupTrade(); }

}  // namespace quorvane
