/*
 * Checks what the tutorial functions put in the shared event queue and which flags they set on the
 * shared player record. SetUp empties the queue and resets the player, each test calls tutorials
 * directly, and the queued events are read by name and text without being played. Five one-shot
 * tutorials are driven from a table; the travel tutorial has its own tests, because its result
 * depends on the market, tech and ship flags. Until those three are set it queues a reminder and a
 * return to the system screen.
 */
#include "flow/tutorials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/eventmanager.h"
#include "state/playerStats.h"
#include "tests/support/prose.h"
#include "tests/support/scene_queue.h"

namespace quorvane {
namespace {

using testing::queuedNames;

// Ends with a space because each ReminderCase ending supplies the area names and the full stop.
const std::string kLeadIn = "Take a look around the rest of the ship before you head out. You still need to visit the ";

class TutorialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eventQueue.clear();
    initPlayer();
  }
  void TearDown() override { eventQueue.clear(); }

  // Joins speaker and portrait of each dialogSay event with a bar and skips other events. A line
  // without a portrait gives "Introduction|".
  static std::vector<std::string> queuedSpeakers() {
    std::vector<std::string> speakers;
    for (const auto& e : eventQueue)
      if (e.name == "dialogSay") speakers.push_back(e.text(0) + "|" + e.text(1));
    return speakers;
  }
};

// The flag is a pointer to member, so one loop can read a different player field for each row
// through player.*tutorial.flag.
struct OnceTutorial {
  const char* name;
  void (*run)();
  bool PlayerRecord::*flag;
  std::size_t lines;
};

const std::vector<OnceTutorial> kOnceTutorials = {
    {"intro", tutorialIntro, &PlayerRecord::tutorialIntro, 5},
    {"market", tutorialEnterMarket, &PlayerRecord::tutorialEnterMarket, 5},
    {"tech", tutorialEnterTech, &PlayerRecord::tutorialEnterTech, 3},
    {"ship", tutorialEnterShip, &PlayerRecord::tutorialEnterShip, 1},
    {"combat", tutorialEnterCombat, &PlayerRecord::tutorialEnterCombat, 4},
};

TEST_F(TutorialsTest, EachTutorialQueuesItsLinesOnceAndSetsItsFlagWhenQueued) {
  for (const OnceTutorial& tutorial : kOnceTutorials) {
    SCOPED_TRACE(tutorial.name);
    // Each row starts from an empty queue and a new player, so the row before can't change its
    // count.
    eventQueue.clear();
    initPlayer();
    tutorial.run();
    EXPECT_TRUE(player.*tutorial.flag) << "set as soon as the lines are queued, before they are read";
    EXPECT_EQ(queuedNames(), std::vector<std::string>(tutorial.lines, "dialogSay"));
    for (const auto& e : eventQueue) EXPECT_FALSE(e.text(2).empty());

    // Only the queue is emptied; the flag stays set, and it must keep the second run silent.
    eventQueue.clear();
    tutorial.run();
    EXPECT_TRUE(eventQueue.empty()) << "a tutorial plays once per game";
  }
}

TEST_F(TutorialsTest, IntroductionIsThreeNarrationLinesThenTwoByTheOldTraderWithPortrait) {
  tutorialIntro();
  EXPECT_EQ(queuedSpeakers(), (std::vector<std::string>{"Introduction|", "Introduction|", "Introduction|",
                                                        "Old Trader|testNPC.png", "Old Trader|testNPC.png"}));
}

TEST_F(TutorialsTest, AreaTutorialsAreSpokenByTheOldTraderWithPortrait) {
  tutorialEnterMarket();
  tutorialEnterTech();
  tutorialEnterShip();
  tutorialEnterCombat();
  for (const std::string& speaker : queuedSpeakers()) EXPECT_EQ(speaker, "Old Trader|testNPC.png");
}

