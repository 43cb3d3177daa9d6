#pragma once
// The autopilot's decisions, from what it has seen: where to go and what to carry, which
// upgrade to buy, which button to press in an encounter. Pure functions, tested as tables.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorvane::autopilot {

// A good as a market showed it.
struct PriceSeen {
  int price = 0;
  int average = 0;  // the galactic average the market compared it with
  int stock = 0;
  int atJump = 0;   // when it was seen
};
using MarketSeen = std::map<std::string, PriceSeen>;       // by good
using GalaxySeen = std::map<std::string, MarketSeen>;      // by system

// What to carry where. An empty good: fly empty (nothing pays), to the destination.
struct Plan {
  std::string destination;
  std::string good;
  int units = 0;
  int expectedProfit = 0;
};

// Goods a careful trader never carries: the police confiscate them and fine him.
bool isIllegal(const std::string& good);

// The best trade from `here` to a system in range: the largest expected profit over the goods
// in stock here, a destination's price taken from its last visit when it is recent, else the
// galactic average. Without a profitable trade, the system in range seen least recently.
Plan choosePlan(const std::string& here, const std::vector<std::string>& inRange, const GalaxySeen& seen,
                int credits, int freeSpace, int jumps);

// The upgrade lines in the order a trader wants them; the next level of the first line whose
// cost leaves a trading reserve.
struct UpgradeLine {
  std::string row;  // the tech center's row label, "Cargo:"
  int level = 0;    // boxes owned
  int boxes = 5;
};
inline const std::vector<std::string> kTraderUpgradeRows = {"Cargo:", "Navigation:", "Scanning:"};
constexpr int kTradingReserve = 3000;
bool affordable(int credits, int cost);

// An encounter's button, from the buttons shown, the enemy's name and the fight so far.
struct EncounterView {
  std::set<std::string> buttons;
  std::string enemy;       // "Pirate", "Police", "Trader" as the stats panel names it
  int shields = 0, hull = 0;  // the player's
  int weaponsLevel = 0;    // boxes owned on the tech center's weapons row
  int flightsTried = 0;    // in this encounter
};
std::string chooseEncounterButton(const EncounterView& view);

}  // namespace quorvane::autopilot
