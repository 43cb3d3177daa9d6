#include "market/popup_sell.h"

#include <algorithm>
#include <cstdint>

#include "galaxy/solarsystem.h"
#include "market/menu_buysell.h"
#include "market/popup_trade_shared.h"
#include "platform/console.h"
#include "state/cargo.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {

MarketEntry* findMarketEntry(const std::string& systemName, const std::string& cargoName) {
  auto system = systemList.find(systemName);
  if (system == systemList.end() || !cargoTypes.contains(cargoName)) {
    platform::consoleError("Unknown system or cargo (" + systemName + ", " + cargoName +
                           ") in sellCargo (popup_sell)");
    return nullptr;
  }
  auto entry = system->second.cargoList.find(cargoName);
  if (entry == system->second.cargoList.end()) {
    platform::consoleError("Cargo not in the market (" + cargoName + ") of " + systemName +
                           " in sellCargo (popup_sell)");
    return nullptr;
  }
  return &entry->second;
}

}  // namespace

std::string sellDescription(const std::string& systemName, const std::string& cargoName) {
  const CargoRecord& cargo = cargoTypes.at(cargoName);
  return cargoName + " currently sells for " +
         std::to_string(cargoGetSystemPrice(systemName, cargoName)) + " cr. \n" +
         "You have paid about " + std::to_string(cargo.averagePaid) + " cr for each unit of " +
         cargoName + ".\n" + "You have a total of " + std::to_string(cargo.quantity) +
         " in your cargo hold.";
}

void sellCargo(const std::string& systemName, const std::string& cargoName, int amount) {
  MarketEntry* market = findMarketEntry(systemName, cargoName);
  if (!market) return;
  CargoRecord& cargo = cargoTypes.at(cargoName);
  amount = std::min(amount, cargo.quantity);
  if (amount < 1) return;
  const std::int64_t price = cargoGetSystemPrice(systemName, cargoName);
  cargo.quantity -= amount;
  player.credits += static_cast<int>(price * amount);
  market->inStock += amount;
}

void popupSell(const std::string& systemName, const std::string& cargoName) {
  if (!findMarketEntry(systemName, cargoName)) return;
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
