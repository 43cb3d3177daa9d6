#include "tools/autopilot/strategy.h"

#include <algorithm>
#include <climits>

namespace quorvane::autopilot {

namespace {

// A market seen more than this many jumps ago no longer tells its prices.
constexpr int kPricesKeepFor = 8;
// A price only guessed from the galactic average counts at this share of its margin.
constexpr int kGuessPercent = 60;

std::optional<int> expectedPrice(const GalaxySeen& seen, const std::string& system, const std::string& good,
                                 const PriceSeen& here, int jumps, bool& guessed) {
  guessed = false;
  if (auto market = seen.find(system); market != seen.end() && !market->second.empty()) {
    auto price = market->second.find(good);
    const bool recent = jumps - market->second.begin()->second.atJump <= kPricesKeepFor;
    if (recent) {
      if (price == market->second.end()) return std::nullopt;  // not traded there, or sold out
      return price->second.price;
    }
  }
  guessed = true;
  return here.average;
}

int lastSeenAt(const GalaxySeen& seen, const std::string& system) {
  auto market = seen.find(system);
  if (market == seen.end() || market->second.empty()) return INT_MIN;
  return market->second.begin()->second.atJump;
}

Plan exploringPlan(const std::vector<std::string>& inRange, const GalaxySeen& seen) {
  Plan plan;
  int oldest = INT_MAX;
  for (const std::string& system : inRange) {
    const int at = lastSeenAt(seen, system);
    if (at < oldest) {
      oldest = at;
      plan.destination = system;
    }
  }
  return plan;
}

}  // namespace

bool isIllegal(const std::string& good) { return good == "Firearms" || good == "Biotics" || good == "Drones"; }

Plan choosePlan(const std::string& here, const std::vector<std::string>& inRange, const GalaxySeen& seen,
                int credits, int freeSpace, int jumps) {
  Plan best;
  auto market = seen.find(here);
  if (market != seen.end()) {
    for (const auto& [good, price] : market->second) {
      if (isIllegal(good) || price.price <= 0 || price.stock <= 0) continue;
      const int units = std::min({price.stock, freeSpace, credits / price.price});
      if (units <= 0) continue;
      for (const std::string& system : inRange) {
        bool guessed = false;
        const auto sale = expectedPrice(seen, system, good, price, jumps, guessed);
        if (!sale) continue;
        long long profit = static_cast<long long>(*sale - price.price) * units;
        if (guessed) profit = profit * kGuessPercent / 100;
        if (profit > best.expectedProfit) best = {system, good, units, static_cast<int>(std::min<long long>(profit, INT_MAX))};
      }
    }
  }
  return best.good.empty() ? exploringPlan(inRange, seen) : best;
}

bool affordable(int credits, int cost) { return cost > 0 && credits - cost >= kTradingReserve; }

std::string chooseEncounterButton(const EncounterView& view) {
  auto has = [&view](const char* label) { return view.buttons.count(label) != 0; };
  if (has("submit")) return "submit";  // a search finds nothing in a careful trader's hold
  if (has("board")) return view.enemy == "Pirate" ? "board" : "ignore";  // a surrendered enemy
  if (has("trade")) return "trade";
  if (has("ignore")) return "ignore";
  if (view.enemy == "Police" && has("yield")) return "yield";  // fleeing the police costs more
  const bool canFight = view.weaponsLevel >= 3 && view.hull >= 50;
  if (canFight && has("attack")) return "attack";
  if (view.flightsTried < 3 && has("flee")) return "flee";
  if (has("yield")) return "yield";
  if (has("flee")) return "flee";
  return has("attack") ? "attack" : "";
}

}  // namespace quorvane::autopilot
