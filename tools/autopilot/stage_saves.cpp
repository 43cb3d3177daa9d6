/*
 * Plays two autopilot games and copies the save out of the data directory when a stage's condition
 * first holds. The collector hangs its tests on the autopilot's hooks: one look after each action
 * and one at each docking. A stage that is taken leaves the waiting list, and the game is told to
 * stop once that list is empty. One manifest gathers the stages of both games, and its size tells
 * whether all were reached.
 */
#include "tools/autopilot/stage_saves.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>

#include <nlohmann/json.hpp>

#include "flow/saveGeneration.h"
#include "missions/missions.h"
#include "platform/app_internal.h"
#include "platform/storage.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tools/autopilot/autopilot.h"
#include "tools/autopilot/start_states.h"

namespace quorvane::autopilot {

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSaveFiles = {"player.json",     "cargoTypes.json",  "systemList.json",  "settings.json",
                                             "tempVolume.json", "tempMission.json", "checkIfSaved.json"};

constexpr std::uint64_t kCarefulSeed = 1'700'000'002;  // the suite's victory game
constexpr std::uint64_t kFightingSeed = 1'700'000'000;
constexpr int kRichCredits = 100'000;
constexpr int kManyMissions = 3;
constexpr int kJourneyAfterJumps = 20;

// The save in the data directory, every file of both generations, copied to `to`.
void copySave(const fs::path& to) {
  // The old folder goes first, so a file from an earlier run cannot stay beside the new ones. A
  // save file that cannot be read is skipped.
  std::error_code error;
  fs::remove_all(to, error);
  fs::create_directories(to, error);
  for (const std::string& file : kSaveFiles)
    for (const std::string& name : {file, keptFileName(file)})
      if (std::optional<std::string> text = platform::readDataFile(name))
        std::ofstream(to / name, std::ios::binary) << *text;
}

// One game and the stages taken from it: a stage is taken the first time its test holds,
// at a docking or (when `duringJourney`) after any action.
struct StageTest {
  std::string name;
  bool duringJourney = false;
  std::function<bool()> reached;
};

// Keeps a reference to the log, which must outlive it, and one manifest across several calls of
// play().
class Collector {
 public:
  Collector(fs::path into, std::ostream& log) : into_(std::move(into)), log_(log) {}

  void play(std::uint64_t seed, bool fightPirates, std::vector<StageTest> stages) {
    platform::resetToolkit();  // nothing left shown by the game before
    std::vector<StageTest> waiting = std::move(stages);
    // One look can take several stages. A docking-only test is not even called between dockings,
    // which matters to a test that remembers what it saw, as insured_loss does.
    auto look = [&](bool docked) {
      for (auto it = waiting.begin(); it != waiting.end();) {
        if ((docked || it->duringJourney) && it->reached()) {
          take(it->name, seed);
          // erase() returns the next element, so the iterator moves on by itself only when nothing
          // was taken.
          it = waiting.erase(it);
        } else {
          ++it;
        }
      }
    };
    Options options;
    options.seed = seed;
    options.stepLimit = 200000;
    options.fightPirates = fightPirates;
    // These hooks capture locals by reference, which holds because run() finishes before play()
    // returns.
    options.afterAction = [&] { look(false); };
    options.atDocking = [&] { look(true); };
    options.stopWhen = [&] { return waiting.empty(); };
    const Report report = run(options);
    log_ << "seed " << seed << ": " << endingName(report.ending)
         << (report.stuckOn.empty() ? "" : " (" + report.stuckOn + ")") << " after " << report.jumps << " jumps, "
         << report.fights << " fights, " << report.insuredLosses << " insured losses\n";
    // Whatever still waits was not met before the game ended, by the step limit or otherwise.
    for (const StageTest& stage : waiting) log_ << "  not reached: " << stage.name << "\n";
  }

  nlohmann::json manifest() const { return manifest_; }
  // The manifest is keyed by stage name, so taking a name twice would not raise the count; the
  // names played must be those in kStageNames.
  bool complete() const { return manifest_.size() == kStageNames.size(); }

 private:
  // Jumps, place and credits come from the live records, not from the files just copied.
  void take(const std::string& stage, std::uint64_t seed) {
    copySave(into_ / stage);
    manifest_[stage] = {{"seed", seed}, {"jumps", player.jumps}};
    log_ << "  " << stage << " at jump " << player.jumps << ", at " << player.location << ", credits " << player.credits
         << ", missions active " << activeMissions() << "\n";
  }

  fs::path into_;
  std::ostream& log_;
  nlohmann::json manifest_ = nlohmann::json::object();
};

}  // namespace

int activeMissions() {
  int active = 0;
  // The comparison adds 1 for an active mission and 0 for any other.
  for (const auto& [name, mission] : missionList) active += mission.missionStatus == kMissionActive;
  return active;
}

int tradeGoodsAboard() {
  int units = 0;
  for (const std::string& good : droppableList) units += cargoGetQuantity(good);
  return units;
}

// Insurance is left out, so an insured ship with no other upgrade counts 0.
int equipmentLevels() {
  return player.upgradeShields + player.upgradeWeapons + player.upgradeNavigation + player.upgradeCargo +
         player.upgradeScanning;
}

// Each game gets its own data directory, so the second does not start among the first one's files.
// The directory stays set to the "fighting" folder on return.
bool writeStageSaves(const std::string& into, const std::string& scratch, std::ostream& log) {
  Collector collector(into, log);
  platform::setDataDirectory((fs::path(scratch) / "careful").string());
  collector.play(kCarefulSeed, false,
                 {{"mid_journey", true, [] { return player.jumps >= kJourneyAfterJumps && encounterShown(); }},
                  {"rich", false, [] { return player.credits >= kRichCredits; }},
                  {"many_missions", false, [] { return activeMissions() >= kManyMissions; }}});
  // The loss must take something: the ship is destroyed only once it has bought an upgrade.
  platform::setDataDirectory((fs::path(scratch) / "fighting").string());
  // Lives outside the test because it must carry over from one docking to the next.
  bool equipped = false;
  collector.play(kFightingSeed, true, {{"insured_loss", false, [&] {
                                          // The loss is judged before equipped is updated, so
                                          // upgrades count only from the docking after they are
                                          // first seen. For example, levels of 0, then 1, then a
                                          // docking with no insurance and hull -5: the second sets
                                          // equipped, the third is the loss, taken if no trade
                                          // goods are aboard.
                                          const bool lost = equipped && player.upgradeInsurance == 0 && player.hull < 1;
                                          equipped = equipped || equipmentLevels() > 0;
                                          return lost && tradeGoodsAboard() == 0;
                                        }}});
  std::ofstream(fs::path(into) / kStageManifest) << collector.manifest().dump(2) << "\n";
  return collector.complete();
}

}  // namespace quorvane::autopilot
