#include "tools/autopilot/strategy.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "state/economic_events.h"

namespace quorvane::autopilot {

namespace {

// Prices seen on the last jump still carry that system's events; older ones only its levels.
constexpr int kEventsKeepFor = 1;
// A price only guessed from the galactic average counts at this share of its margin.
constexpr int kGuessPercent = 60;
// A good never offered at a visited system is sold out there: a rare good, at 140 %.
constexpr int kRarePercent = 140;
constexpr std::array<int, 5> kLevelPercents = {60, 80, 100, 120, 140};

int lastSeenAt(const GalaxySeen& seen, const std::string& system) {
  auto market = seen.find(system);
  return market == seen.end() ? INT_MIN : market->second.atJump;
}

Plan exploringPlan(const std::string& here, const std::vector<std::string>& inRange, const GalaxySeen& seen) {
  Plan plan;
  int oldest = INT_MAX;
  for (const std::string& system : inRange) {
    if (system == here) continue;
    const int at = lastSeenAt(seen, system);
    if (at < oldest) {
      oldest = at;
      plan.destination = system;
    }
  }
  return plan;
}

}  // namespace

std::map<std::string, int> eventPercents(const std::vector<std::string>& eventLines) {
  std::map<std::string, int> percents;
  for (const std::string& line : eventLines)
    for (const EconomicEvent& event : economicEvents)
      if (line == event.line)
        for (std::string_view good : event.goods) percents[std::string(good)] += std::lround(event.effect * 100);
  return percents;
}

int levelPercentOf(int price, int average, int eventPercent) {
  if (average <= 0) return 100;
  const double shown = 100.0 * price / average * 100.0 / (100 + eventPercent);
  return *std::min_element(kLevelPercents.begin(), kLevelPercents.end(),
                           [shown](int a, int b) { return std::abs(a - shown) < std::abs(b - shown); });
}

int expectedPrice(const GalaxySeen& seen, const std::string& system, const std::string& good, int average, int jumps,
                  bool& guessed) {
  guessed = false;
  const auto market = seen.find(system);
  if (market == seen.end()) {
    guessed = true;
    return average;
  }
  const MarketSeen& m = market->second;
  if (auto listed = m.listed.find(good); listed != m.listed.end() && jumps - m.atJump <= kEventsKeepFor)
    return listed->second.price;
  const auto level = m.levelPercent.find(good);
  return average * (level == m.levelPercent.end() ? kRarePercent : level->second) / 100;
}

bool isIllegal(const std::string& good) { return good == "Firearms" || good == "Biotics" || good == "Drones"; }

Plan choosePlan(const std::string& here, const std::vector<std::string>& inRange, const GalaxySeen& seen, int budget,
                int freeSpace, int jumps) {
  Plan best;
  auto market = seen.find(here);
  if (market != seen.end()) {
    for (const auto& [good, price] : market->second.listed) {
      if (isIllegal(good) || price.price <= 0 || price.stock <= 0) continue;
      const int units = std::min({price.stock, freeSpace, std::max(budget, 0) / price.price});
      if (units <= 0) continue;
      for (const std::string& system : inRange) {
        if (system == here) continue;
        bool guessed = false;
        const int sale = expectedPrice(seen, system, good, price.average, jumps, guessed);
        long long profit = static_cast<long long>(sale - price.price) * units;
        if (guessed) profit = profit * kGuessPercent / 100;
        if (profit > best.expectedProfit)
          best = {system, good, units, static_cast<int>(std::min<long long>(profit, INT_MAX))};
      }
    }
  }
  return best.good.empty() ? exploringPlan(here, inRange, seen) : best;
}

std::vector<std::string> goodSources(const GalaxySeen& seen, const std::string& good, int jumps) {
  std::vector<std::string> sources;
  for (const auto& [system, market] : seen) {
    const auto listed = market.listed.find(good);
    if (listed == market.listed.end()) continue;
    const auto level = market.levelPercent.find(good);
    const bool restocks = level != market.levelPercent.end() && level->second < kRarePercent;
    if (restocks || jumps - market.atJump <= kEventsKeepFor) sources.push_back(system);
  }
  return sources;
}

// ---- Upgrades

namespace {

constexpr std::array<int, 5> kLevelCosts = {10000, 15000, 30000, 50000, 100000};
constexpr int kInsuranceCost = 10000;
constexpr int kCapitalPerUnit = 500;

// The upgrades a trader wants, in order: a tech row and the level it should reach.
struct Want {
  const char* row;
  int level;
};
const std::vector<Want> kTraderWants = {
    {"Navigation:", 1}, {"Scanning:", 1}, {"Cargo:", 1}, {"Cargo:", 3},
    {"Weapons:", 4},    {"Shields:", 1},  {"Cargo:", 5}, {"Navigation:", 2},
};
// What goes first when the credits run out: what protects least and earns least. The first
// navigation level is kept: without its range the inner systems may be all the ship can reach.
const std::vector<const char*> kSellOrder = {"Weapons:", "Shields:", "Scanning:", "Navigation:", "Cargo:"};
constexpr int kKeptNavigation = 1;
constexpr std::array<int, 6> kHoldSizes = {20, 30, 30, 40, 40, 60};

int levelOf(const std::map<std::string, int>& levels, const std::string& row) {
  auto level = levels.find(row);
  return level == levels.end() ? 0 : level->second;
}

}  // namespace

int levelCost(int level) { return level >= 1 && level <= 5 ? kLevelCosts[static_cast<std::size_t>(level - 1)] : 0; }

int resaleValue(const std::map<std::string, int>& levels) {
  int value = 0;
  for (const auto& [row, level] : levels) {
    if (row == "Insurance:") continue;
    for (int l = 1; l <= level; ++l) value += levelCost(l) * 4 / 5;
  }
  return value;
}

int sellableValue(std::map<std::string, int> levels, int holdUsed) {
  int value = 0;
  while (auto row = chooseUpgradeToSell(levels, holdUsed)) {
    value += levelCost(levels[*row]) * 4 / 5;
    --levels[*row];
  }
  return value;
}

int tradingCapital(int holdSize) { return std::max(kTradingReserve, holdSize * kCapitalPerUnit); }

bool affordable(int credits, int cost) { return cost > 0 && credits - cost >= kTradingReserve; }

std::optional<std::string> chooseUpgrade(const std::map<std::string, int>& levels, int credits, int holdSize,
                                         bool saving) {
  if (levelOf(levels, "Insurance:") == 0) {
    if (affordable(credits, kInsuranceCost)) return "Insurance:";
    return std::nullopt;  // nothing before the ship is insured again
  }
  if (saving) return std::nullopt;
  for (const Want& want : kTraderWants) {
    const int level = levelOf(levels, want.row);
    if (level >= want.level) continue;
    if (credits - levelCost(level + 1) >= tradingCapital(holdSize)) return want.row;
    return std::nullopt;  // in order: nothing cheaper jumps the queue
  }
  return std::nullopt;
}

std::optional<std::string> chooseUpgradeToSell(const std::map<std::string, int>& levels, int holdUsed) {
  for (const char* row : kSellOrder) {
    const int level = levelOf(levels, row);
    if (level <= (std::string(row) == "Navigation:" ? kKeptNavigation : 0)) continue;
    if (std::string(row) == "Cargo:" && holdUsed > kHoldSizes[static_cast<std::size_t>(level - 1)]) continue;
    return row;
  }
  return std::nullopt;
}

// ---- Encounters

namespace {

// Shields that take a fight's first shots, and a hull that can take a pirate's three shots
// while the ship flees.
constexpr int kFightShields = 100;
constexpr int kFightHull = 80;
constexpr int kRiskyHull = 45;  // three pirate hits of at most 15
constexpr int kRiskyShields = 45;

}  // namespace

std::string chooseEncounterButton(const EncounterView& view) {
  auto has = [&view](const char* label) { return view.buttons.count(label) != 0; };
  if (has("submit")) return "submit";  // a search finds nothing in a careful trader's hold
  if (has("board")) return "ignore";   // a careful trader robs nobody
  if (has("trade")) return "trade";
  const bool pirate = view.enemy == "Pirate";
  const bool armed = view.weaponsLevel >= kFightingWeapons;
  const bool healthy = view.shields >= kFightShields && view.hull >= kFightHull;
  if (pirate && has("attack") && armed && (healthy || (view.fighting && view.shields > 0))) return "attack";
  if (has("ignore")) return "ignore";
  if (view.enemy == "Police" && has("yield")) return "yield";  // fleeing the police costs more
  // Fleeing always succeeds in the end; the pirate shoots meanwhile. Only a ship that could not
  // take those shots gives up some cargo instead.
  const bool risky = view.hull <= kRiskyHull && view.shields < kRiskyShields;
  if (has("yield") && risky) return "yield";
  if (has("flee")) return "flee";
  if (has("yield")) return "yield";
  return has("attack") ? "attack" : "";
}

// ---- Quests

namespace {
constexpr int kLargestQuestLoad = 25;
}

std::vector<std::string> questProbes(const std::vector<std::string>& systems,
                                     const std::map<std::string, int>& lookedWithSpace, int freeSpace) {
  std::vector<std::string> probes;
  for (const std::string& system : systems) {
    auto looked = lookedWithSpace.find(system);
    if (looked == lookedWithSpace.end() || (looked->second < kLargestQuestLoad && freeSpace > looked->second))
      probes.push_back(system);
  }
  return probes;
}

}  // namespace quorvane::autopilot
