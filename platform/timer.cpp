// The toolkit's one clock: one-shot timers in due order and frame steps at 60 per second of clock
// time. Every callback may add or cancel timers and listeners, or tear down a screen, while it
// runs: callbacks are taken out (or copied) before they are called and looked up again after.
#include "platform/timer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display_internal.h"
#include "platform/timer_internal.h"

namespace quorvane::platform {

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kEpsilonMs = 1e-6;

struct Clock {
  double nowMs = 0;
  std::uint64_t framesRun = 0;  // frame k falls at k * kFrameMs
  TimerId nextId = 1;
  std::map<std::pair<double, TimerId>, std::function<void()>> timers;  // by (due, id)
  std::map<TimerId, double> dueOf;
  std::map<TimerId, std::shared_ptr<std::function<void()>>> listeners;  // in the order added
  std::uint64_t activity = 0;
};

Clock& clock() {
  static Clock c;
  return c;
}

double nextFrameMs() { return static_cast<double>(clock().framesRun + 1) * kFrameMs; }

void fireFirstTimer() {
  Clock& c = clock();
  auto first = c.timers.begin();
  const std::function<void()> fn = std::move(first->second);
  c.dueOf.erase(first->first.second);
  c.timers.erase(first);
  ++c.activity;
  if (fn) fn();
}

void runListeners() {
  std::vector<std::pair<TimerId, std::shared_ptr<std::function<void()>>>> snapshot(clock().listeners.begin(),
                                                                                   clock().listeners.end());
  for (const auto& [id, fn] : snapshot) {
    if (clock().listeners.count(id) != 0 && *fn) (*fn)();  // skip those removed by an earlier one
  }
}

void runFrameStep() {
  if (!clockWantsFrames()) return;
  ++clock().activity;
  runListeners();
  stepFrameLoops(kFrameMs);
}

void runFrame() {
  ++clock().framesRun;
  runFrameStep();
}

}  // namespace

TimerId addTimer(double delayMs, std::function<void()> fn) {
  Clock& c = clock();
  const TimerId id = c.nextId++;
  const double due = c.nowMs + std::max(0.0, delayMs);
  c.timers.emplace(std::make_pair(due, id), std::move(fn));
  c.dueOf[id] = due;
  return id;
}

void cancelTimer(TimerId id) {
  Clock& c = clock();
  auto found = c.dueOf.find(id);
  if (found == c.dueOf.end()) return;
  c.timers.erase({found->second, id});
  c.dueOf.erase(found);
}

TimerId addFrameListener(std::function<void()> fn) {
  const TimerId id = clock().nextId++;
  clock().listeners.emplace(id, std::make_shared<std::function<void()>>(std::move(fn)));
  return id;
}

void removeFrameListener(TimerId id) { clock().listeners.erase(id); }

double clockMs() { return clock().nowMs; }

void advanceClock(double ms) {
  Clock& c = clock();
  const double target = c.nowMs + std::max(0.0, ms);
  for (;;) {
    const double frame = nextFrameMs();
    const bool timerDue = !c.timers.empty() && c.timers.begin()->first.first <= target + kEpsilonMs;
    if (timerDue && c.timers.begin()->first.first <= frame + kEpsilonMs) {
      c.nowMs = std::max(c.nowMs, c.timers.begin()->first.first);
      fireFirstTimer();
    } else if (frame <= target + kEpsilonMs) {
      c.nowMs = std::max(c.nowMs, frame);
      runFrame();
    } else {
      break;
    }
  }
  c.nowMs = target;
}

void advanceClockTimers(double ms) {
  Clock& c = clock();
  const double target = c.nowMs + std::max(0.0, ms);
  while (!c.timers.empty() && c.timers.begin()->first.first <= target + kEpsilonMs) {
    c.nowMs = std::max(c.nowMs, c.timers.begin()->first.first);
    fireFirstTimer();
  }
  c.nowMs = target;
  c.framesRun = static_cast<std::uint64_t>(c.nowMs / kFrameMs);  // later frames keep their 1/60 s spacing
}

void runClockFrame() { runFrameStep(); }

bool clockWantsFrames() { return !clock().listeners.empty() || frameLoopsPlaying(); }

double clockNextTimerIn() {
  if (clock().timers.empty()) return -1;
  return std::max(0.0, clock().timers.begin()->first.first - clock().nowMs);
}

std::uint64_t clockActivity() { return clock().activity; }

void resetClock() {
  Clock& c = clock();
  c.timers.clear();
  c.dueOf.clear();
  c.listeners.clear();
}

}  // namespace quorvane::platform