TEST_F(TutorialsTest, LinesAreOneToFourSentencesWithTypographicApostrophes) {
  tutorialIntro();
  tutorialEnterMarket();
  tutorialEnterTech();
  tutorialEnterShip();
  tutorialEnterCombat();
  player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
  tutorialEnterTravel();
  // The call above queued the travel lines. Clearing this flag and the ship flag brings out the
  // reminder, so both texts are checked.
  player.tutorialEnterTravel = false;
  player.tutorialEnterShip = false;
  tutorialEnterTravel();
  // The one-shot tutorials give 18 events, the travel lines with openTravel 3, and the reminder
  // with setSystemMain 2, 23 in all. The exact count shows that no text is missing from the loop
  // below.
  ASSERT_EQ(eventQueue.size(), 5u + 5 + 3 + 1 + 4 + 3 + 2);
  for (const auto& e : eventQueue) {
    if (e.name != "dialogSay") continue;
    EXPECT_EQ(e.text(2).find('\''), std::string::npos) << e.text(2);
    EXPECT_GE(testing::sentences(e.text(2)), 1u) << e.text(2);
    EXPECT_LE(testing::sentences(e.text(2)), 4u) << e.text(2);
  }
}

struct ReminderCase {
  bool marketSeen, techSeen, shipSeen;
  std::string ending;
};

class TravelReminderTest : public TutorialsTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(TravelReminderTest, NamesTheUnvisitedAreasAndReturnsToTheSystemScreen) {
  const ReminderCase& c = GetParam();
  player.location = "Vega";
  player.tutorialEnterMarket = c.marketSeen;
  player.tutorialEnterTech = c.techSeen;
  player.tutorialEnterShip = c.shipSeen;
  tutorialEnterTravel();
  ASSERT_EQ(queuedNames(), (std::vector<std::string>{"dialogSay", "setSystemMain"}));
  EXPECT_EQ(eventQueue[0].text(0), "Old Trader");
  EXPECT_EQ(eventQueue[0].text(1), "testNPC.png");
  EXPECT_EQ(eventQueue[0].text(2), kLeadIn + c.ending);
  // The reminder returns the player to the system set as player.location above.
  EXPECT_EQ(eventQueue[1].text(0), "Vega");
  // The flag stays down after a reminder, so the real travel lines can still play later.
  EXPECT_FALSE(player.tutorialEnterTravel);
}

// Three flags give eight combinations; with all areas seen there is no reminder, which leaves
// seven.
INSTANTIATE_TEST_SUITE_P(
    SevenEndings, TravelReminderTest,
    ::testing::Values(ReminderCase{false, true, true, "market."}, ReminderCase{true, false, true, "tech center."},
                      ReminderCase{true, true, false, "ship management center."},
                      ReminderCase{false, false, true, "market and tech center."},
                      ReminderCase{false, true, false, "market and ship management center."},
                      ReminderCase{true, false, false, "tech center and ship management center."},
                      ReminderCase{false, false, false, "market, tech center, and ship management center."}),
    [](const auto& info) {
      const ReminderCase& c = info.param;
      return std::string("Unseen") + (c.marketSeen ? "" : "Market") + (c.techSeen ? "" : "Tech") +
             (c.shipSeen ? "" : "Ship");
    });

TEST_F(TutorialsTest, ReminderRepeatsUntilEveryAreaIsSeenThenTravelLinesPlayOnce) {
  tutorialEnterTravel();
  tutorialEnterTravel();
  EXPECT_EQ(queuedNames(), (std::vector<std::string>{"dialogSay", "setSystemMain", "dialogSay", "setSystemMain"}));

  eventQueue.clear();
  player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
  tutorialEnterTravel();
  EXPECT_EQ(queuedNames(), (std::vector<std::string>{"dialogSay", "dialogSay", "openTravel"}));
  EXPECT_TRUE(player.tutorialEnterTravel);

  eventQueue.clear();
  tutorialEnterTravel();
  EXPECT_EQ(queuedNames(), (std::vector<std::string>{"openTravel"}));
}

TEST_F(TutorialsTest, AContinuedGameWithEveryFlagSetQueuesNoLine) {
  player.tutorialIntro = player.tutorialEnterMarket = player.tutorialEnterTech = true;
  player.tutorialEnterShip = player.tutorialEnterTravel = player.tutorialEnterCombat = true;
  // These five add nothing, so the single openTravel expected below comes from the travel
  // tutorial, which still opens the map without its lines.
  for (const OnceTutorial& tutorial : kOnceTutorials) tutorial.run();
  tutorialEnterTravel();
  EXPECT_EQ(queuedNames(), (std::vector<std::string>{"openTravel"}));
}

}  // namespace
}  // namespace quorvane
