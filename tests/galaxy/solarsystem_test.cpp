/*
 * Pins down how systems are created and how one jump changes their stocks and events. Most tests
 * queue forced random values, call addSystem or systemsIncrement, and compare the resulting
 * record, the printed errors and the number of values left in the queue. That makes the order and
 * number of draws part of what is tested, so an additional draw in the galaxy code breaks cases
 * here even when the results look right. Other tests use a seed and many rounds to check that the
 * ranges are covered evenly. All of them work on the shared systemList, which the fixture clears
 * before and after.
 */
#include "galaxy/solarsystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "platform/console.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/cargo_price.h"
#include "state/economic_events.h"

namespace quorvane {
namespace {

// The expected error texts spell this name out, so the two must change together.
constexpr const char* kSystem = "Testa";
// Forced after a rule's own draws: still waiting afterwards means the rule took no extra draw.
constexpr int kSentinel = 424242;

// The forced queue is cleared on both sides of a test because a failed check may leave values in
// it, which the next test would then draw.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initCargo();
    systemList.clear();
    platform::randomClearForced();
  }
  void TearDown() override {
    platform::randomClearForced();
    systemList.clear();
    cargoTypes.clear();
  }
};

// Each value in `counts` must be one of `values`, every one of them drawn, each within 15 % of an
// even share: a range too wide by one would be held to its nearest end and show as a doubled end.
template <class Value>
void expectEvenOver(const std::map<Value, int>& counts, const std::vector<Value>& values, const char* what) {
  int total = 0;
  for (const auto& [value, count] : counts) total += count;
  // Used only for its keys: it gives the number of distinct values expected and a quick lookup.
  std::map<Value, int> expectedKeys;
  for (const Value& v : values) expectedKeys[v] = 0;
  // A fatal check inside a helper returns from the helper alone; the calling test goes on to its
  // next statement.
  ASSERT_EQ(counts.size(), expectedKeys.size()) << what;
  // For 20000 draws over the stocks 1 to 20 the share is 1000, and 850 to 1150 passes. If the
  // range ran to 21 and 21 were held to 20, that end would get about 1905 and fail.
  double share = static_cast<double>(total) / static_cast<double>(values.size());
  for (const auto& [value, count] : counts) {
    EXPECT_TRUE(expectedKeys.count(value)) << what << ": " << value;
    EXPECT_NEAR(count, share, share * 0.15) << what << ": " << value;
  }
}

// Both ends are included, so (2, 10) gives nine numbers.
std::vector<int> wholeNumbers(int lo, int hi) {
  std::vector<int> numbers;
  for (int n = lo; n <= hi; ++n) numbers.push_back(n);
  return numbers;
}

// ---- Creation --------------------------------------------------------------------------------

using Market = std::vector<std::tuple<std::string, int, std::string>>;  // good, stock, level in order
using Events = std::map<std::string, int>;

// The wanted values default to the same settings as the inputs, so a case names only what it
// changes. Designated initialisers must follow the order of declaration, so a new field's place
// matters to the cases below.
struct CreationCase {
  const char* name;
  std::string color = "red";
  std::string police = "Low";
  std::string pirates = "Low";
  std::string traders = "Low";
  std::vector<CargoSetting> cargo = {};
  std::vector<EventSetting> events = {};
  std::vector<int> draws = {};
  std::string wantColor = "red";
  std::string wantPolice = "Low";
  std::string wantPirates = "Low";
  std::string wantTraders = "Low";
  Market wantMarket = {};
  Events wantEvents = {};
  std::vector<std::string> wantErrors = {};
};

// Kept as a vector so that the order of the goods is compared too: a good given twice keeps its
// first place in the market while taking the second stock and level.
Market marketOfSystem(const SystemRecord& s) {
  Market m;
  for (const auto& [good, entry] : s.cargoList) m.emplace_back(good, entry.inStock, entry.availability);
  return m;
}

