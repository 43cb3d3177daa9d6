/*
 * Checks the queue that runs scenes one after another: addEvent appends, processEvent calls the
 * handler of the head, and eventCompleted removes the head and starts the next scene. The fixture
 * gives each scene a handler that writes its name and parameters into a list, so a test can
 * compare the exact calls with the names still queued. A completion reported inside a handler
 * starts the next scene after that handler returns, while one reported from outside starts it
 * before the call returns. Misuse prints an error and leaves the queue as it was.
 */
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
  // The scene is captured by value, so each handler records its own name. The call is written down
  // in full before the background completes itself, which keeps the record in the order in which
  // the scenes ran.
  void SetUp() override {
    eventQueue.clear();
    for (Scene scene : kScenes)
      registerEventHandler(scene, [this, scene](const SceneEvent& e) {
        calls.push_back(std::string(sceneName(scene)));
        calls.back() += describe(e);
        if (scene == Scene::setBackground) eventCompleted(Scene::setBackground);
      });
  }
  // The handlers hold a pointer to this fixture, so each is replaced by an empty one before the
  // fixture is destroyed.
  void TearDown() override {
    for (Scene scene : kScenes) registerEventHandler(scene, {});
    eventQueue.clear();
  }

  // Integers are written bare and strings in single quotes, each after a space, so {"Vega", 20}
  // gives " 'Vega' 20". The quotes keep an empty string visible as '' and tell the text "20" from
  // the number 20.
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
  addEvent(Scene::setSystemMain, {"Sol"});
  addEvent(Scene::openTravel);
  addEvent(Scene::openCombat, {std::string("Vega"), 20});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(queuedNames(), (Lines{"setSystemMain", "openTravel", "openCombat"}));
  EXPECT_EQ(eventQueue.back().text(0), "Vega");
  EXPECT_EQ(eventQueue.back().number(1), 20);
}

// Starting a scene does not remove it. The head stays queued while its screen is up, and it leaves
// when the scene is completed.
TEST_F(EventQueueTest, ProcessEventCallsTheHeadHandlerAndKeepsTheHead) {
  addEvent(Scene::openCombat, {"Vega", 20});
  addEvent(Scene::setUpgrades);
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
  addEvent(Scene::setSystemMain, {"Sol"});
  addEvent(Scene::setBuySell, {""});
  processEvent();
  // Forgets the call made by processEvent, so what is recorded next comes from the completion
  // alone.
  calls.clear();
  eventCompleted(Scene::setSystemMain);
  EXPECT_EQ(calls, (Lines{"setBuySell ''"}));
  EXPECT_EQ(queuedNames(), (Lines{"setBuySell"}));
}

// One processEvent runs two handlers because the background completes itself. The dialog line does
// not, so the queue stops there until the test completes it by name.
TEST_F(EventQueueTest, BackgroundAndTheSceneAfterItRunInOneCall) {
  addEvent(Scene::setBackground, {"background_sol.jpg"});
  addEvent(Scene::dialogSay, {"Old Trader", "", "Welcome aboard."});
  addEvent(Scene::setSystemMain, {"Sol"});
  processEvent();
  EXPECT_EQ(calls, (Lines{"setBackground 'background_sol.jpg'", "dialogSay 'Old Trader' '' 'Welcome aboard.'"}));
  EXPECT_EQ(queuedNames(), (Lines{"dialogSay", "setSystemMain"}));
  eventCompleted(Scene::dialogSay);
  EXPECT_EQ(calls.back(), "setSystemMain 'Sol'");
  EXPECT_EQ(queuedNames(), (Lines{"setSystemMain"}));
}

// A journey step with no meeting queues the next step and completes itself inside its handler;
// the next step starts once that handler has returned, until one stays on screen.
TEST_F(EventQueueTest, AStepCompletedInsideItsHandlerStartsTheNextAfterItReturns) {
  // Replaces the fixture's recorder for this scene. From 20, the steps at distance 19 and 18 each
  // queue a successor and complete themselves, and the step at 17 does neither and stays. Each
  // "end of step" coming before the next "step" shows that handlers are not nested.
  registerEventHandler(Scene::openCombat, [this](const SceneEvent& e) {
    int distance = e.number(1) - 1;
    calls.push_back("step " + std::to_string(distance));
    if (distance > 17) {
      addEvent(Scene::openCombat, {e.text(0), distance});
      eventCompleted(Scene::openCombat);
    }
    calls.push_back("end of step " + std::to_string(distance));
  });
  addEvent(Scene::openCombat, {"Vega", 20});
  processEvent();
  EXPECT_EQ(calls, (Lines{"step 19", "end of step 19", "step 18", "end of step 18", "step 17", "end of step 17"}));
  ASSERT_EQ(eventQueue.size(), 1u);
  // The handler takes one off the number it is given, so the step that shows 17 was queued with
  // 18.
  EXPECT_EQ(eventQueue.front().number(1), 18);  // the step now on screen
}

