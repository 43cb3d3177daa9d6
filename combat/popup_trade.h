#pragma once
// The trader exchange popup: a trader met on the way hails the ship and makes one offer
// (combat/trader_rules.h); "yes" takes it, "no" declines, and the journey goes on.
#include <string>

namespace quorvane {

// The "trade" button of the combat screen: trader reputation + 5 for trading, then the popup.
void onTradeButtonEvent();
// Builds a new offer and shows it over the combat screen: "yes" and "no", or only "okay" for an
// offer the credits do not cover.
void popupTrade(const std::string& systemName, int dist);
// Removes the popup, queues the next journey step and ends the current one.
void unloadPopupTrade(const std::string& systemName, int dist);

}  // namespace quorvane
