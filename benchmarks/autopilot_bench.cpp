// Whole games played by the autopilot, headless, by taps: the CPU a game from "new game" to the
// credits takes (budget: under a minute in the normal build), and the resident memory after 1000
// jumps against that after 10 (budget: within 5 %, the game must not grow as it is played).
// Saves are written at every docking as in play; only their disk syncs are left out, as the
// autopilot program does, so the figure is the game's work and not the disk's.
#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "tests/support/tempdir.h"
#include "tools/autopilot/autopilot.h"
#include "tools/autopilot/start_states.h"

namespace quorvane {
namespace {

// A seed the autopilot wins; the whole-game test plays it too.
constexpr std::uint64_t kVictorySeed = 1'700'000'015;
constexpr std::uint64_t kLongSeed = 1'700'000'000;

class HeadlessGame {
 public:
  HeadlessGame() {
    platform::resetToolkit();
    platform::AppOptions options;
    options.headless = true;
    started_ = platform::appInit(options);
    platform::setDataDirectory(dir_.path());
    platform::setSyncToDiskForTest(false);
  }
  ~HeadlessGame() {
    platform::setSyncToDiskForTest(true);
    platform::randomClearForced();
    platform::resetToolkit();
    platform::appShutdown();
  }
  bool started() const { return started_; }

 private:
  testing::TempDir dir_;
  bool started_ = false;
};

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_AutopilotWholeGame(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessGame game;
    if (!game.started()) return state.SkipWithError("the headless app did not start");
    autopilot::Options options;
    options.seed = kVictorySeed;
    options.stepLimit = 60000;
    const autopilot::Report report = autopilot::run(options);
    if (report.ending != autopilot::Ending::Victory) return state.SkipWithError("the game was not won");
    state.counters["jumps"] = report.jumps;
    state.counters["taps"] = report.taps;
  }
}
BENCHMARK(BM_AutopilotWholeGame)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime();

// 1000 jumps from a game past the introduction, trading on after the planet is bought; the
// resident size read at the 10th and the 1000th docking.
void BM_AutopilotMemoryOver1000Jumps(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessGame game;
    if (!game.started()) return state.SkipWithError("the headless app did not start");
    autopilot::saveTouredGame(kLongSeed);
    autopilot::Options options;
    options.seed = kLongSeed;
    options.start = autopilot::Start::Continue;
    options.jumpLimit = 1000;
    options.stepLimit = 200000;
    options.playOn = true;  // a game is won in about seventy jumps; the planet's claim waits
    int dockings = 0;
    double at10 = 0, at1000 = 0;
    options.atDocking = [&] {
      ++dockings;
      if (dockings == 11) at10 = residentMiB();  // the start is the first docking
      if (dockings == 1001) at1000 = residentMiB();
    };
    const autopilot::Report report = autopilot::run(options);
    if (report.jumps < 1000) return state.SkipWithError("the game ended before 1000 jumps");
    state.counters["rss_10_jumps_MiB"] = at10;
    state.counters["rss_1000_jumps_MiB"] = at1000;
    state.counters["growth_percent"] = 100.0 * (at1000 - at10) / at10;
  }
}
BENCHMARK(BM_AutopilotMemoryOver1000Jumps)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace quorvane
