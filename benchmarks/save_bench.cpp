// The save at every build of the system main screen: the whole game state as JSON files, each
// written atomically (temporary file, flush to disk, rename). Budget: under 5 ms.
#include <benchmark/benchmark.h>

#include "flow/dataManager.h"
#include "galaxy/solarsystem.h"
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
    for (const char* file : {"player.json", "cargoTypes.json", "systemList.json", "settings.json",
                             "tempVolume.json", "checkIfSaved.json"})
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

}  // namespace
}  // namespace quorvane
