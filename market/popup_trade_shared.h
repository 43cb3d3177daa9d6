#pragma once
// What the buy and the sell popup have in common: one layout (title, text, the quantity field
// with "-", "+" and "max", the close button, an action button and "cancel") and one way of
// turning the field into an amount. popup_buy and popup_sell only supply the text, the limit and
// what the action does.
#include <functional>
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
TradeRecords tradeFindRecords(const std::string& systemName, const std::string& cargoName,
                              const char* caller);

// The field's text as a whole number: an optional minus sign followed by digits and nothing else.
// Numbers too long for an int are saturated, so they stay beyond any limit.
std::optional<int> tradeParseNumber(std::string_view text);

// The amount the action button trades: a text that is not a number gives 0, a number above the
// limit gives the limit, a number below 0 gives 0.
int tradeAmountFromText(std::string_view text, int limit);

// A finished entry in the field: a text that is not a number or a number below 1 becomes 1, a
// number above the limit becomes the limit.
int tradeClampEntry(std::string_view text, int limit);

struct TradePopupOptions {
  std::string title;
  std::string text;
  int limit = 1;
  std::string actionLabel;                // "buy" or "sell"
  std::function<void(int amount)> onAction;  // after the popup has closed
};

// Opens the popup. Any trade popup still open is closed first.
void popupTrade(const TradePopupOptions& options);
// Removes every element of the popup; harmless when none is open.
void unloadPopupTrade();

}  // namespace quorvane
