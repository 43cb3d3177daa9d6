// Launch to the title menu on screen: the program start as a player waits for it, from opening the
// (headless) window to the first drawn frame of the title menu with its buttons and music.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "flow/audioManager.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/storage.h"

namespace quorvane {
namespace {

void BM_LaunchToTitleMenu(benchmark::State& state) {
  const auto dataDir = std::filesystem::temp_directory_path() / "quorvane-bench-launch";
  std::filesystem::create_directories(dataDir);
  platform::setDataDirectory(dataDir.string());
  double firstLaunchMs = -1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    platform::AppOptions options;
    options.headless = true;
    if (!platform::appInit(options)) state.SkipWithError("the headless app did not start");
    startModules();
    loadAudioTitleScreen();
    loadMainMenu();
    platform::appRenderFrame();
    if (firstLaunchMs < 0)
      firstLaunchMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    unloadMainMenu();
    musicStopTitle();
    platform::resetToolkit();
    platform::appShutdown();
    state.ResumeTiming();
  }
  state.counters["first_launch_ms"] = firstLaunchMs;
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_LaunchToTitleMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorvane
