// The galaxy's rules at their real scale: building the 50 systems of a new game, one jump tick
// over all of them, and pricing every market once (what the market screens ask for).
#include <benchmark/benchmark.h>

#include "galaxy/solarsystem.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/cargo_price.h"

namespace quorvane {
namespace {

void BM_populateSystems(benchmark::State& state) {
  initCargo();
  platform::randomSeed(1);
  for (auto _ : state) {
    populateSystems();
    benchmark::DoNotOptimize(systemList.size());
  }
}
BENCHMARK(BM_populateSystems);

void BM_systemsIncrement(benchmark::State& state) {
  initCargo();
  platform::randomSeed(2);
  populateSystems();
  for (auto _ : state) {
    systemsIncrement();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_systemsIncrement);

void BM_cargoGetSystemPrice_everyMarket(benchmark::State& state) {
  initCargo();
  platform::randomSeed(3);
  populateSystems();
  systemsIncrement();
  for (auto _ : state) {
    long long total = 0;
    for (const auto& [name, system] : systemList)
      for (const auto& [good, entry] : system.cargoList) total += cargoGetSystemPrice(name, good);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_cargoGetSystemPrice_everyMarket);

}  // namespace
}  // namespace quorvane