// Goes into a sorted map, so the order in which a system holds its events is not compared.
Events eventsOf(const SystemRecord& s) {
  Events e;
  for (const auto& [key, entry] : s.eventList) e[key] = entry.duration;
  return e;
}

// Takes the value as it is printed, not as it was given: 1e20 appears as 1e+20 and a number used
// as a level as plain digits.
std::string cargoError(const std::string& what, const std::string& value, const std::string& good) {
  return "ERROR: Attempted to add an invalid cargo " + what + " (" + value + ") to system: 'Testa' and cargo: '" +
         good + "' during system creation (solarsystem)";
}

std::string durationError(const std::string& value) {
  return "ERROR: Attempted to add an invalid event duration (" + value +
         ") to system: 'Testa' during system creation (solarsystem)";
}

// Creation must draw in a fixed order: police, pirates, traders, colour, then level before stock
// for each good in turn, then the event durations. Only the keyword "random" takes a draw. Level
// comes before stock because "default" reads its baseline from the level just settled.
TEST_F(SystemTest, CreationResolvesEveryKeywordWithItsDrawsInOrder) {
  // Populations are numbered from 2 (Low, Moderate, High), colours and levels from 1. In the first
  // case 4, 2, 3 give High, Low, Moderate, 3 gives brown, 5 gives Plentiful, and 17 and 9 are
  // taken as the stock and the duration. In the default case, draw 2 makes Food Packs Wanted,
  // whose baseline is 10, and draw 1 makes Medicine Rare, with 5. Invalid input reports an error
  // and falls back to Not Traded or 0, but the rest of the entry still counts: Spice with an empty
  // level draws its stock of 11.
  const std::vector<CreationCase> cases = {
      {.name = "police, pirates, traders, colour, level, stock, duration",
       .color = "random",
       .police = "random",
       .pirates = "random",
       .traders = "random",
       .cargo = {{"Water", "random", "random"}},
       .events = {{"Need Water", "random"}},
       .draws = {4, 2, 3, 3, 5, 17, 9},
       .wantColor = "brown",
       .wantPolice = "High",
       .wantPirates = "Low",
       .wantTraders = "Moderate",
       .wantMarket = {{"Water", 17, "Plentiful"}},
       .wantEvents = {{"Need Water", 9}}},
      {.name = "every colour and population by position",
       .color = "random",
       .police = "random",
       .pirates = "random",
       .traders = "random",
       .cargo = {},
       .events = {},
       .draws = {2, 3, 4, 1},
       .wantColor = "red",
       .wantPolice = "Low",
       .wantPirates = "Moderate",
       .wantTraders = "High"},
      {.name = "green and each level by position",
       .color = "random",
       .cargo = {{"Food Packs", 1, "random"},
                 {"Water", 2, "random"},
                 {"Medicine", 3, "random"},
                 {"Metal Ore", 4, "random"},
                 {"Robots", 5, "random"}},
       .draws = {4, 1, 2, 3, 4, 5},
       .wantColor = "green",
       .wantMarket = {{"Food Packs", 1, "Rare"},
                      {"Water", 2, "Wanted"},
                      {"Medicine", 3, "Neutral"},
                      {"Metal Ore", 4, "Not Wanted"},
                      {"Robots", 5, "Plentiful"}}},
      {.name = "fixed values take no draws",
       .color = "green",
       .police = "None",
       .pirates = "Swarms",
       .traders = "Moderate",
       .cargo = {{"Spice", 0, "Rare"}, {"Drones", 7, "Not Traded"}},
       .events = {{"Have Spice", "always"}, {"Need War", 3}},
       .wantColor = "green",
       .wantPolice = "None",
       .wantPirates = "Swarms",
       .wantTraders = "Moderate",
       .wantMarket = {{"Spice", 0, "Rare"}, {"Drones", 7, "Not Traded"}},
       .wantEvents = {{"Have Spice", 9999999}, {"Need War", 3}}},
      {.name = "default takes the baseline of the level just given",
       .cargo = {{"Water", "default", "Plentiful"},
                 {"Food Packs", "default", "random"},
                 {"Medicine", "default", "random"},
                 {"Metal Ore", "default", "Not Traded"}},
       .draws = {2, 1},
       .wantMarket = {{"Water", 25, "Plentiful"},
                      {"Food Packs", 10, "Wanted"},
                      {"Medicine", 5, "Rare"},
                      {"Metal Ore", 0, "Not Traded"}}},
      {.name = "a random stock at Not Traded is kept",
       .cargo = {{"Robots", "random", "Not Traded"}},
       .draws = {13},
       .wantMarket = {{"Robots", 13, "Not Traded"}}},
      {.name = "a good given twice keeps the second",
       .cargo = {{"Water", 5, "Neutral"}, {"Diamonds", 1, "Rare"}, {"Water", 9, "Rare"}},
       .wantMarket = {{"Water", 9, "Rare"}, {"Diamonds", 1, "Rare"}}},
      {.name = "an event given twice keeps the second; keys are not checked here",
       .events = {{"Need Water", 3}, {"Need Robots", 4}, {"Need Water", "random"}},
       .draws = {8},
       .wantEvents = {{"Need Water", 8}, {"Need Robots", 4}}},
      {.name = "invalid availability leaves Not Traded",
       .cargo = {{"Water", 5, "Scarce"},
                 {"Food Packs", "default", "plentiful"},
                 {"Diamonds", 3, 4},
                 {"Spice", "random", ""}},
       .draws = {11},
       .wantMarket = {{"Water", 5, "Not Traded"},
                      {"Food Packs", 0, "Not Traded"},
                      {"Diamonds", 3, "Not Traded"},
                      {"Spice", 11, "Not Traded"}},
       .wantErrors = {cargoError("availability", "Scarce", "Water"),
                      cargoError("availability", "plentiful", "Food Packs"),
                      cargoError("availability", "4", "Diamonds"), cargoError("availability", "", "Spice")}},
      {.name = "invalid stock gives 0 and keeps the level",
       .cargo = {{"Water", "5", "Neutral"},
                 {"Spice", 2.5, "Rare"},
                 {"Robots", -3, "Wanted"},
                 {"Drones", "lots", "random"},
                 {"Medicine", 1e20, "Neutral"},
                 {"GameBox", "Default", "Neutral"}},
       .draws = {4},
       .wantMarket = {{"Water", 0, "Neutral"},
                      {"Spice", 0, "Rare"},
                      {"Robots", 0, "Wanted"},
                      {"Drones", 0, "Not Wanted"},
                      {"Medicine", 0, "Neutral"},
                      {"GameBox", 0, "Neutral"}},
       .wantErrors = {cargoError("quantity", "5", "Water"), cargoError("quantity", "2.5", "Spice"),
                      cargoError("quantity", "-3", "Robots"), cargoError("quantity", "lots", "Drones"),
                      cargoError("quantity", "1e+20", "Medicine"), cargoError("quantity", "Default", "GameBox")}},
      {.name = "invalid durations give 0; whole numbers are kept",
       .events = {{"Need Water", "forever"},
                  {"Have Water", 2.5},
                  {"Need War", "7"},
                  {"Need Luxury", 0},
                  {"Have Drones", -2},
                  {"Need GameBox", "Always"}},
       .wantEvents = {{"Need Water", 0},
                      {"Have Water", 0},
                      {"Need War", 0},
                      {"Need Luxury", 0},
                      {"Have Drones", -2},
                      {"Need GameBox", 0}},
       .wantErrors = {durationError("forever"), durationError("2.5"), durationError("7"), durationError("Always")}},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed for every case, since adding a name that already exists is refused.
    systemList.clear();
    platform::randomClearForced();
    platform::randomForceNext(c.draws);
    // Queued behind the case's own draws. One draw too many uses it up and leaves 0; one too few
    // leaves 2.
    platform::randomForceNext({kSentinel});
    platform::ConsoleCapture capture;
    addSystem(kSystem, "A test system.", c.color, 1, 2, c.cargo, c.police, c.pirates, c.traders, c.events);
    EXPECT_EQ(platform::randomForcedRemaining(), 1u) << "draws taken";
    // Fatal, because the lookup that follows needs the system to exist.
    ASSERT_TRUE(systemList.contains(kSystem));
    const SystemRecord& s = systemList.at(kSystem);
    EXPECT_EQ(s.color, c.wantColor);
    EXPECT_EQ(s.police, c.wantPolice);
    EXPECT_EQ(s.pirates, c.wantPirates);
    EXPECT_EQ(s.traders, c.wantTraders);
    EXPECT_EQ(marketOfSystem(s), c.wantMarket);
    EXPECT_EQ(eventsOf(s), c.wantEvents);
    // Compares text and order, so a case without wanted errors also proves that nothing was
    // printed.
    EXPECT_EQ(capture.lines(), c.wantErrors);
    EXPECT_EQ(s.Description, "A test system.");
    EXPECT_FALSE(s.hasVisited);
  }
}

