// Toolkit budgets: launch to the first drawn frame, CPU per frame of a busy scene, the cost of an
// idle main loop, the loop's wake-ups, and peak resident memory. Everything runs headless (offscreen video and the
// software renderer), so a frame's figure includes rasterising every pixel on the CPU, which a
// real window leaves to the GPU.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/timer.h"

namespace quorvane::platform {
namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes on Linux
}

// Pictures for the busy scene, drawn once into a temporary asset folder.
const std::string& benchAssets() {
  static const std::string dir = [] {
    const std::string path = (std::filesystem::temp_directory_path() / "quorvane-bench-assets").string();
    std::filesystem::create_directories(path);
    // An opaque background like the game's, and an icon with a translucent middle.
    const auto write = [&path](const char* name, int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 middleAlpha) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
      const SDL_Rect inner{w / 4, h / 4, w / 2, h / 2};
      SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 255, 255, 255, middleAlpha));
      IMG_SavePNG(s, (path + "/" + name).c_str());
      SDL_FreeSurface(s);
    };
    write("bench_background.png", 1280, 725, 10, 30, 60, 255);
    write("bench_icon.png", 64, 64, 149, 252, 246, 128);
    return path + "/";
  }();
  return dir;
}

bool startApp(int width = 1280, int height = 725) {
  resetToolkit();
  AppOptions options;
  options.headless = true;
  options.windowWidth = width;
  options.windowHeight = height;
  return appInit(options);
}

// A market-like list: 50 rows of a name, a price and a stock, drawn as they come into view.
void buildTable() {
  TableViewOptions options;
  options.x = 140;
  options.y = 150;
  options.width = 1000;
  options.height = 480;
  options.onRowRender = [](Group& row, std::size_t index, RowKind) {
    newText("Good " + std::to_string(index), {}, 10, 8, &row);
    newText(std::to_string(100 + 7 * index) + " cr", {}, 600, 8, &row);
    newText(std::to_string(index % 13), {}, 900, 8, &row);
  };
  TableViewPtr table = newTableView(options);
  table->insertRow(RowKind::Header, 40);
  for (int i = 1; i < 50; ++i) table->insertRow(i % 10 == 0 ? RowKind::Category : RowKind::Item, 50);
}

// A full-screen picture, 60 pictures and 60 labels in both fonts, a few circles and boxes, and a
// 50-row table view.
void buildBusyScene() {
  setAssetDirectory(benchAssets());
  newImage("bench_background.png", 0, 0);
  for (int i = 0; i < 60; ++i) {
    const float x = static_cast<float>(i % 10) * 124 + 20, y = static_cast<float>(i / 10) * 110 + 40;
    newImage("bench_icon.png", x, y);
    TextStyle style;
    style.font = i % 2 ? "Tektrron" : "Nakki LDR";
    style.size = 22;
    newText("Water " + std::to_string(100 + i), style, x, y + 70);
  }
  for (int i = 0; i < 8; ++i) {
    CirclePtr c = newCircle(100 + static_cast<float>(i) * 150, 690, 24);
    c->setStroke(kAccentCyan, 2);
    newBox(60 + static_cast<float>(i) * 150, 650, 80, 10)->setFill({20, 40, 80, 200});
  }
  buildTable();
}

// The first launch in the process also finds the fonts through fontconfig; it is the one a player
// waits for, reported as first_launch_ms.
void BM_LaunchToFirstFrame(benchmark::State& state) {
  static double firstLaunchMs = -1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!startApp()) state.SkipWithError("the headless app did not start");
    newBox(0, 0, kScreenWidth, kScreenHeight)->setFill({2, 8, 20, 255});
    TextStyle title;
    title.font = "Nakki LDR";
    title.size = 80;
    newText("QUORVANE", title, 400, 200);
    newText("new game", {}, 560, 400);
    appRenderFrame();
    if (firstLaunchMs < 0) {
      firstLaunchMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.PauseTiming();
    resetToolkit();
    appShutdown();
    state.ResumeTiming();
  }
  state.counters["first_launch_ms"] = firstLaunchMs;
  state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void busyFrames(benchmark::State& state, int width, int height) {
  if (!startApp(width, height)) state.SkipWithError("the headless app did not start");
  buildBusyScene();
  appRenderFrame();  // textures made once, as on screen
  for (auto _ : state) {
    advanceClock(1000.0 / 60.0);
    appRenderFrame();
  }
  state.counters["peak_rss_MB"] = peakResidentMegabytes();
  resetToolkit();
  appShutdown();
}

