#pragma once
// What the buy and the sell popup have in common: one layout (title, text, the quantity field
// with "-", "+" and "max", the close button, an action button and "cancel"), reading the field
// with the trade rules of state/trade.h. popup_buy and popup_sell only supply the text, the limit
// and what the action does.
#include <functional>
#include <string>

#include "state/trade.h"

namespace quorvane {

struct TradePopupOptions {
  std::string title;
  std::string text;
  int limit = 1;
  std::string actionLabel;                   // "buy" or "sell"
  std::function<void(int amount)> onAction;  // after the popup has closed
};

// Opens the amount popup of a market trade. Any such popup still open is closed first. (The
// trader met on a journey has a popup of its own, combat/popup_trade.h.)
void popupTradeAmount(const TradePopupOptions& options);
// Removes every element of the popup; harmless when none is open.
void unloadPopupTradeAmount();
// True while the amount popup is open: a trade is being chosen, not yet made.
bool tradeAmountPopupOpen();

}  // namespace quorvane