// 11 times 0.4 is 4.4 and -4.5 times 0.4 is -1.8. The products are rounded in binary, so the
// comparison allows a few units in the last place.
TEST_F(SystemTest, PositionIsStoredAtFourTenths) {
  addSystem("Keid", "d", "red", 11, -4.5, {}, "Low", "Low", "Low", {});
  EXPECT_DOUBLE_EQ(systemList.at("Keid").galPosX, 4.4);
  EXPECT_DOUBLE_EQ(systemList.at("Keid").galPosY, -1.8);
}

// Works from a seed instead of forced values, because forced draws would say nothing about the
// range asked for.
TEST_F(SystemTest, RandomKeywordsDrawEveryValueOfTheirRangesEvenly) {
  platform::randomSeed(31);
  std::map<std::string, int> colors, populations, levels;
  std::map<int, int> stocks, durations;
  for (int i = 0; i < 20000; ++i) {
    systemList.clear();
    addSystem(kSystem, "d", "random", 0, 0, {{"Water", "random", "random"}}, "random", "random", "random",
              {{"Need Water", "random"}});
    const SystemRecord& s = systemList.at(kSystem);
    ++colors[s.color];
    // Three counts a round make 60000 in total, so the even share for each of the three
    // populations is 20000.
    for (const std::string* level : {&s.police, &s.pirates, &s.traders}) ++populations[*level];
    ++levels[s.cargoList.at("Water").availability];
    ++stocks[s.cargoList.at("Water").inStock];
    ++durations[s.eventList.at("Need Water").duration];
  }
  expectEvenOver(colors, {"red", "blue", "brown", "green"}, "colour");
  expectEvenOver(populations, {"Low", "Moderate", "High"}, "population");
  expectEvenOver(levels, {"Rare", "Wanted", "Neutral", "Not Wanted", "Plentiful"}, "availability");
  expectEvenOver(stocks, wholeNumbers(1, 20), "stock");
  expectEvenOver(durations, wholeNumbers(2, 10), "duration");
}

