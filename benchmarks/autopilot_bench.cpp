// Whole games played by the autopilot, headless, by taps: the CPU a game from "new game" to the
// credits takes (budget: under a minute in the normal build), the resident memory after 1000
// jumps against that after 10 (budget: within 5 %, the game must not grow as it is played), and
// the resident memory of a game drawn at a player's pace for 30 minutes of its clock (budget:
// 150 MB).
// Saves are written at every docking as in play; only their disk syncs are left out, as the
// autopilot program does, so the figure is the game's work and not the disk's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/random.h"
#include "platform/sdl_backend.h"
#include "platform/storage.h"
#include "platform/timer.h"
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

// The process's peak resident size since the last resetPeakResident (VmHWM).
double peakResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// So that the peak is this benchmark's, not that of the ones run before it in the process.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

double MiB(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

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

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kMinuteMs = 60'000;

// Moves the clock on by ms a frame at a time, drawing every frame, as the main loop does while a
// screen animates: the game's own clock, faster than the wall's.
void drawnFor(double ms) {
  for (double left = ms; left > 0; left -= kFrameMs) {
    platform::advanceClock(std::min(kFrameMs, left));
    platform::appRenderFrame();
  }
}

// The program as a player runs it, with no window: the offscreen video driver and the software
// renderer drawing every frame. "continue" on the title menu into a toured game (the loading
// screen, the preloaded pictures), then the autopilot's play at its player's pace, 2 s a tap and
// 6 s a dialog line, the clock running that long after each tap; saves written at every docking.
// The resident size is read on the title menu, after 1 and after 30 minutes of the clock.
void BM_AutopilotMemoryDrawn30Minutes(benchmark::State& state) {
  for (auto _ : state) {
    resetPeakResident();
    HeadlessGame game;
    if (!game.started()) return state.SkipWithError("the headless app did not start");
    autopilot::saveTouredGame(kLongSeed);
    autopilot::Options options;
    options.seed = kLongSeed;
    options.start = autopilot::Start::Continue;
    options.stepLimit = 1'000'000;
    options.playOn = true;
    double atTitle = 0, atOneMinute = 0;
    int dockings = 0;
    options.stopWhen = [&] {  // asked first with the title menu built, before its first tap
      if (atTitle == 0) {
        platform::appRenderFrame();
        atTitle = residentMiB();
      }
      return platform::clockMs() >= 30 * kMinuteMs;
    };
    options.afterAction = [&] {
      platform::appRenderFrame();
      if (atOneMinute == 0 && platform::clockMs() >= kMinuteMs) atOneMinute = residentMiB();
    };
    options.playerTime = [](double seconds) { drawnFor(seconds * 1000 - kFrameMs); };
    options.atDocking = [&] { ++dockings; };
    const autopilot::Report report = autopilot::run(options);
    if (report.ending != autopilot::Ending::Stopped) return state.SkipWithError("the game ended before 30 minutes");
    state.counters["rss_title_MiB"] = atTitle;
    state.counters["rss_1_min_MiB"] = atOneMinute;
    state.counters["rss_30_min_MiB"] = residentMiB();
    state.counters["peak_rss_MiB"] = peakResidentMiB();
    state.counters["image_cache_MiB"] = MiB(platform::backend::imageCacheBytes());
    state.counters["text_cache_MiB"] = MiB(platform::backend::textCacheBytes());
    state.counters["frames"] = platform::appFramesDrawn();
    state.counters["dockings"] = dockings;
  }
}
BENCHMARK(BM_AutopilotMemoryDrawn30Minutes)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace quorvane
