#include "tools/autopilot/balance.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace quorvane::autopilot {

GameFigures figuresOf(std::uint64_t seed, const Report& r) {
  return {seed,          r.ending,         r.jumps,        r.taps,  r.encounters, r.insuredLosses,
          r.upgradesBought, static_cast<int>(r.playerSeconds / 60), r.startCredits, r.credits, r.tradeProfit};
}

std::string figuresLine(const GameFigures& g) {
  std::ostringstream out;
  out << "seed " << g.seed << ": " << endingName(g.ending) << ", " << g.jumps << " jumps, " << g.taps << " taps, "
      << g.minutes << " min, " << g.encounters << " encounters, " << g.insuredLosses << " insured losses, credits "
      << g.startCredits << " -> " << g.credits << ", trade profit " << g.tradeProfit << ", upgrades "
      << g.upgradesBought;
  return out.str();
}

std::string figuresTable(const std::vector<GameFigures>& games) {
  std::ostringstream out;
  out << "seed\tending\tjumps\ttaps\tminutes\tencounters\tinsured_losses\tupgrades\tstart_credits\tcredits\ttrade_"
         "profit\n";
  for (const GameFigures& g : games)
    out << g.seed << '\t' << endingName(g.ending) << '\t' << g.jumps << '\t' << g.taps << '\t' << g.minutes << '\t'
        << g.encounters << '\t' << g.insuredLosses << '\t' << g.upgradesBought << '\t' << g.startCredits << '\t'
        << g.credits << '\t' << g.tradeProfit << '\n';
  return out.str();
}

namespace {

// "median M (range A to B)" of one figure over the games.
std::string spread(const std::vector<GameFigures>& games, int GameFigures::*figure) {
  if (games.empty()) return "none";
  std::vector<int> values;
  for (const GameFigures& g : games) values.push_back(g.*figure);
  std::sort(values.begin(), values.end());
  std::ostringstream out;
  out << "median " << values[values.size() / 2] << " (range " << values.front() << " to " << values.back() << ")";
  return out.str();
}

}  // namespace

std::string balanceText(const std::vector<GameFigures>& games) {
  std::map<std::string, int> endings;
  std::vector<GameFigures> won;
  int insured = 0;
  for (const GameFigures& g : games) {
    ++endings[endingName(g.ending)];
    if (g.ending == Ending::Victory) won.push_back(g);
    insured += g.insuredLosses > 0 ? 1 : 0;
  }
  std::ostringstream out;
  out << games.size() << " games:";
  for (const auto& [name, count] : endings) out << " " << count << " " << name << ";";
  out << " " << insured << " with an insured loss\n";
  const std::vector<GameFigures>& measured = won.empty() ? games : won;
  out << (won.empty() ? "over all games" : "over the victories") << ":\n"
      << "  jumps " << spread(measured, &GameFigures::jumps) << "\n"
      << "  encounters " << spread(measured, &GameFigures::encounters) << "\n"
      << "  taps " << spread(measured, &GameFigures::taps) << "\n"
      << "  minutes " << spread(measured, &GameFigures::minutes) << "\n"
      << "  credits at the end " << spread(measured, &GameFigures::credits) << "\n"
      << "  trade profit " << spread(measured, &GameFigures::tradeProfit) << "\n";
  return out.str();
}

}  // namespace quorvane::autopilot