TEST_F(SystemTest, ASecondSystemOfTheSameNameIsRefusedWithoutADraw) {
  addSystem(kSystem, "first", "blue", 1, 1, {{"Water", 4, "Rare"}}, "Low", "Low", "Low", {{"Need Water", 3}});
  // A copy, not a reference: it has to keep the first system's state while the second call runs.
  SystemRecord before = systemList.at(kSystem);
  platform::randomForceNext({kSentinel});
  platform::ConsoleCapture capture;
  // Differs from the first system in every argument but the name, and asks for random values
  // wherever it can, so any partial overwrite or early draw would be noticed.
  addSystem(kSystem, "second", "random", 5, 5, {{"Water", "random", "random"}}, "random", "random", "random",
            {{"Have Water", "random"}});
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{
                "ERROR: Attempted to add an existing system (Testa) to the systemList table. (solarsystem)"}));
  EXPECT_EQ(systemList.size(), 1u);
  EXPECT_EQ(systemList.at(kSystem), before);
  EXPECT_EQ(platform::randomForcedRemaining(), 1u);
}

// Expiry is decided only during a jump. Until then an event with duration 0 still affects the
// price, here 22; the jump removes it and the drawn "Have Water" brings the price to 7.
TEST_F(SystemTest, AnEventOfDurationZeroCountsUntilTheFirstJump) {
  addSystem(kSystem, "d", "red", 0, 0, {{"Water", 10, "Neutral"}}, "Low", "Low", "Low", {{"Need Water", 0}});
  EXPECT_EQ(cargoGetSystemPrice(kSystem, "Water"), 22);
  platform::randomForceNext({17, 4});  // the tick's new event: "Have Water" for 4 jumps
  systemsIncrement();
  EXPECT_EQ(eventsOf(systemList.at(kSystem)), (Events{{"Have Water", 4}}));
  EXPECT_EQ(cargoGetSystemPrice(kSystem, "Water"), 7);
}

