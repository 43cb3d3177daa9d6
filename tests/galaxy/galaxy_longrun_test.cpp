// Ten thousand jumps over a fresh galaxy, with no trading: the invariants the markets and events
// promise must hold after every single tick.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "galaxy/solarsystem.h"
#include "platform/console.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/economic_events.h"

namespace quorvane {
namespace {

constexpr int kTicks = 10000;

// Tallies broken invariants by name, so that a fault shows once with its count instead of a
// million times.
struct Violations {
  std::map<std::string, int> counts;
  void check(bool holds, const std::string& what) {
    if (!holds) ++counts[what];
  }
};

// The target a stock settles on, or cycles round, for the levels that restock.
const std::map<std::string, int> kTargets = {{"Plentiful", 35}, {"Not Wanted", 25}, {"Neutral", 15}, {"Wanted", 5}};

// The goods and the systems sit in tables that outlive a single test, so the fixture fills or
// clears them around the run. Forced draws left over from another test would replace seeded ones,
// so they are dropped first.
class GalaxyLongRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initCargo();
    platform::randomClearForced();
  }
  void TearDown() override {
    systemList.clear();
    cargoTypes.clear();
  }
};

TEST_F(GalaxyLongRunTest, TenThousandJumpsKeepEveryInvariant) {
  platform::randomSeed(20240601);
  populateSystems();
  // A copy taken before the first jump, against which levels, Not Traded stocks and starting
  // events are judged.
  const NamedTable<SystemRecord> fresh = systemList;
  std::deque<std::vector<int>> lastThree;  // every stock of the last three jumps, for the cycles
  Violations v;
  platform::ConsoleCapture capture;

  for (int tick = 1; tick <= kTicks; ++tick) {
    systemsIncrement();
    std::vector<int> stocks;
    for (auto& [name, s] : systemList) {
      const SystemRecord& start = fresh.at(name);
      for (const auto& [good, entry] : s.cargoList) {
        v.check(entry.inStock >= 0, "a stock fell below 0");
        v.check(entry.availability == start.cargoList.at(good).availability, "a level changed");
        if (entry.availability == "Not Traded")
          v.check(entry.inStock == start.cargoList.at(good).inStock, "a Not Traded stock moved");
        // Above its target a stock falls by 10 a jump and stops at 0, so a start of 20 goes 20,
        // 10, 0 and needs two jumps.
        if (entry.availability == "Rare" && tick >= 2) v.check(entry.inStock == 0, "a Rare stock is not 0 by jump 2");
        if (entry.availability == "Wanted" && tick >= 10) v.check(entry.inStock == 5, "a Wanted stock is not 5");
        auto target = kTargets.find(entry.availability);
        if (target != kTargets.end() && tick >= 10) {
          int distance = entry.inStock - target->second;
          // A stock below its target gains 5 and one above it loses 10. The highest overshoot
          // starts 1 below (14 to 19 for Neutral, distance 4), and the lowest drop starts 1 above
          // (16 to 6, distance -9).
          v.check(distance >= -9 && distance <= 4, "a stock strays from its target");
          // Two gains of 5 and one loss of 10 cancel out, hence the period of three. The number of
          // stocks pushed so far is this entry's index, which works only while systems and goods
          // are walked in the same order on every jump.
          if (lastThree.size() == 3)
            v.check(lastThree.front()[stocks.size()] == entry.inStock,
                    "a settled stock does not repeat every three jumps");
        }
        stocks.push_back(entry.inStock);
      }
      v.check(!s.eventList.empty(), "a system has no event");
      v.check(s.eventList.size() <= 2, "a system has more than two events");
      std::set<std::string> keys;
      for (const auto& [key, event] : s.eventList) {
        v.check(keys.insert(key).second, "a system holds a key twice");
        v.check(event.duration >= 1, "an expired event stayed");
        v.check(findEconomicEvent(key) != nullptr, "an unknown key was drawn");
        if (name != "Rakis") {
          v.check(key != "Have Spice", "Have Spice was drawn");
          // Random durations run from 2 to 10; an event present at the start may have been given a
          // far longer one.
          v.check(event.duration <= 10 || start.eventList.contains(key), "a random event lasts over 10 jumps");
        }
      }
      if (name == "Rakis") {
        // Both starting events outlast the run, so the system stays at two and has no room for a
        // drawn one.
        v.check(s.eventList.size() == 2 && s.eventList.contains("Have Spice") && s.eventList.contains("Need Water"),
                "Rakis got a random event");
        v.check(s.eventList.at("Need Water").duration == 9999999 - tick, "Rakis's events count down by one");
      }
    }
    lastThree.push_back(std::move(stocks));
    if (lastThree.size() > 3) lastThree.pop_front();
  }
  EXPECT_TRUE(v.counts.empty()) << [&] {
    std::string report;
    for (const auto& [what, count] : v.counts) report += what + ": " + std::to_string(count) + " times\n";
    return report;
  }();
  // The message is evaluated only on failure, so front() is not reached when no line was printed.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
}

}  // namespace
}  // namespace quorvane
