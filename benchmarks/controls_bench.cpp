// Controls budgets: building a long market-like list, one frame of scrolling it (the rows that
// come into view are drawn, those far out of view freed, and the frame rendered headless), and a
// tap on one of its rows.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/controls.h"
#include "platform/touch.h"

namespace quorvane::platform {
namespace {

constexpr float kRowHeight = 56;

void startHeadless() {
  resetToolkit();
  AppOptions options;
  options.headless = true;
  appInit(options);
}

void stopHeadless() {
  resetToolkit();
  appShutdown();
}

// A row like the market's: a name, two figures and an act-on-press button.
void renderRow(Group& row, std::size_t index, RowKind) {
  TextStyle style;
  style.size = 24;
  newText("Good " + std::to_string(index), style, 14, 14, &row);
  newText(std::to_string(index * 7 % 900) + " cr", style, 300, 14, &row);
  newText(std::to_string(index % 40), style, 460, 14, &row);
  ButtonOptions buy;
  buy.label = "buy";
  buy.fontSize = 28;
  buy.x = 700;
  buy.y = kRowHeight / 2;
  buy.actOnPress = true;
  newButton(buy, &row);
}

TableViewPtr marketTable(int rows) {
  TableViewOptions options{.x = 100, .y = 120, .width = 800, .height = 500};
  options.onRowRender = renderRow;
  TableViewPtr table = newTableView(options);
  for (int i = 0; i < rows; ++i) table->insertRow(i == 0 ? RowKind::Header : RowKind::Item, kRowHeight);
  return table;
}

void BM_TableBuild1000Rows(benchmark::State& state) {
  startHeadless();
  for (auto _ : state) {
    TableViewPtr table = marketTable(1000);
    benchmark::DoNotOptimize(table->rowCount());
    remove(table);
  }
  stopHeadless();
}
BENCHMARK(BM_TableBuild1000Rows)->Unit(benchmark::kMicrosecond);

// One wheel step through the list, turning back at either end.
void wheelBackAndForth(TableView& table, float& direction) {
  if (table.contentPosition() >= table.maxContentPosition()) direction = 1;
  if (table.contentPosition() <= 0) direction = -1;
  dispatchWheel({500, 370}, direction);
}

void BM_TableScrollFrame(benchmark::State& state) {
  startHeadless();
  TableViewPtr table = marketTable(1000);
  float direction = -1;
  for (auto _ : state) {
    wheelBackAndForth(*table, direction);
    appRenderFrame();
  }
  remove(table);
  stopHeadless();
}
BENCHMARK(BM_TableScrollFrame)->Unit(benchmark::kMicrosecond);

// The same list standing still: what the frame costs without the scrolling work.
void BM_TableStillFrame(benchmark::State& state) {
  startHeadless();
  TableViewPtr table = marketTable(1000);
  table->setContentPosition(20000);
  for (auto _ : state) appRenderFrame();
  remove(table);
  stopHeadless();
}
BENCHMARK(BM_TableStillFrame)->Unit(benchmark::kMicrosecond);

// Scrolling alone: drawing and freeing rows as the list moves, without rendering the frame.
void BM_TableScrollStep(benchmark::State& state) {
  startHeadless();
  TableViewPtr table = marketTable(1000);
  float direction = -1;
  for (auto _ : state) {
    wheelBackAndForth(*table, direction);
  }
  remove(table);
  stopHeadless();
}
BENCHMARK(BM_TableScrollStep)->Unit(benchmark::kMicrosecond);

// A tap on a row of the list, beside its button: the hit test of the touch's start over every
// drawn row, its button and the list, then the release to the row that took the focus. Argument:
// the window, 1280x725 (a desktop's, one point a unit) or 844x390 (a phone held sideways).
void BM_TapTableRow(benchmark::State& state) {
  startHeadless();
  if (state.range(0) == 1) appSetWindowSize(844, 390);
  TableViewPtr table = marketTable(1000);
  table->setContentPosition(20000);
  const Vec2 besideButton{100 + 620, 120 + 3 * kRowHeight - 4};
  for (auto _ : state) {
    dispatchTouch(0, TouchPhase::Began, besideButton);
    dispatchTouch(0, TouchPhase::Ended, besideButton);
  }
  remove(table);
  stopHeadless();
}
BENCHMARK(BM_TapTableRow)->ArgName("phone")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvane::platform