// ---- The jump tick: stocks ---------------------------------------------------------------------

struct DriftCase {
  const char* level;
  int start;
  std::vector<int> after;  // the stock after each jump
};

// A jump adds 5 to a stock below its level's target, takes 10 from one above it and leaves one on
// it alone, with 0 as the floor. The targets are Plentiful 35, Not Wanted 25, Neutral 15, Wanted 5
// and Rare 0.
TEST_F(SystemTest, StocksDriftTowardsTheirLevelsTarget) {
  // A stock that is a multiple of 5 away from its target settles on it; others circle round it.
  // Plentiful from 21 goes 26, 31, 36, then back to 26. Wanted is different because the floor
  // breaks the circle: 12 falls to 2, rises to 7, is held at 0 instead of -3, and then reaches 5
  // and stays.
  const std::vector<DriftCase> cases = {
      {"Plentiful", 20, {25, 30, 35, 35, 35}},
      {"Plentiful", 25, {30, 35, 35}},  // the "default" stock rises past the baseline
      {"Plentiful", 21, {26, 31, 36, 26, 31, 36}},
      {"Not Wanted", 40, {30, 20, 25, 25}},
      {"Not Wanted", 3, {8, 13, 18, 23, 28, 18, 23, 28}},
      {"Wanted", 12, {2, 7, 0, 5, 5, 5}},
      {"Wanted", 5, {5, 5}},
      {"Rare", 18, {8, 0, 0, 0}},
      {"Rare", 0, {0, 0}},
      {"Neutral", 0, {5, 10, 15, 15}},
      {"Neutral", 55, {45, 35, 25, 15, 15}},
      {"Neutral", 6, {11, 16, 6, 11, 16}},
      {"Not Traded", 13, {13, 13, 13}},
      {"Not Traded", -4, {0, 0}},  // a stock below 0 is always raised to 0
      {"Bartered", 9, {9, 9}},     // a level the tick does not know stays put
  };
  for (const DriftCase& c : cases) {
    systemList.clear();
    // Indexing creates an empty record, which bypasses addSystem and its checks. That is how a
    // negative stock or an unknown level gets into the table.
    SystemRecord& s = systemList[kSystem];
    s.cargoList["Water"] = MarketEntry{c.start, c.level};
    s.eventList["Need War"].duration = 100;  // two long events: the tick draws nothing
    s.eventList["Have Water"].duration = 100;
    platform::randomForceNext({kSentinel});
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      systemsIncrement();
      seen.push_back(systemList.at(kSystem).cargoList.at("Water").inStock);
    }
    EXPECT_EQ(seen, c.after) << c.level << " from " << c.start;
    // The value left in the queue shows that moving stocks takes no random draw.
    EXPECT_EQ(platform::randomForcedRemaining(), 1u);
    // Without this the unused value would stay queued ahead of the next case's.
    platform::randomClearForced();
  }
}