// However many steps complete themselves, each handler runs at the same depth of the stack.
TEST_F(EventQueueTest, QuietStepsRunAtOneStackDepth) {
  std::vector<const void*> frames;
  registerEventHandler(Scene::openCombat, [&frames](const SceneEvent& e) {
    // The address of this handler's own stack frame. If a completion called the next handler
    // directly, each call would sit deeper and the addresses would differ.
    frames.push_back(__builtin_frame_address(0));
    const int distance = e.number(1) - 1;
    if (distance == 0) return;
    addEvent(Scene::openCombat, {e.text(0), distance});
    eventCompleted(Scene::openCombat);
  });
  addEvent(Scene::openCombat, {"Vega", 20});
  processEvent();
  // Starting from 20, the handler sees the distances 19 down to 0, which makes 20 calls. The one
  // at 0 returns without completing, and that ends the chain.
  ASSERT_EQ(frames.size(), 20u);
  for (const void* frame : frames) EXPECT_EQ(frame, frames.front());
}

// A scene completed from outside any handler (a button's touch) starts the next one before the
// completing call returns, as before.
TEST_F(EventQueueTest, ACompletionOutsideAnyHandlerStartsTheNextSceneAtOnce) {
  addEvent(Scene::setSystemMain, {"Sol"});
  processEvent();
  addEvent(Scene::setBackground, {"background_sol.jpg"});
  addEvent(Scene::openTravel);
  calls.clear();
  // No handler is running here, so the completion itself starts the background. That completes
  // itself in turn, and openTravel has also started by the time this call returns.
  eventCompleted(Scene::setSystemMain);
  EXPECT_EQ(calls, (Lines{"setBackground 'background_sol.jpg'", "openTravel"}));
  EXPECT_EQ(queuedNames(), (Lines{"openTravel"}));
}

TEST_F(EventQueueTest, QueueRunsDryWhenNothingFollows) {
  addEvent(Scene::setSystemMain, {"Sol"});
  processEvent();
  eventCompleted(Scene::setSystemMain);
  EXPECT_TRUE(eventQueue.empty());
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventQueueTest, CompletionOnAnEmptyQueuePrintsTheErrorAndChangesNothing) {
  platform::ConsoleCapture console;
  eventCompleted(Scene::setSystemMain);
  EXPECT_EQ(console.lines(), (Lines{"ERROR: Event completed when there are zero events queued."}));
  EXPECT_TRUE(eventQueue.empty());
  EXPECT_TRUE(calls.empty());
}

// The completed name must be that of the head, even if the named scene is queued further back. The
// second printed line is the name that was wrongly reported.
TEST_F(EventQueueTest, CompletionWithAnotherNamePrintsBothLinesAndChangesNothing) {
  addEvent(Scene::setSystemMain, {"Sol"});
  addEvent(Scene::openTravel);
  processEvent();
  calls.clear();
  platform::ConsoleCapture console;
  eventCompleted(Scene::openTravel);
  EXPECT_EQ(console.lines(), (Lines{"ERROR: Event completed does not match top event queued.", "openTravel"}));
  EXPECT_EQ(queuedNames(), (Lines{"setSystemMain", "openTravel"}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventQueueTest, UnknownEventAtTheHeadPrintsTheErrorAndStays) {
  // Pushed straight into the queue because addEvent takes a Scene, and no Scene has this name.
  eventQueue.push_back({"setGalaxy", {"x"}});  // only a fault in the game's own code could queue it
  addEvent(Scene::setSystemMain, {"Sol"});
  platform::ConsoleCapture console;
  processEvent();
  EXPECT_EQ(console.lines(), (Lines{"ERROR: Invalid event added to queue!"}));
  EXPECT_EQ(queuedNames(), (Lines{"setGalaxy", "setSystemMain"}));
  EXPECT_TRUE(calls.empty());
}

// Registering an empty handler counts as having no screen. The event stays at the head, so the
// scenes behind it do not start either.
TEST_F(EventQueueTest, KnownEventWithoutAScreenNamesItAndStays) {
  registerEventHandler(Scene::setUpgrades, {});
  addEvent(Scene::setUpgrades);
  platform::ConsoleCapture console;
  processEvent();
  EXPECT_EQ(console.lines(), (Lines{"ERROR: No screen is registered for the scene event \"setUpgrades\"."}));
  EXPECT_EQ(queuedNames(), (Lines{"setUpgrades"}));
  EXPECT_TRUE(calls.empty());
}

// Names and scenes must map both ways, since a queued event carries its scene as a string. An
// unknown or empty name gives no scene at all.
TEST(SceneNames, EveryNameMapsBackToItsScene) {
  for (Scene scene : kScenes) EXPECT_EQ(sceneNamed(sceneName(scene)), scene) << sceneName(scene);
  EXPECT_EQ(sceneNamed("setGalaxy"), std::nullopt);
  EXPECT_EQ(sceneNamed(""), std::nullopt);
}

// Parameter 0 is a number read as text and parameter 1 a text read as a number; index 7 lies
// beyond both. Each read gives "" or 0, so a handler needs no check of its own before reading.
TEST_F(EventQueueTest, MissingOrMistypedParametersReadAsEmpty) {
  SceneEvent e{"openCombat", {5, std::string("Vega")}};
  EXPECT_EQ(e.text(0), "");
  EXPECT_EQ(e.number(1), 0);
  EXPECT_EQ(e.text(7), "");
  EXPECT_EQ(e.number(7), 0);
}

}  // namespace
}  // namespace quorvane
