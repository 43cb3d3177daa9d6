/*
 * Condenses a game's Report into a flat row of figures, carries such rows as tab-separated text,
 * and adds many of them up into a readable summary. In a parallel run each child process sends its
 * row through a pipe as a record, which the parent parses back; a serial run keeps the structs and
 * needs no parsing. The table is built from the same record text. The functions keep no state
 * between calls.
 */
#include "tools/autopilot/balance.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <map>
#include <sstream>

namespace quorvane::autopilot {

GameFigures figuresOf(std::uint64_t seed, const Report& r, double cpuSeconds) {
  GameFigures g;
  g.seed = seed;
  g.ending = r.ending;
  g.jumps = r.jumps;
  g.taps = r.taps;
  g.encounters = r.encounters;
  g.insuredLosses = r.insuredLosses;
  g.upgradesBought = r.upgradesBought;
  // The cast drops the unfinished minute: 119 player seconds give 1.
  g.minutes = static_cast<int>(r.playerSeconds / 60);
  g.startCredits = r.startCredits;
  g.credits = r.credits;
  g.tradeProfit = r.tradeProfit;
  g.bounties = r.bounties;
  g.rewards = r.rewards;
  g.cpuSeconds = cpuSeconds;
  return g;
}

namespace {

// The endings a record's name is matched against, in the order the summary lists their counts.
constexpr std::array<Ending, 5> kEndings = {Ending::Victory, Ending::GameOver, Ending::StepLimit, Ending::JumpLimit,
                                            Ending::Stuck};

// The names stand in the order figuresRecord writes its values; a column added or moved there must
// change here and in the reads of parseFiguresRecord too.
const char* const kTableHeader =
    "seed\tending\tjumps\ttaps\tminutes\tencounters\tinsured_losses\tupgrades\tstart_credits\tcredits\ttrade_profit\t"
    "bounties\trewards\tcpu_seconds";

std::string fixed1(double value) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << value;
  return out.str();
}

}  // namespace

// The CPU time is rounded to one decimal, so 12.34 comes back from the record as 12.3.
std::string figuresRecord(const GameFigures& g) {
  std::ostringstream out;
  out << g.seed << '\t' << endingName(g.ending) << '\t' << g.jumps << '\t' << g.taps << '\t' << g.minutes << '\t'
      << g.encounters << '\t' << g.insuredLosses << '\t' << g.upgradesBought << '\t' << g.startCredits << '\t'
      << g.credits << '\t' << g.tradeProfit << '\t' << g.bounties << '\t' << g.rewards << '\t' << fixed1(g.cpuSeconds);
  return out.str();
}

std::optional<GameFigures> parseFiguresRecord(const std::string& line) {
  std::istringstream in(line);
  GameFigures g;
  std::string ending;
  // The ending may hold a space, and >> would stop after "game" in "game over". So the tab behind
  // the seed is taken by hand and getline reads up to the next one.
  if (!(in >> g.seed) || in.get() != '\t' || !std::getline(in, ending, '\t')) return std::nullopt;
  const auto named = std::find_if(kEndings.begin(), kEndings.end(), [&](Ending e) { return ending == endingName(e); });
  if (named == kEndings.end()) return std::nullopt;
  g.ending = *named;
  // These values hold no spaces, so >> can simply skip the tabs. One missing or unreadable number
  // fails the whole chain, and no half-filled game is returned.
  if (!(in >> g.jumps >> g.taps >> g.minutes >> g.encounters >> g.insuredLosses >> g.upgradesBought >> g.startCredits >>
        g.credits >> g.tradeProfit >> g.bounties >> g.rewards >> g.cpuSeconds))
    return std::nullopt;
  std::string rest;
  if (in >> rest) return std::nullopt;  // more than a game
  return g;
}

std::string figuresLine(const GameFigures& g) {
  std::ostringstream out;
  out << "seed " << g.seed << ": " << endingName(g.ending) << ", " << g.jumps << " jumps, " << g.taps << " taps, "
      << g.minutes << " min, " << g.encounters << " encounters, " << g.insuredLosses << " insured losses, credits "
      << g.startCredits << " -> " << g.credits << ", trade " << g.tradeProfit << ", bounties " << g.bounties
      << ", rewards " << g.rewards << ", upgrades " << g.upgradesBought << ", " << fixed1(g.cpuSeconds) << " s";
  return out.str();
}

std::string figuresTable(const std::vector<GameFigures>& games) {
  std::string table = std::string(kTableHeader) + "\n";
  for (const GameFigures& g : games) table += figuresRecord(g) + "\n";
  return table;
}

namespace {

// "median M (range A to B)" of one figure over the games; the median of an even count is the
// lower of the two middle values, so that it is always a figure some game had.
template <class Figure>
std::string spread(const std::vector<GameFigures>& games, Figure GameFigures::*figure) {
  // Must come before the median: with no games, size() - 1 would wrap round. balanceText passes an
  // empty list when no game was won.
  if (games.empty()) return "none";
  std::vector<Figure> values;
  for (const GameFigures& g : games) values.push_back(g.*figure);
  std::sort(values.begin(), values.end());
  std::ostringstream out;
  // Sorted values 3, 5, 8, 9 take index (4 - 1) / 2 = 1, so the median is 5; five values take
  // index 2.
  out << "median " << values[(values.size() - 1) / 2] << " (range " << values.front() << " to " << values.back() << ")";
  return out.str();
}

// Sums in long long, since int figures of many games can add up past the range of int.
long long total(const std::vector<GameFigures>& games, int GameFigures::*figure) {
  long long sum = 0;
  for (const GameFigures& g : games) sum += g.*figure;
  return sum;
}

// Multiplies first, as part / whole in integers would be 0 for a smaller part. The fraction is
// dropped: 2 of 3 gives 66. A whole of zero or less gives 0, which also avoids a division by zero.
int percentOf(long long part, long long whole) { return whole > 0 ? static_cast<int>(part * 100 / whole) : 0; }

}  // namespace

std::string balanceText(const std::vector<GameFigures>& games) {
  std::map<std::string, int> endings;
  std::vector<GameFigures> won;
  int insuredGames = 0, losses = 0;
  for (const GameFigures& g : games) {
    ++endings[endingName(g.ending)];
    if (g.ending == Ending::Victory) won.push_back(g);
    // Counts a game once however many losses it had: games with 0, 2 and 1 losses give 2 games and
    // 3 losses.
    insuredGames += g.insuredLosses > 0 ? 1 : 0;
    losses += g.insuredLosses;
  }
  std::ostringstream out;
  out << games.size() << " games:";
  // count() looks without inserting, so an ending that no game had is left out.
  for (Ending ending : kEndings)
    if (endings.count(endingName(ending)))
      out << " " << endings[endingName(ending)] << " " << endingName(ending) << ";";
  // Here operator[] adds a missing key with 0, so this part is printed even when no game was lost.
  // The key must stay equal to endingName's text for Ending::GameOver.
  out << " " << endings["game over"] << " ended in a game over; " << insuredGames << " with an insured loss (" << losses
      << " losses)\n";
  out << "victories:\n"
      << "  jumps " << spread(won, &GameFigures::jumps) << "\n"
      << "  encounters " << spread(won, &GameFigures::encounters) << "\n"
      << "  taps " << spread(won, &GameFigures::taps) << "\n"
      << "  player minutes " << spread(won, &GameFigures::minutes) << "\n"
      << "  autopilot CPU seconds " << spread(won, &GameFigures::cpuSeconds) << "\n";
  // These sums take in the games that were not won as well. A negative trade sum lowers the whole:
  // -20, 70 and 50 make 100 and show as -20 %, 70 % and 50 %.
  const long long trade = total(games, &GameFigures::tradeProfit), bounties = total(games, &GameFigures::bounties),
                  rewards = total(games, &GameFigures::rewards), earned = trade + bounties + rewards;
  out << "credits earned, all games: trade " << percentOf(trade, earned) << " % (a game "
      << spread(games, &GameFigures::tradeProfit) << "), bounties " << percentOf(bounties, earned) << " % (a game "
      << spread(games, &GameFigures::bounties) << "), mission rewards " << percentOf(rewards, earned) << " % (a game "
      << spread(games, &GameFigures::rewards) << ")\n";
  return out.str();
}

std::string balanceReport(const std::vector<GameFigures>& games) {
  return balanceText(games) + "\n" + figuresTable(games);
}

}  // namespace quorvane::autopilot