// ---- The jump tick: events ---------------------------------------------------------------------

struct EventTickCase {
  const char* name;
  Events start;
  // Two values for each new event: first the number of its key, then its duration.
  std::vector<int> draws = {};
  std::vector<Events> after;  // the events after each jump
};

// A jump lowers every duration by one, drops the events that are then at 0 or below, and adds one
// drawn event if fewer than two remain. At most one is added, so a system left with none has one
// afterwards, not two. The new event is not lowered in the jump that brings it.
TEST_F(SystemTest, EventsCountDownExpireAndAreToppedUpToTwo) {
  // Subtracting one from this value would overflow a signed int, which is undefined behaviour, so
  // expiry has to be settled without that step.
  const int lowest = std::numeric_limits<int>::min();
  // In the first case "Need Water" goes from 2 to 1 and two events remain, so nothing is drawn.
  // The second jump takes it to 0 and drops it, and the draws 3 and 6 add "Need Diamonds" for 6
  // jumps. Where key 12 is drawn while "Need War" stands at 4, its duration becomes 10 and the
  // system still has one event.
  const std::vector<EventTickCase> cases = {
      {"duration 2 lasts one jump; the expiry makes room for a new event at once",
       {{"Need Water", 2}, {"Have Spice", 100}},
       {3, 6},
       {{{"Need Water", 1}, {"Have Spice", 99}}, {{"Have Spice", 98}, {"Need Diamonds", 6}}}},
      {"two remaining events: no new one",
       {{"Need War", 5}, {"Have Water", 5}},
       {},
       {{{"Need War", 4}, {"Have Water", 4}}}},
      {"one remaining event gets a second", {{"Need War", 5}}, {14, 2}, {{{"Need War", 4}, {"Have Drones", 2}}}},
      {"a drawn key the system has replaces its duration", {{"Need War", 5}}, {12, 10}, {{{"Need War", 10}}}},
      {"no events: one is added", {}, {1, 2}, {{{"NeedRobots", 2}}}},
      {"durations of 0 and below expire at the first jump",
       {{"Need Water", 0}, {"Have Water", -4}},
       {23, 7},
       {{{"Have Medicine", 7}}}},
      {"always is lowered by one like any other",
       {{"Have Spice", 9999999}, {"Need Water", 9999999}},
       {},
       {{{"Have Spice", 9999998}, {"Need Water", 9999998}}, {{"Have Spice", 9999997}, {"Need Water", 9999997}}}},
      {"the lowest whole number expires without overflowing",
       {{"Need Water", lowest}, {"Need War", 5}},
       {2, 3},
       {{{"Need War", 4}, {"Need Water", 3}}}},
      {"an unknown key counts down like the others",
       {{"Need Robots", 1}, {"Need War", 9}},
       {5, 9},
       {{{"Need War", 8}, {"Need Food Packs", 9}}}},
  };
  for (const EventTickCase& c : cases) {
    SCOPED_TRACE(c.name);
    systemList.clear();
    SystemRecord& s = systemList[kSystem];
    for (const auto& [key, duration] : c.start) s.eventList[key].duration = duration;
    platform::randomForceNext(c.draws);
    platform::randomForceNext({kSentinel});
    // Every jump is compared, not just the last, so an event that expires one jump early or late
    // is caught.
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      systemsIncrement();
      EXPECT_EQ(eventsOf(systemList.at(kSystem)), c.after[i]) << "after jump " << i + 1;
    }
    EXPECT_EQ(platform::randomForcedRemaining(), 1u) << "draws taken";
    platform::randomClearForced();
  }
}