void BM_BusyFrame(benchmark::State& state) { busyFrames(state, 1280, 725); }
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameAtDoublePixels(benchmark::State& state) { busyFrames(state, 2560, 1450); }
BENCHMARK(BM_BusyFrameAtDoublePixels)->Unit(benchmark::kMicrosecond);

// A label that changes every frame (a credit counter running up) is rasterised again each time.
void BM_BusyFrameWithChangingLabel(benchmark::State& state) {
  if (!startApp()) state.SkipWithError("the headless app did not start");
  buildBusyScene();
  TextPtr credits = newText("0", {}, 1100, 10);
  int n = 0;
  for (auto _ : state) {
    credits->setText(std::to_string(4000 + n++));
    appRenderFrame();
  }
  resetToolkit();
  appShutdown();
}
BENCHMARK(BM_BusyFrameWithChangingLabel)->Unit(benchmark::kMicrosecond);

// The real main loop for ten seconds with a static screen: it must sleep, not spin.
void BM_IdleMainLoop(benchmark::State& state) {
  if (!startApp()) state.SkipWithError("the headless app did not start");
  buildBusyScene();
  appRenderFrame();  // pictures and texts made before the idle time starts
  const double seconds = 10;
  double cpu = 0;
  for (auto _ : state) {
    const double before = cpuSeconds();
    appRunFor(seconds * 1000);
    cpu = cpuSeconds() - before;
  }
  state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / seconds;
  state.counters["peak_rss_MB"] = peakResidentMegabytes();
  resetToolkit();
  appShutdown();
}
BENCHMARK(BM_IdleMainLoop)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The real main loop's wake-ups for three seconds, the clock following the wall clock: with a frame
// listener moving a box (about one a frame), and with nothing animating (none besides the one that
// ends the run).
void BM_MainLoopWakeUps(benchmark::State& state) {
  const bool animating = state.range(0) != 0;
  if (!startApp()) state.SkipWithError("the headless app did not start");
  buildBusyScene();
  appRenderFrame();
  int frames = 0;
  BoxPtr slider = newBox(0, 0, 20, 20);
  if (animating) {
    addFrameListener([&frames, &slider] {
      ++frames;
      slider->setPosition(static_cast<float>(frames % 1000), 0);
    });
  }
  const double seconds = 3;
  std::uint64_t wakeUps = 0;
  double cpu = 0;
  for (auto _ : state) {
    const std::uint64_t before = systemLoopWakeUps();
    const double cpuBefore = cpuSeconds();
    appRunWith(systemLoopHost(), seconds * 1000);
    wakeUps = systemLoopWakeUps() - before;
    cpu = cpuSeconds() - cpuBefore;
  }
  state.counters["wake_ups_per_second"] = static_cast<double>(wakeUps - 1) / seconds;  // less the run's end
  state.counters["frames_per_second"] = frames / seconds;
  state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / seconds;
  resetToolkit();
  appShutdown();
}
BENCHMARK(BM_MainLoopWakeUps)
    ->ArgName("animating")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The real main loop for five seconds with the window minimised while something animates: it
// must neither draw nor step frames, only wait for events.
void BM_MinimisedMainLoop(benchmark::State& state) {
  if (!startApp()) state.SkipWithError("the headless app did not start");
  buildBusyScene();
  appRenderFrame();
  const TimerId animation = addFrameListener([] {});
  SDL_Event minimise{};
  minimise.type = SDL_WINDOWEVENT;
  minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&minimise);
  const double seconds = 5;
  double cpu = 0;
  const int framesBefore = appFramesDrawn();
  for (auto _ : state) {
    const double before = cpuSeconds();
    appRunFor(seconds * 1000);
    cpu = cpuSeconds() - before;
  }
  state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / seconds;
  state.counters["frames_drawn"] = appFramesDrawn() - framesBefore;
  removeFrameListener(animation);
  resetToolkit();
  appShutdown();
}
BENCHMARK(BM_MinimisedMainLoop)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace quorvane::platform
