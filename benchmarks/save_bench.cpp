// The save at every build of the system main screen: the whole game state as JSON files, each
// written atomically (temporary file, flush to disk, rename). Budget: under 5 ms.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "flow/dataManager.h"
#include "galaxy/solarsystem.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/support/tempdir.h"

namespace quorvane {
namespace {

void freshGame() {
  platform::randomSeed(12345);
  initPlayer();
  initCargo();
  populateSystems();
}

// The usual save: back from a jump with a trade made, so the player, the hold and the whole
// galaxy have changed since the last save, while settings and volumes have not.
void BM_SaveAfterJumpAndTrade(benchmark::State& state) {
  testing::TempDir dir;
  platform::setDataDirectory(dir.path());
  freshGame();
  saveData();
  for (auto _ : state) {
    state.PauseTiming();
    ++player.jumps;
    player.credits -= 10;
    ++cargoTypes.at("Water").quantity;
    systemsIncrement();
    state.ResumeTiming();
    saveData();
  }
}
BENCHMARK(BM_SaveAfterJumpAndTrade)->Unit(benchmark::kMillisecond);

// The first save of a game: every file is new.
void BM_SaveEveryFileNew(benchmark::State& state) {
  testing::TempDir dir;
  platform::setDataDirectory(dir.path());
  freshGame();
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* file :
         {"player.json", "cargoTypes.json", "systemList.json", "settings.json", "tempVolume.json", "checkIfSaved.json"})
      platform::removeDataFile(file);
    state.ResumeTiming();
    saveData();
  }
}
BENCHMARK(BM_SaveEveryFileNew)->Unit(benchmark::kMillisecond);

void BM_LoadData(benchmark::State& state) {
  testing::TempDir dir;
  platform::setDataDirectory(dir.path());
  freshGame();
  saveData();
  for (auto _ : state) benchmark::DoNotOptimize(loadData());
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond);

// A memory figure of this process from /proc/self/status in MiB: "VmHWM" (the peak resident
// memory) or "VmRSS" (resident now).
double statusMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0;
}
// The peak resident memory starts again from the memory in use now, so that the peak of one
// stretch of work can be read on its own.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// "continue" over a save whose player.json no game could have written, which the load must refuse
// without reading it whole (the save before it loads instead): 0, the file at 200 MB (a member
// holding an array of 100 million zeros); 1, a file just under the size limit that is nothing
// but 4 million opening brackets. Reports the peak resident memory over the loads.
void BM_LoadRefusesAHugeFile(benchmark::State& state) {
  testing::TempDir dir;
  platform::setDataDirectory(dir.path());
  freshGame();
  saveData();
  ++player.jumps;
  saveData();  // the generation before it, kept beside it, is what loads
  {
    std::ofstream huge(dir.file("player.json"), std::ios::binary);
    if (state.range(0) == 0) {
      huge << "{\"generation\":2,\"padding\":[0";
      const std::string zeros = [] {
        std::string chunk;
        for (int i = 0; i < 1 << 20; ++i) chunk += ",0";
        return chunk;
      }();
      for (int i = 0; i < 100; ++i) huge << zeros;
      huge << "]}";
    } else {
      huge << std::string(platform::kDataFileSizeLimit - 1, '[');
    }
  }
  platform::setDataDirectory(dir.path());
  platform::ConsoleCapture console;  // each load names the damaged file
  state.counters["resident_before_MiB"] = statusMiB("VmRSS");
  resetPeakResident();
  for (auto _ : state) {
    if (!loadData()) state.SkipWithError("the save before it did not load");
    console.clear();
  }
  state.counters["peak_resident_MiB"] = statusMiB("VmHWM");
}
BENCHMARK(BM_LoadRefusesAHugeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvane
