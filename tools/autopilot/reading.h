#pragma once
// Reading the screens' texts: numbers in labels, the market's rows, the combat screen's stats,
// a trader's offer. Pure functions over what the display tree shows, so they can be tested alone.
#include <optional>
#include <string>
#include <vector>

#include "tools/driver/shown.h"

namespace quorvane::autopilot {

// The whole number (with its sign) that follows `key` in text: "Credits: 4000" after "Credits: ".
std::optional<int> numberAfter(const std::string& text, const std::string& key);
// The whole number text begins with, sign included: "+12 cr" -> 12, "-5%" -> -5.
std::optional<int> leadingNumber(const std::string& text);

// One row of the market's list as shown: the good, its price, the units in stock (buy tab) or
// held (sell tab), the difference from the galactic average, and where its button is.
struct MarketRowSeen {
  std::string good;
  int price = 0;
  int units = 0;
  int averageDiff = 0;  // local price less the galactic average
  platform::Vec2 button{};
  bool buttonWhole = false;  // the whole button is inside the list, not clipped
};
// The rows whose button shows `buttonLabel` ("buy" or "sell"), top to bottom. A row is the texts
// whose middles share a line.
std::vector<MarketRowSeen> marketRows(const std::vector<driver::ShownText>& texts, const std::string& buttonLabel);

// "You:\n\nShields: 80%\nHull: 100%" and the enemy's alike.
struct ShipStats {
  std::string name;
  int shields = 0, hull = 0;
};
std::optional<ShipStats> shipStats(const std::string& text);

// A trader's offer to buy the hold's good: what he pays and what it cost.
struct TraderBid {
  std::string good;
  int unitPrice = 0, averagePaid = 0;
};
std::optional<TraderBid> traderBid(const std::string& text);

}  // namespace quorvane::autopilot
