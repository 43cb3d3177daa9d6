#include "flow/eventmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/support/scene_queue.h"

namespace quorvane {
namespace {

using testing::queuedNames;

using Lines = std::vector<std::string>;

// Every scene event gets a handler that records the call; setBackground completes itself at once,
// as the real background presenter does.
class EventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eventQueue.clear();
    for (auto name : kSceneEventNames)
      registerEventHandler(name, [this, name = std::string(name)](const SceneEvent& e) {
        calls.push_back(name);
        calls.back() += describe(e);
        if (name == "setBackground") eventCompleted("setBackground");
      });
  }
  void TearDown() override {
    for (auto name : kSceneEventNames) registerEventHandler(name, {});
    eventQueue.clear();
  }

  static std::string describe(const SceneEvent& e) {
    std::string out;
    for (const auto& p : e.parameters) {
      out += ' ';
      out += std::holds_alternative<int>(p) ? std::to_string(std::get<int>(p)) : "'" + std::get<std::string>(p) + "'";
    }
    return out;
  }

  std::vector<std::string> calls;
};

TEST_F(EventQueueTest, AddEventAppendsAtTheTailAndStartsNothing) {
  addEvent("setSystemMain", {"Sol"});
  addEvent("openTravel");
  addEvent("openCombat", {std::string("Vega"), 20});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(queuedNames(), (Lines{"setSystemMain", "openTravel", "openCombat"}));
  EXPECT_EQ(eventQueue.back().text(0), "Vega");
  EXPECT_EQ(eventQueue.back().number(1), 20);
}

TEST_F(EventQueueTest, ProcessEventCallsTheHeadHandlerAndKeepsTheHead) {
  addEvent("openCombat", {"Vega", 20});
  addEvent("setUpgrades");
  processEvent();
  EXPECT_EQ(calls, (Lines{"openCombat 'Vega' 20"}));
  EXPECT_EQ(queuedNames(), (Lines{"openCombat", "setUpgrades"}));
}

TEST_F(EventQueueTest, ProcessEventOnAnEmptyQueueDoesNothingAndPrintsNothing) {
  platform::ConsoleCapture console;
  processEvent();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(EventQueueTest, CompletingTheHeadStartsTheNextSceneInTheSameCall) {
  addEvent("setSystemMain", {"Sol"});
  addEvent("setBuySell", {""});
  processEvent();
  calls.clear();
  eventCompleted("setSystemMain");
  EXPECT_EQ(calls, (Lines{"setBuySell ''"}));
  EXPECT_EQ(queuedNames(), (Lines{"setBuySell"}));
}

TEST_F(EventQueueTest, BackgroundAndTheSceneAfterItRunInOneCall) {
  addEvent("setBackground", {"background_sol.jpg"});
  addEvent("dialogSay", {"Old Trader", "", "Welcome aboard."});
  addEvent("setSystemMain", {"Sol"});
  processEvent();
  EXPECT_EQ(calls, (Lines{"setBackground 'background_sol.jpg'", "dialogSay 'Old Trader' '' 'Welcome aboard.'"}));
  EXPECT_EQ(queuedNames(), (Lines{"dialogSay", "setSystemMain"}));
  eventCompleted("dialogSay");
  EXPECT_EQ(calls.back(), "setSystemMain 'Sol'");
  EXPECT_EQ(queuedNames(), (Lines{"setSystemMain"}));
}

// A journey step with no meeting queues the next step and completes itself inside its handler;
// the steps nest until one stays on screen.
TEST_F(EventQueueTest, HandlerThatQueuesAndCompletesReentrantly) {
  registerEventHandler("openCombat", [this](const SceneEvent& e) {
    int distance = e.number(1) - 1;
    calls.push_back("step " + std::to_string(distance));
    if (distance > 17) {
      addEvent("openCombat", {e.text(0), distance});
      eventCompleted("openCombat");
    }
  });
  addEvent("openCombat", {"Vega", 20});
  processEvent();
  EXPECT_EQ(calls, (Lines{"step 19", "step 18", "step 17"}));
  ASSERT_EQ(eventQueue.size(), 1u);
  EXPECT_EQ(eventQueue.front().number(1), 18);  // the step now on screen
}

TEST_F(EventQueueTest, QueueRunsDryWhenNothingFollows) {
  addEvent("setSystemMain", {"Sol"});
  processEvent();
  eventCompleted("setSystemMain");
  EXPECT_TRUE(eventQueue.empty());
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventQueueTest, CompletionOnAnEmptyQueuePrintsTheErrorAndChangesNothing) {
  platform::ConsoleCapture console;
  eventCompleted("setSystemMain");
  EXPECT_EQ(console.lines(), (Lines{"ERROR: Event completed when there are zero events queued."}));
  EXPECT_TRUE(eventQueue.empty());
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventQueueTest, CompletionWithAnotherNamePrintsBothLinesAndChangesNothing) {
  addEvent("setSystemMain", {"Sol"});
  addEvent("openTravel");
  processEvent();
  calls.clear();
  platform::ConsoleCapture console;
  eventCompleted("openTravel");
  EXPECT_EQ(console.lines(), (Lines{"ERROR: Event completed does not match top event queued.", "openTravel"}));
  EXPECT_EQ(queuedNames(), (Lines{"setSystemMain", "openTravel"}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventQueueTest, UnknownEventAtTheHeadPrintsTheErrorAndStays) {
  addEvent("setGalaxy", {"x"});
  addEvent("setSystemMain", {"Sol"});
  platform::ConsoleCapture console;
  processEvent();
  EXPECT_EQ(console.lines(), (Lines{"ERROR: Invalid event added to queue!"}));
  EXPECT_EQ(queuedNames(), (Lines{"setGalaxy", "setSystemMain"}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventQueueTest, KnownEventWithoutAScreenNamesItAndStays) {
  registerEventHandler("setUpgrades", {});
  addEvent("setUpgrades");
  platform::ConsoleCapture console;
  processEvent();
  EXPECT_EQ(console.lines(), (Lines{"ERROR: No screen is registered for the scene event \"setUpgrades\"."}));
  EXPECT_EQ(queuedNames(), (Lines{"setUpgrades"}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventQueueTest, RegisteringAnUnknownNameIsRefused) {
  platform::ConsoleCapture console;
  registerEventHandler("setGalaxy", [this](const SceneEvent&) { calls.push_back("galaxy"); });
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u);
  EXPECT_NE(console.lines()[0].find("setGalaxy"), std::string::npos);
  addEvent("setGalaxy");
  processEvent();
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventQueueTest, MissingOrMistypedParametersReadAsEmpty) {
  SceneEvent e{"openCombat", {5, std::string("Vega")}};
  EXPECT_EQ(e.text(0), "");
  EXPECT_EQ(e.number(1), 0);
  EXPECT_EQ(e.text(7), "");
  EXPECT_EQ(e.number(7), 0);
}

}  // namespace
}  // namespace quorvane
