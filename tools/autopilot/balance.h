#pragma once
// The balance report: the figures of many autopilot games and what they add up to.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/autopilot/autopilot.h"

namespace quorvane::autopilot {

struct GameFigures {
  std::uint64_t seed = 0;
  Ending ending = Ending::StepLimit;
  int jumps = 0, taps = 0, encounters = 0, insuredLosses = 0, upgradesBought = 0;
  int minutes = 0;  // at the player's pace
  int startCredits = 0, credits = 0, tradeProfit = 0;
};
GameFigures figuresOf(std::uint64_t seed, const Report& report);

std::string figuresLine(const GameFigures& game);                // one line, for the terminal
std::string figuresTable(const std::vector<GameFigures>& games);  // tab-separated, a header first
// How the games ended, and the median and range of jumps, taps, encounters and minutes.
std::string balanceText(const std::vector<GameFigures>& games);

}  // namespace quorvane::autopilot
