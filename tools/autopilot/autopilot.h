#pragma once
// The autopilot: plays a whole game through the real toolkit by the taps a player makes, reading
// only what the screens show (texts, pictures and their places), never the game's records.
//
//   platform::appInit({.headless = true});  setDataDirectory(dir);   // the caller's toolkit
//   autopilot::Report report = autopilot::run({.seed = 7, .stepLimit = 5000, .log = &std::cout});
//
// It starts from the title menu's "new game" (or "continue") and stops at the victory, a game over, a step or
// jump limit, or a screen it cannot read (Ending::Stuck, with what was shown).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quorvane::autopilot {

// How the game is begun on the title menu: "new game", or "continue" with the save in the data
// directory.
enum class Start { NewGame, Continue };

struct Options {
  std::uint64_t seed = 1;  // the wall clock's seconds when the game is begun
  Start start = Start::NewGame;
  int stepLimit = 20000;        // screens looked at
  int jumpLimit = 0;            // 0: no limit
  std::ostream* log = nullptr;  // one line per jump and the summary
  // Called after every action the autopilot takes (a tap, a wheel step, a wait).
  std::function<void()> afterAction;
  // Called each time a system screen is reached from a journey (or the start).
  std::function<void()> atDocking;
  // Long runs: with the planet bought, leave its claim (the victory) unpressed and trade on.
  bool playOn = false;
  // Checked before every step: true ends the run there (Ending::Stopped), with the screen left as
  // shown, so that a soak or a saved-game collector can take over from that moment.
  std::function<bool()> stopWhen;
  // Attack every pirate met instead of fleeing or yielding: how an insured ship comes to be lost.
  bool fightPirates = false;
  // A player's pace: seconds per tap, per dialog line read.
  double secondsPerTap = 2.0;
  double secondsPerDialog = 6.0;
  // Called after every tap with its seconds at that pace: a caller that runs the game's clock at
  // a player's speed (drawing its frames meanwhile) spends them here. Without it the clock moves
  // one frame a tap.
  std::function<void(double seconds)> playerTime;
};

enum class Ending { Victory, GameOver, StepLimit, JumpLimit, Stuck, Stopped };
const char* endingName(Ending ending);

// What the autopilot saw when it made a jump.
struct JumpLine {
  int jump = 0;
  std::string from, to;
  int credits = 0;
  std::string hold;        // "used/size"
  std::string upgrades;    // levels "shields/weapons/navigation/cargo/scanning/insurance"
  std::string reputation;  // as the ship screen last showed it, "-" before
};
std::string jumpLineText(const JumpLine& line);

struct Report {
  Ending ending = Ending::StepLimit;
  std::string stuckOn;  // the texts shown when it could not go on
  int steps = 0, taps = 0, jumps = 0;
  int encounters = 0, fights = 0, flights = 0, yields = 0, searches = 0, insuredLosses = 0;
  int kills = 0, bounties = 0;  // pirates destroyed, and the credits their bounties paid
  int sales = 0, purchases = 0, upgradesBought = 0, upgradesSold = 0;
  int upgradeSpending = 0;                                    // the costs of the upgrades bought
  int missionsTaken = 0, missionsCompleted = 0, rewards = 0;  // rewards: credits the completions paid
  int tradeProfit = 0;                // credits from sales (markets, traders) less what those goods cost
  int startCredits = 0, credits = 0;  // as last seen on a screen
  double playerSeconds = 0;           // at the pace of Options
  std::vector<JumpLine> jumpLines;
  std::vector<int> creditsAtJumps;
  std::vector<std::string> missionEvents;  // "jump 12: accepted Upgrade Navigation", "jump 30: completed"
};
std::string summaryText(const Report& report);

// Plays one game. The headless toolkit must be running with a data directory of its own.
Report run(const Options& options);

}  // namespace quorvane::autopilot