TEST_F(SystemTest, NewEventKeysAreNumberedOneToTwentyThree) {
  // The order is the numbering, so moving an entry changes which event a draw selects. The strings
  // must match exactly: "NeedRobots" is a key, while "Need Robots" serves as an unknown one in the
  // cases above.
  const std::vector<std::string> keys = {
      "NeedRobots",         "Need Water",      "Need Diamonds",   "Need Microchips", "Need Food Packs", "Need GameBox",
      "Need Medicine",      "Need Essentials", "Need Industrial", "Need Technology", "Need Luxury",     "Need War",
      "Need Entertainment", "Have Drones",     "Have Firearms",   "Have Robots",     "Have Water",      "Have Diamonds",
      "Have Microchips",    "Have Food Packs", "Have Metal Ore",  "Have GameBox",    "Have Medicine"};
  for (int number = 1; number <= 23; ++number) {
    systemList.clear();
    // The bare lookup is there for its side effect: it creates a system with no events, which is
    // sure to draw one.
    systemList[kSystem];
    // The remainder keeps durations within 2 to 10 and varies them: number 8 gives 10, number 9
    // gives 2 and number 23 gives 7.
    platform::randomForceNext({number, 2 + number % 9});
    systemsIncrement();
    EXPECT_EQ(eventsOf(systemList.at(kSystem)), (Events{{keys[number - 1], 2 + number % 9}})) << number;
  }
}

// With 23000 rounds each of the 23 keys should come up about 1000 times, and each of the nine
// durations about 2556 times.
TEST_F(SystemTest, TheNewEventDrawsAKeyFromOneTo23AndADurationFromTwoToTen) {
  platform::randomSeed(2024);
  std::map<std::string, int> keys;
  std::map<int, int> durations;
  for (int i = 0; i < 23000; ++i) {
    systemList.clear();
    systemList[kSystem];
    systemsIncrement();
    // An empty system gains exactly one event in a jump, so the first entry is the one just drawn.
    const auto& [key, event] = *systemList.at(kSystem).eventList.begin();
    ++keys[key];
    ++durations[event.duration];
  }
  EXPECT_EQ(keys.size(), 23u);
  EXPECT_EQ(keys.count("Have Spice"), 0u);
  // Nine distinct values with 2 as the lowest and 10 as the highest leave no gap in the range.
  EXPECT_EQ(durations.size(), 9u);
  EXPECT_EQ(durations.begin()->first, 2);
  EXPECT_EQ(durations.rbegin()->first, 10);
  // Built from the event table itself, so the numbering test's list is not the only statement of
  // which keys can be drawn. "Have Spice" is left out because a system can only be given it at
  // creation.
  std::vector<std::string> drawable;
  for (const EconomicEvent& event : economicEvents)
    if (event.key != "Have Spice") drawable.emplace_back(event.key);
  expectEvenOver(keys, drawable, "key");
  expectEvenOver(durations, wholeNumbers(2, 10), "duration");
}

TEST_F(SystemTest, EverySystemTicksAndEachTakesItsOwnDraws) {
  for (const char* name : {"Alpha", "Beta", "Gamma"}) {
    systemList[name].cargoList["Water"] = MarketEntry{0, "Neutral"};
    // With duration 1 this event expires in the coming jump, so each system has to draw a
    // replacement.
    systemList[name].eventList["Need War"].duration = 1;
  }
  // Three pairs, one for each system: key 2 is "Need Water", with durations 3, 4 and 5.
  platform::randomForceNext({2, 3, 2, 4, 2, 5});
  systemsIncrement();
  EXPECT_EQ(platform::randomForcedRemaining(), 0u);
  std::set<int> durations;
  for (const auto& [name, s] : systemList) {
    EXPECT_EQ(s.cargoList.at("Water").inStock, 5) << name;
    EXPECT_EQ(eventsOf(s).size(), 1u) << name;
    EXPECT_TRUE(s.eventList.contains("Need Water")) << name;
    durations.insert(s.eventList.at("Need Water").duration);
  }
  // Compared as a set, so the test requires a separate pair for each system but does not fix which
  // system draws first.
  EXPECT_EQ(durations, (std::set<int>{3, 4, 5}));
}

}  // namespace
}  // namespace quorvane
