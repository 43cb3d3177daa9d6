// The galaxy map's busiest frame: 50 markers with their labels and the range circle, redrawn while
// two fingers pinch the zoom in and out, each frame at a new scale.
#include <benchmark/benchmark.h>

#include <chrono>

#include "flow/eventmanager.h"
#include "flow/main.h"
#include "flow/newgame.h"
#include "galaxy/solarsystem.h"
#include "missions/missions.h"
#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/timer.h"
#include "platform/touch.h"
#include "state/playerStats.h"
#include "travel/travel.h"

namespace quorvane {
namespace {

using namespace platform;

bool openMapOfANewGame() {
  resetToolkit();
  AppOptions options;
  options.headless = true;
  if (!appInit(options)) return false;
  startModules();
  newGameRecords(1'700'000'000);
  player.upgradeNavigation = 5;  // the largest circle
  addEvent(Scene::openTravel);
  processEvent();
  return travelView() != nullptr;
}

// The second finger starts 150 units from the first and sweeps from 60 units apart to `widest`
// and back, a new scale every frame: with widest 300 the zoom runs from 0.4 to 2 (the circle far
// larger than the screen), with widest 150 from 0.4 to 1.
constexpr int kSweepFrames = 48;
constexpr Vec2 kFirstFinger{300, 660};  // below the systems, clear of the buttons

void pinchFrame(int frame, float widest) {
  const int phase = frame % kSweepFrames;
  const float step = (widest - 60) / (kSweepFrames / 2);
  const float apart = 60 + step * static_cast<float>(phase < kSweepFrames / 2 ? phase : kSweepFrames - phase);
  dispatchTouch(2, TouchPhase::Moved, {kFirstFinger.x + apart, kFirstFinger.y});
  advanceClock(1000.0 / 60.0);
  appRenderFrame();
}

// The first sweep also rasterises the range circle at each new size (kept afterwards, as on
// screen); its cost per frame is reported as first_sweep_ms. The timed frames are the ones after.
void BM_TravelMapPinchFrame(benchmark::State& state) {
  if (!openMapOfANewGame()) state.SkipWithError("the galaxy map did not open");
  dispatchTouch(1, TouchPhase::Began, kFirstFinger);
  dispatchTouch(2, TouchPhase::Began, {kFirstFinger.x + 150, kFirstFinger.y});
  if (!travelView() || !travelView()->pinchDistance) state.SkipWithError("the fingers did not start a pinch");
  const auto widest = static_cast<float>(state.range(0));
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kSweepFrames; ++frame) pinchFrame(frame, widest);
  const double firstSweepMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  int frame = 0;
  for (auto _ : state) pinchFrame(frame++, widest);
  state.counters["first_sweep_ms"] = firstSweepMs / kSweepFrames;
  dispatchTouch(1, TouchPhase::Ended, kFirstFinger);
  dispatchTouch(2, TouchPhase::Ended, kFirstFinger);
  closeTravel();
  resetToolkit();
  appShutdown();
}
BENCHMARK(BM_TravelMapPinchFrame)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvane
