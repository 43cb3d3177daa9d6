#pragma once
// The balance report: the figures of many autopilot games and what they add up to.
//
//   std::vector<GameFigures> games = ...;            // one per seed, figuresOf(seed, report)
//   out << balanceReport(games);                     // the summary, then a table of the games
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/autopilot/autopilot.h"

namespace quorvane::autopilot {

struct GameFigures {
  std::uint64_t seed = 0;
  Ending ending = Ending::StepLimit;
  int jumps = 0, taps = 0, encounters = 0, insuredLosses = 0, upgradesBought = 0;
  int minutes = 0;  // at the player's pace
  int startCredits = 0, credits = 0;
  int tradeProfit = 0, bounties = 0, rewards = 0;  // where the credits came from
  double cpuSeconds = 0;                           // the autopilot's own time for the game
};
GameFigures figuresOf(std::uint64_t seed, const Report& report, double cpuSeconds = 0);

// One game as a tab-separated line (no line break) and back: the children of a parallel run
// hand their games to the parent this way. Nothing when the line does not hold a game.
std::string figuresRecord(const GameFigures& game);
std::optional<GameFigures> parseFiguresRecord(const std::string& line);

std::string figuresLine(const GameFigures& game);                 // one line, for the terminal
std::string figuresTable(const std::vector<GameFigures>& games);  // tab-separated, a header first
// How the games ended, the median and range of the victories' jumps, encounters, taps and
// minutes, the games lost or with an insured loss, and where the credits came from.
std::string balanceText(const std::vector<GameFigures>& games);
// The whole report: the summary, an empty line, the table.
std::string balanceReport(const std::vector<GameFigures>& games);

}  // namespace quorvane::autopilot
