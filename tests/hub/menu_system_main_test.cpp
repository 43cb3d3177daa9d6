/*
 * Follows the system main screen from its build through its buttons and popups to its unloading,
 * judging it by the shown texts, the scene queue, the console and the saved files. Tests start the
 * scene through the queue and tap as a player would; in the hub fixture the next scenes only
 * record that they started, so the queue shows where a tap led. The description, the events and
 * the ignore tracker must be set before the screen is shown, because the build reads them and then
 * saves the game. Tables of cases cover events, buttons and tracker, and a last fixture plays a
 * real new game from the title menu.
 */
#include "hub/menu_system_main.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/dataManager.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "tests/hub/hub_fixture.h"

namespace quorvane::testing {
namespace {

using Lines = std::vector<std::string>;

class SystemMainTest : public HubTest {
 protected:
  // The events area's text: the one shown text that starts with a dash.
  std::string shownEventsText() const {
    // All event lines are in one text, so the first match is the whole area. The empty check comes
    // first because front() needs at least one character. The fallback has no leading dash, so it
    // cannot pass for real event text and shows up readably in a failure.
    for (const std::string& text : app.visibleTexts())
      if (!text.empty() && text.front() == '-') return text;
    return "(no events text shown)";
  }
};

TEST_F(SystemMainTest, ShowsTheNameTheDescriptionAndThePopulations) {
  showSystemMain();
  EXPECT_TRUE(app.showsText(kTestSystem));
  // Description and populations form one text with a blank line between them, so they are compared
  // as a whole.
  EXPECT_TRUE(app.showsText(std::string(kTestDescription) + "\n\nPolice: High\nPirates: None\nTraders: Moderate"));
  for (const char* label : {"market", "tech", "ship", "travel"}) EXPECT_TRUE(app.showsText(label)) << label;
  EXPECT_TRUE(app.showsImage("ui_settings_button.png"));
}

TEST_F(SystemMainTest, TheActivityButtonsStandInAColumnOnTheRightInOrder) {
  showSystemMain();
  // Starts below any position on the screen, so the first button passes and each later one must
  // have a larger y than the one before.
  float previousY = -1;
  for (const char* label : {"market", "tech", "ship", "travel"}) {
    const Vec2 centre = app.centreOf(*app.findText(label));
    EXPECT_GT(centre.x, platform::kScreenWidth / 2) << label;
    EXPECT_GT(centre.y, previousY) << label;
    previousY = centre.y;
  }
}

TEST_F(SystemMainTest, BuildingTheScreenMarksTheSystemVisitedAndSavesTheGame) {
  // Both must be false at the start, or the checks after the build would prove nothing.
  ASSERT_FALSE(systemList.at(kTestSystem).hasVisited);
  ASSERT_FALSE(checkIfData());
  showSystemMain();
  EXPECT_TRUE(systemList.at(kTestSystem).hasVisited);
  ASSERT_TRUE(checkIfData());
  // Read back from the file and not from memory, because the order matters: a build that saved
  // first and marked the visit afterwards would leave true in systemList but false in the save.
  const nlohmann::json saved = nlohmann::json::parse(platform::readDataFile("systemList.json").value());
  EXPECT_EQ(saved.at(kTestSystem).at("hasVisited"), true);  // the visit is in the save
  EXPECT_EQ(nlohmann::json::parse(platform::readDataFile("player.json").value()).at("location"), kTestSystem);
}

// ---------------------------------------------------------------------------------------------
// The events area

struct EventsCase {
  // Also becomes the test's name, so only letters, digits and underscores are allowed.
  const char* name;
  std::vector<std::string> eventKeys;
  // Left empty, the test expects the sentence about no special events, even when eventKeys holds
  // an unknown key, as in OnlyAnUnknownKey.
  std::vector<std::string> expectedLines;  // each shown followed by a line break
  Lines expectedConsole;
};

// GoogleTest finds this through the type's namespace and prints the name on a failure; without it
// the case would appear as raw bytes.
void PrintTo(const EventsCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from the fixture.
class SystemMainEventsTest : public SystemMainTest, public ::testing::WithParamInterface<EventsCase> {};

TEST_P(SystemMainEventsTest, ShowsOneLinePerKnownEventAndReportsTheOthers) {
  const EventsCase& c = GetParam();
  for (const std::string& key : c.eventKeys) systemList.at(kTestSystem).eventList[key].duration = 3;
  // Capturing starts before the screen is built, since unknown keys are reported during the build.
  platform::ConsoleCapture console;
  showSystemMain();

  const std::string shown = shownEventsText();
  if (c.expectedLines.empty()) {
    EXPECT_EQ(shown, "-There are no special events in this system.");
  } else {
    // Holds the expected text itself, of which only the size is used. Each line is searched for on
    // its own and then the total is compared, so the order of events is free but an extra or
    // repeated line fails. TwoEvents expects 42 + 22 = 64 characters, line breaks included.
    std::string expectedLength;
    for (const std::string& line : c.expectedLines) {
      EXPECT_NE(shown.find(line + "\n"), std::string::npos) << line;
      expectedLength += line + "\n";
    }
    EXPECT_EQ(shown.size(), expectedLength.size()) << shown;
  }
  EXPECT_EQ(linesAbout(console, "menu_system_main"), c.expectedConsole);
}

// Keys are matched exactly: NeedRobots has a line, Need Robots does not. An unknown key is
// reported and skipped, and known keys beside it still show their lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemMainEventsTest,
    ::testing::Values(
        EventsCase{"NoEvents", {}, {}, {}},
        EventsCase{"OnlyAnUnknownKey",
                   {"Need Spaceships"},
                   {},
                   {"ERROR: Invalid event type (Need Spaceships) in setSystemMain (menu_system_main)"}},
        EventsCase{"TypographicApostrophe",
                   {"Need Technology"},
                   {"-A computer virus has destroyed much of this system\u2019s technology."},
                   {}},
        EventsCase{"RobotsNeedWithoutASpace", {"NeedRobots"}, {"-This system is suffering from a labor shortage."}, {}},
        EventsCase{"RobotsNeedWithASpaceIsUnknown",
                   {"Need Robots"},
                   {},
                   {"ERROR: Invalid event type (Need Robots) in setSystemMain (menu_system_main)"}},
        EventsCase{"TwoEvents",
                   {"Need Water", "Have Spice"},
                   {"-This system is suffering from a drought.", "-The spice must flow."},
                   {}},
        EventsCase{"AKnownAndAnUnknownKey",
                   {"Have Metal Ore", "Have Unobtainium"},
                   {"-A recently discovered mine is producing extra ore."},
                   {"ERROR: Invalid event type (Have Unobtainium) in setSystemMain (menu_system_main)"}}),
    [](const ::testing::TestParamInfo<EventsCase>& info) { return std::string(info.param.name); });

TEST_F(SystemMainTest, EveryEventTheGalaxyCreatesHasALine) {
  // The galaxy spells its event keys on its own; a key this screen does not know would never be
  // shown to the player. A hundred jump ticks over the whole galaxy draw every key many times.
  platform::randomSeed(1);
  // Seeding comes before this call so that the first events and all later draws are the same on
  // each run, and a failure can be repeated.
  populateSystems();
  platform::ConsoleCapture console;
  std::set<std::string> keysSeen;
  for (int jump = 0; jump < 100; ++jump) {
    // Runs before the tick, so the events created with the galaxy are checked too. The returned
    // text is dropped; the call is made for the console line it writes on an unknown key.
    for (const auto& [name, system] : systemList) {
      for (const auto& [key, event] : system.eventList) keysSeen.insert(key);
      systemMainEventsText(system);
    }
    systemsIncrement();
  }
  EXPECT_EQ(console.lines(), Lines{});
  // Guards against an empty success: with few events drawn, the console would stay quiet whatever
  // the screen knew.
  EXPECT_GE(keysSeen.size(), 23u);
}

TEST_F(SystemMainTest, ALongDescriptionScrollsInsideItsArea) {
  std::string longText;
  // Thirty times 37 characters gives 1110, enough to be taller than the 380 high view, which is
  // what a maxScrollY above 0 means.
  for (int i = 0; i < 30; ++i) longText += "A line of history about this system. ";
  systemList.at(kTestSystem).Description = longText;
  showSystemMain();
  platform::ScrollArea* area = scrollAreaOf(*app.findTextContaining("A line of history"));
  ASSERT_NE(area, nullptr);
  EXPECT_GT(area->maxScrollY(), 0);
  EXPECT_EQ(area->viewSize().x, 768);
  EXPECT_EQ(area->viewSize().y, 380);
}

// ---------------------------------------------------------------------------------------------
// The activity buttons

struct ActivityCase {
  // Both the text that is tapped and the name of the test.
  const char* label;
  Lines queueAfter;  // the scene queue once the screen has unloaded itself
};

void PrintTo(const ActivityCase& c, std::ostream* out) { *out << c.label; }

class SystemMainActivityTest : public SystemMainTest, public ::testing::WithParamInterface<ActivityCase> {};

TEST_P(SystemMainActivityTest, QueuesItsSceneAndUnloadsTheScreen) {
  const ActivityCase& c = GetParam();
  // Without this the tap would queue a tutorial or reminder dialog first, and the next scene would
  // not be at the head.
  skipTutorials();
  showSystemMain();
  app.tap(c.label);

  EXPECT_EQ(queuedNames(), c.queueAfter);
  EXPECT_EQ(scenesShown, Lines{c.queueAfter.front()});  // the next scene started at once
  // The name, a button label and two images are checked because the screen has to remove every
  // kind of object it built.
  EXPECT_FALSE(app.showsText(kTestSystem));
  EXPECT_FALSE(app.showsText("market"));
  EXPECT_FALSE(app.showsImage("ui_settings_button.png"));
  EXPECT_FALSE(app.showsImage("ui_system_main_text_boxes.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemMainActivityTest,
    ::testing::Values(ActivityCase{"market", {"setBuySell"}}, ActivityCase{"tech", {"setUpgrades"}},
                      ActivityCase{"ship", {"setShipManagement"}}, ActivityCase{"travel", {"openTravel"}}),
    [](const ::testing::TestParamInfo<ActivityCase>& info) { return std::string(info.param.label); });

TEST_F(SystemMainTest, TheMarketEventCarriesOneEmptyText) {
  skipTutorials();
  showSystemMain();
  app.tap("market");
  // The sizes are asserted first, since front() on an empty queue and text(0) without a parameter
  // have nothing to read.
  ASSERT_EQ(eventQueue.size(), 1u);
  ASSERT_EQ(eventQueue.front().parameters.size(), 1u);
  EXPECT_EQ(eventQueue.front().text(0), "");
}

TEST_F(SystemMainTest, AFirstVisitShowsTheTutorialBeforeTheMarket) {
  showSystemMain();
  app.tap("market");
  // The number of dialog lines is left open; what counts is that a dialog is at the head and the
  // market comes last. The tutorial flag is already set while the dialog is still waiting.
  ASSERT_GE(eventQueue.size(), 2u);
  EXPECT_EQ(eventQueue.front().name, "dialogSay");
  EXPECT_EQ(eventQueue.back().name, "setBuySell");
  EXPECT_TRUE(player.tutorialEnterMarket);
}

TEST_F(SystemMainTest, TravelBeforeEveryAreaIsVisitedRemindsAndComesBack) {
  player.tutorialEnterMarket = true;  // tech center and ship management not visited yet
  showSystemMain();
  app.tap("travel");
  // The travel scene is not queued at all: the reminder is followed by this same screen, so the
  // player has to press travel again later.
  ASSERT_EQ(queuedNames(), (Lines{"dialogSay", "setSystemMain"}));

  // Undoes what the first build did, both the visit and the mark of a save, so the checks below
  // can only be met by the second build.
  systemList.at(kTestSystem).hasVisited = false;
  ASSERT_TRUE(platform::removeDataFile("checkIfSaved.json"));
  EXPECT_EQ(tapThroughDialogs(), 1);
  EXPECT_TRUE(app.showsText(kTestSystem));
  EXPECT_TRUE(app.showsText("travel"));
  EXPECT_TRUE(systemList.at(kTestSystem).hasVisited);
  EXPECT_TRUE(checkIfData());  // the second build saved again
}

TEST_F(SystemMainTest, UnloadingCompletesTheSceneLast) {
  skipTutorials();
  showSystemMain();
  bool screenGoneWhenNextSceneStarts = false;
  // Replaces the recording handler with a probe that looks at the stage at the moment the next
  // scene starts. It refers to a local variable, so it must not outlive the test; the destructor
  // of HubTest clears it.
  registerEventHandler(Scene::setUpgrades, [&](const SceneEvent&) {
    screenGoneWhenNextSceneStarts = !app.showsText("market") && !app.showsText(kTestSystem);
  });
  // Has to be queued before unloading, because the unload completes the current scene and that
  // starts whatever comes next.
  addEvent(Scene::setUpgrades);
  unloadSystemMain();
  EXPECT_TRUE(screenGoneWhenNextSceneStarts);
  EXPECT_EQ(queuedNames(), Lines{"setUpgrades"});
}

TEST_F(SystemMainTest, UnloadingLeavesNothingOfTheScreenOnTheStage) {
  skipTutorials();
  // Ten is enough to bring up the auto-ignore offer, so the popup's objects are covered as well.
  settings.ignoreTracker = 10;  // the offer's popup too, answered first
  showSystemMain();
  app.tap("no");
  addEvent(Scene::setUpgrades);
  unloadSystemMain();
  // An empty stage catches any leftover, also one without a text or image name to look for.
  EXPECT_TRUE(platform::stage().children().empty());
}

TEST_F(SystemMainTest, AnUnknownSystemIsReportedAndStillLeadsOn) {
  skipTutorials();
  platform::ConsoleCapture console;
  showSystemMain("Nowhere");
  EXPECT_EQ(linesAbout(console, "menu_system_main"),
            Lines{"ERROR: Unknown system (Nowhere) in setSystemMain (menu_system_main)"});
  // Looking the name up with operator[] would have added an empty record, which would then go into
  // the save.
  EXPECT_FALSE(systemList.contains("Nowhere"));
  app.tap("travel");
  EXPECT_EQ(queuedNames(), Lines{"openTravel"});
}

// ---------------------------------------------------------------------------------------------
// Settings and the auto-ignore offer

TEST_F(SystemMainTest, TheSettingsButtonOpensTheSettingsOverTheScreen) {
  if (!fullScreenArt("settings_background.jpg")) GTEST_SKIP() << "needs the generated popup art";
  skipTutorials();
  showSystemMain();
  app.tapImage("ui_settings_button.png");
  EXPECT_TRUE(app.showsText("Settings"));
  // The popup is no scene of its own: the queue stays as it was and the screen remains underneath.
  EXPECT_EQ(queuedNames(), Lines{"setSystemMain"});

  // The popup takes every touch: the activity button behind it does nothing.
  const Vec2 market = app.centreOf(*app.findText("market"));
  app.tapAt(market);
  EXPECT_EQ(queuedNames(), Lines{"setSystemMain"});

  // With the popup gone the same button works, which shows that the earlier touch was stopped by
  // the popup and not by a dead button.
  app.tap("cancel");
  EXPECT_FALSE(app.showsText("Settings"));
  app.tap("market");
  EXPECT_EQ(queuedNames(), Lines{"setBuySell"});
}

struct TrackerCase {
  const char* name;
  // A count of ignored ships, or -1 once the offer has been made. From 10 up the offer appears and
  // the value becomes -1, as with 10 and 37; 9 and -1 stay as they are.
  int trackerBefore;
  bool offered;
  int trackerAfter;
};

void PrintTo(const TrackerCase& c, std::ostream* out) { *out << c.name; }

class SystemMainTrackerTest : public SystemMainTest, public ::testing::WithParamInterface<TrackerCase> {};

TEST_P(SystemMainTrackerTest, OffersAutoIgnoreOnceTenShipsWereIgnored) {
  const TrackerCase& c = GetParam();
  settings.ignoreTracker = c.trackerBefore;
  showSystemMain();
  EXPECT_EQ(app.showsText("Auto-Ignore"), c.offered);
  EXPECT_EQ(settings.ignoreTracker, c.trackerAfter);
  // Saved before the player answers.
  const std::optional<std::string> saved = platform::readDataFile("settings.json");
  // The file is checked in all cases, since each build of the screen saves the settings, with or
  // without an offer.
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(nlohmann::json::parse(*saved).at("ignoreTracker"), c.trackerAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemMainTrackerTest,
                         ::testing::Values(TrackerCase{"Nine", 9, false, 9}, TrackerCase{"Ten", 10, true, -1},
                                           TrackerCase{"Many", 37, true, -1},
                                           TrackerCase{"AlreadyOffered", -1, false, -1}),
                         [](const ::testing::TestParamInfo<TrackerCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SystemMainTest, TheOfferComesOnlyOnce) {
  skipTutorials();
  settings.ignoreTracker = 10;
  showSystemMain();
  app.tap("no");
  app.tap("travel");
  // The recorded travel scene never completes and would stay at the head, so the queue is emptied
  // to let the system screen start again.
  eventQueue.clear();
  showSystemMain();
  EXPECT_FALSE(app.showsText("Auto-Ignore"));
  EXPECT_EQ(settings.ignoreTracker, -1);
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

// The whole game as a player starts it, from the title menu.
class SystemMainInGameTest : public GameFixture {
 protected:
  // Reads the option from the file, not from the settings in memory. A missing file or field
  // throws, which fails the test.
  static bool savedOption(const char* field) {
    return nlohmann::json::parse(platform::readDataFile("settings.json").value()).at(field).get<bool>();
  }
};

TEST_F(SystemMainInGameTest, ANewGameArrivesAtSolsScreenAndSavesIt) {
  startNewGameFromTitle();
  // The five opening dialogs come before the screen, so they have to be tapped away before
  // anything of it can be checked.
  EXPECT_EQ(tapThroughDialogs(), 5);
  EXPECT_TRUE(app.showsText("Sol"));
  EXPECT_TRUE(app.showsText("market"));
  EXPECT_TRUE(systemList.at("Sol").hasVisited);
  EXPECT_TRUE(checkIfData());
}

TEST_F(SystemMainInGameTest, SettingsReachTheSaveOnlyAtTheNextBuildOfTheScreen) {
  startNewGameFromTitle();
  tapThroughDialogs();
  app.tapImage("ui_settings_button.png");
  const std::vector<platform::Image*> boxes = settingsCheckboxes();
  // Stops the test before boxes[0], the police option, is used on an empty list.
  ASSERT_EQ(boxes.size(), 3u);
  app.tapAt(app.centreOf(*boxes[0]));
  app.tap("save");
  EXPECT_TRUE(settings.ignorePolice);
  // The popup's save button changes only the settings in memory; the file still holds the value
  // written when the screen was built.
  EXPECT_FALSE(savedOption("ignorePolice"));

  app.tap("travel");  // the areas are unvisited: the reminder, then this screen again
  EXPECT_EQ(tapThroughDialogs(), 1);
  EXPECT_TRUE(app.showsText("Sol"));
  // Coming back built the screen again, and that build wrote the changed option.
  EXPECT_TRUE(savedOption("ignorePolice"));
}

}  // namespace
}  // namespace quorvane::testing
