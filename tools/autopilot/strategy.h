#pragma once
// The autopilot's decisions, from what it has seen: where to go and what to carry, which
// upgrade to buy or sell, which button to press in an encounter. Pure functions, tested as tables.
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
  int atJump = 0;  // when it was seen
};

// One system's market as the autopilot knows it: the goods it offered at the last visit, and
// each good's price level learned on every visit. A level never changes; only a system's events
// move its prices, for a few jumps. A good never offered there is sold out, which in a market
// that trades everything is the mark of a rare good.
struct MarketSeen {
  std::map<std::string, PriceSeen> listed;  // by good
  std::map<std::string, int> levelPercent;  // by good: the price without events, as % of the average
  int atJump = 0;                           // the last visit
};
using GalaxySeen = std::map<std::string, MarketSeen>;  // by system

// The price effect of each event line the system screen shows, in percent by good:
// "-This system is suffering from a drought." gives Water +50.
std::map<std::string, int> eventPercents(const std::vector<std::string>& eventLines);
// The availability level nearest to what a price shows once its events are taken out, as the
// percentage of the average it sets: 60, 80, 100, 120 or 140.
int levelPercentOf(int price, int average, int eventPercent);
// What a good will fetch at a system, from what the autopilot knows of it; nothing when the
// system was never visited (guessed tells it is the galactic average then).
int expectedPrice(const GalaxySeen& seen, const std::string& system, const std::string& good, int average, int jumps,
                  bool& guessed);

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
// on offer here, bought with `budget` credits. Without a profitable trade, the system in range
// seen least recently.
Plan choosePlan(const std::string& here, const std::vector<std::string>& inRange, const GalaxySeen& seen, int budget,
                int freeSpace, int jumps);

// Systems where a good can be bought on a later visit: offered at the last visit, at a level
// whose stock grows back (every level but the rare one), or seen in stock in the last jump.
std::vector<std::string> goodSources(const GalaxySeen& seen, const std::string& good, int jumps);

// ---- Upgrades

// Every line's levels cost the same: 10000, 15000, 30000, 50000 and 100000 credits; the tech
// center buys them back at 80 %.
int levelCost(int level);
int resaleValue(const std::map<std::string, int>& levels);  // of every level owned, by tech row
// The credits a trader keeps to fill his hold: upgrades are bought with what lies above them.
int tradingCapital(int holdSize);
constexpr int kTradingReserve = 3000;
bool affordable(int credits, int cost);

// The next upgrade to buy, by tech row ("Cargo:"), from the levels owned (by row, insurance on
// "Insurance:"), or nothing. Insurance lost with a ship comes first; then the storyline's
// navigation and scanning, the hold, the weapons and shields that make pirates pay, and the rest
// of the hold; each only with the trading capital left over. Saving for the planet, only
// insurance.
std::optional<std::string> chooseUpgrade(const std::map<std::string, int>& levels, int credits, int holdSize,
                                         bool saving);
// The tech row whose top level to sell when the credits cannot buy a cargo, or nothing. The
// first navigation level stays, and no cargo level whose loss the hold would not fit.
std::optional<std::string> chooseUpgradeToSell(const std::map<std::string, int>& levels, int holdUsed);
// What selling every level chooseUpgradeToSell allows would bring, one after another.
int sellableValue(std::map<std::string, int> levels, int holdUsed);

// ---- Encounters

// An encounter's button, from the buttons shown, the enemy's name and the fight so far.
struct EncounterView {
  std::set<std::string> buttons;
  std::string enemy;          // "Pirate", "Police", "Trader" as the stats panel names it
  int shields = 0, hull = 0;  // the player's
  int weaponsLevel = 0;       // boxes owned on the tech center's weapons row
  bool fighting = false;      // the autopilot has attacked in this encounter
};
// Weapons that never miss: a pirate met with full shields is then nearly always destroyed.
constexpr int kFightingWeapons = 4;
std::string chooseEncounterButton(const EncounterView& view);

// ---- Quests

// Systems worth docking at for quests: never docked at, or last looked at with less free space
// than now (quests are offered only while the hold has room for what they load). By system,
// the free space at the last look.
std::vector<std::string> questProbes(const std::vector<std::string>& systems,
                                     const std::map<std::string, int>& lookedWithSpace, int freeSpace);

}  // namespace quorvane::autopilot
