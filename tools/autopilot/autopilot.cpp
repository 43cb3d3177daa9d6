// The autopilot's report: its texts, and the run that plays one game (the pilot, pilot.h).
#include "tools/autopilot/autopilot.h"

#include <sstream>

#include "tools/autopilot/pilot.h"

namespace quorvane::autopilot {

// The switch has no default, and the empty string after it covers a value that is none of the
// enumerators. The texts also serve as data: balance.cpp writes them into tab-separated records
// and matches them when reading back, so they must differ from one another and hold no tab.
const char* endingName(Ending ending) {
  switch (ending) {
    case Ending::Victory: return "victory";
    case Ending::GameOver: return "game over";
    case Ending::StepLimit: return "step limit";
    case Ending::JumpLimit: return "jump limit";
    case Ending::Stuck: return "stuck";
    case Ending::Stopped: return "stopped";
  }
  return "";
}

// Gives the line without a break at its end; recordJump adds that when it writes to the log.
std::string jumpLineText(const JumpLine& line) {
  std::ostringstream out;
  out << "jump " << line.jump << ": " << line.from << " -> " << line.to << "  credits " << line.credits << "  hold "
      << line.hold << "  upgrades " << line.upgrades << "  reputation " << line.reputation;
  return out.str();
}

// The text ends with a line break, so a caller prints it as it is. Player time is cut to whole
// minutes: 150 seconds show as 2 min.
std::string summaryText(const Report& r) {
  std::ostringstream out;
  // The brackets appear only when stuckOn holds text.
  out << "ended: " << endingName(r.ending) << (r.stuckOn.empty() ? "" : " (" + r.stuckOn + ")") << "\n"
      << "jumps " << r.jumps << ", taps " << r.taps << ", steps " << r.steps << ", player time "
      << static_cast<int>(r.playerSeconds / 60) << " min\n"
      << "credits " << r.startCredits << " -> " << r.credits << " (trade profit " << r.tradeProfit << ")\n"
      << "encounters " << r.encounters << ": fights " << r.fights << " (pirates destroyed " << r.kills << ", bounties "
      << r.bounties << "), flights " << r.flights << ", yields " << r.yields << ", searches " << r.searches
      << ", insured losses " << r.insuredLosses << "\n"
      << "missions taken " << r.missionsTaken << ", completed " << r.missionsCompleted << ", rewards " << r.rewards
      << "\n"
      << "sales " << r.sales << ", purchases " << r.purchases << ", upgrades bought " << r.upgradesBought << " for "
      << r.upgradeSpending << ", sold " << r.upgradesSold << "\n";
  for (const std::string& event : r.missionEvents) out << "  " << event << "\n";
  return out.str();
}

// The Pilot is a temporary that lives for this one call; the Report is returned by value and
// outlives it.
Report run(const Options& options) { return Pilot(options).play(); }

}  // namespace quorvane::autopilot
