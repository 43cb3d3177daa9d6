// One journey step, headless: a step that meets a ship (regeneration, the rolls, the opening, the
// combat screen built and drawn) and a whole journey of steps that meet nobody, per step.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "combat/combat.h"
#include "flow/eventmanager.h"
#include "flow/main.h"
#include "flow/newgame.h"
#include "galaxy/solarsystem.h"
#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/random.h"
#include "platform/storage.h"

namespace quorvane {
namespace {

bool startGame() {
  platform::resetToolkit();
  platform::AppOptions options;
  options.headless = true;
  if (!platform::appInit(options)) return false;
  platform::setDataDirectory((std::filesystem::temp_directory_path() / "quorvane-bench-combat").string());
  startModules();
  newGameRecords(1'700'000'000);
  SystemRecord& corvi = systemList.at("Corvi");
  corvi.pirates = "Swarms";
  corvi.police = corvi.traders = "None";
  return true;
}

void stopGame() {
  eventQueue.clear();
  platform::resetToolkit();
  platform::appShutdown();
}

// openCombat to a pirate on the screen; with the argument 1 also the frame that shows it (its
// labels rasterised afresh, as after every step).
void BM_JourneyStepEncounter(benchmark::State& state) {
  if (!startGame()) return state.SkipWithError("the headless app did not start");
  const bool draw = state.range(0) == 1;
  for (auto _ : state) {
    platform::randomForceNext({1, 7, 2});
    addEvent(Scene::openCombat, {"Corvi", 12});
    processEvent();
    if (draw) platform::appRenderFrame();
    state.PauseTiming();
    closeCombat();
    state.ResumeTiming();
  }
  stopGame();
}
BENCHMARK(BM_JourneyStepEncounter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame of the combat screen standing still (the encounter's pictures and labels drawn before).
void BM_CombatFrame(benchmark::State& state) {
  if (!startGame()) return state.SkipWithError("the headless app did not start");
  platform::randomForceNext({1, 7, 2});
  addEvent(Scene::openCombat, {"Corvi", 12});
  processEvent();
  platform::appRenderFrame();
  for (auto _ : state) platform::appRenderFrame();
  stopGame();
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond);

// Nineteen steps that meet nobody, then the arrival popup; the figure is per step.
void BM_JourneyStepEmpty(benchmark::State& state) {
  if (!startGame()) return state.SkipWithError("the headless app did not start");
  systemList.at("Corvi").pirates = "None";
  for (auto _ : state) {
    addEvent(Scene::openCombat, {"Corvi", 20});
    processEvent();
    state.PauseTiming();
    closeCombat();
    eventQueue.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 20);
  stopGame();
}
BENCHMARK(BM_JourneyStepEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvane
