// Journeys flown as a player flies them: the journey starts as the galaxy map's jump starts it
// (the combat tutorial, then "openCombat" with the destination and 20), every encounter is met on
// the real combat screen and settled by taps, and the arrival lands on the destination's system
// screen, which saves the game.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/combat.h"
#include "combat/popup_combat.h"
#include "flow/audioManager.h"
#include "flow/background.h"
#include "flow/dataManager.h"
#include "flow/eventmanager.h"
#include "flow/tutorials.h"
#include "galaxy/solarsystem.h"
#include "hub/menu_system_main.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "state/amounts.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"
#include "tests/combat/journey_plan.h"
#include "tests/support/cues.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_queue.h"

namespace quorvane::testing {
namespace {

using nlohmann::json;

class CombatJourneyTest : public GameFixture {
 protected:
  CombatJourneyTest() {
    loadAudioTitleScreen();
    loadAudio();
    player.tutorialEnterCombat = true;  // the tutorial has its own test
    SystemRecord& corvi = systemList.at(kDestination);
    corvi.pirates = corvi.police = corvi.traders = "None";
    corvi.color = "red";
  }

  // The jump: the combat tutorial, then the first step of the journey. From the system screen the
  // scene on show completes, as the map does when it closes.
  void startJourney(const std::string& destination = kDestination) {
    const bool fromSystemScreen = !eventQueue.empty() && eventQueue.front().name == "setSystemMain";
    tutorialEnterCombat();
    addEvent(Scene::openCombat, {destination, 20});
    if (fromSystemScreen)
      unloadSystemMain();
    else
      processEvent();
  }

  bool showsPart(const std::string& part) const { return app.findTextContaining(part) != nullptr; }

  // Steps that meet nobody: a pirate rolled, and a meeting roll of 1.
  static void forcePasses(int steps) {
    for (int i = 0; i < steps; ++i) platform::randomForceNext({1, 1});
  }

  // Closes the arrival popup, which lands the ship and shows the destination's system screen.
  void arrive() {
    ASSERT_TRUE(app.showsText("Arrived")) << "no arrival popup";
    app.tap("okay");
  }

  static json saved(const std::string& file) { return json::parse(platform::readDataFile(file).value()); }

  std::vector<std::string> buttonLabels() const {
    std::vector<std::string> labels;
    for (platform::Button* button : objectsIn<platform::Button>(platform::stage(), true))
      labels.push_back(button->label());
    return labels;
  }

  int shipFrame() const {
    for (platform::Image* image : objectsIn<platform::Image>(platform::stage(), true))
      if (image->fileName().rfind("ship_", 0) == 0) return image->frame();
    return 0;
  }
};

TEST_F(CombatJourneyTest, EmptyJourneyRegeneratesEveryStepAndLandsOnTheDestination) {
  player.shields = 50;
  startJourney();
  ASSERT_TRUE(app.showsText("Arrived"));
  EXPECT_TRUE(app.showsText("You have arrived at Corvi!"));
  EXPECT_TRUE(app.showsImage("ui_combat.png"));
  EXPECT_EQ(player.shields, 90) << "20 steps of 2, the arrival step included";
  EXPECT_EQ(player.location, "Sol") << "the ship lands only when the popup closes";
  arrive();
  EXPECT_EQ(player.location, kDestination);
  EXPECT_FALSE(combatShown());
  EXPECT_EQ(bg_image, "background_planet_red.jpg");
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"setSystemMain"});
  EXPECT_EQ(eventQueue.front().text(0), kDestination);
  EXPECT_EQ(saved("player.json").at("location"), kDestination);
}

// Each step of a journey that meets nobody completes itself; the next starts after it returns,
// so the nineteenth step runs as deep in the stack as the first.
TEST_F(CombatJourneyTest, QuietStepsRunAtTheDepthOfTheFirst) {
  std::vector<const void*> frames;
  registerEventHandler(Scene::openCombat, [&frames](const SceneEvent& event) {
    frames.push_back(__builtin_frame_address(0));
    openCombat(event.text(0), event.number(1));
  });
  startJourney();
  registerCombatEvent();
  ASSERT_TRUE(app.showsText("Arrived"));
  ASSERT_EQ(frames.size(), 20u) << "nineteen quiet steps and the arrival";
  for (std::size_t step = 1; step < frames.size(); ++step)
    EXPECT_EQ(frames[step], frames.front()) << "step " << step + 1;
}

TEST_F(CombatJourneyTest, ArrivalShowsThePlanetBackgroundByColour) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"brown", "background_planet_yellow.jpg"},
                                                                  {"blue", "background_planet_blue.jpg"},
                                                                  {"green", "background_planet1.jpg"}};
  for (const auto& [color, background] : cases) {
    systemList.at(kDestination).color = color;
    player.location = "Sol";
    startJourney();
    arrive();
    EXPECT_EQ(bg_image, background) << color;
    EXPECT_TRUE(app.showsImage(background)) << color;
  }
}

TEST_F(CombatJourneyTest, CombatTutorialPlaysBeforeTheFirstStep) {
  player.tutorialEnterCombat = false;
  addEvent(Scene::setBackground, {systemBackground("Sol")});
  startJourney();
  EXPECT_FALSE(combatShown());
  EXPECT_EQ(tapThroughDialogs(), 4);
  EXPECT_TRUE(app.showsText("Arrived"));
  EXPECT_TRUE(player.tutorialEnterCombat);
  arrive();
  startJourney();  // the second jump plays no line
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(app.showsText("Arrived"));
}

// Fought to the end: a pirate destroyed in six shots, its bounty collected and the unit found in
// the wreck taken aboard, the rest of the way flown in peace.
TEST_F(CombatJourneyTest, FightKillsAPirateTakesTheWreckageAndArrives) {
  systemList.at(kDestination).pirates = "Swarms";
  player.upgradeWeapons = 5;  // never misses: the hit roll draws nothing
  cargoTypes.at("Spice").quantity = 2;
  cargoTypes.at("Spice").averagePaid = 300;
  platform::randomForceNext({1, 7, 2});  // a pirate, met, and it sees the ship
  startJourney();
  ASSERT_TRUE(combatShown());
  EXPECT_TRUE(app.showsText("19 AU from Corvi, you encounter a pirate.\n\nThe pirate demands your surrender."));
  EXPECT_TRUE(app.showsText("Pirate:\n\nShields: 100%\nHull: 100%"));
  EXPECT_TRUE(app.showsText("You:\n\nShields: 100%\nHull: 100%"));
  EXPECT_EQ(buttonLabels(), (std::vector<std::string>{"attack", "flee", "yield"}));
  EXPECT_EQ(shipFrame(), 1);

  struct Shot {
    std::vector<int> draws;  // damage roll, then the enemy's rolls
    std::string text;
    std::string enemyStats;
    int frame;
  };
  const std::vector<Shot> shots = {
      {{20, 1},
       "You hit the enemy ship for 35 damage.\n\nThe enemy ship missed you.",
       "Pirate:\n\nShields: 65%\nHull: 100%",
       2},
      {{20, 1},
       "You hit the enemy ship for 35 damage.\n\nThe enemy ship missed you.",
       "Pirate:\n\nShields: 30%\nHull: 100%",
       3},
      {{20, 1},
       "You hit the enemy ship for 35 damage.\n\nThe enemy ship missed you.",
       "Pirate:\n\nShields: 0%\nHull: 95%",
       4},
      {{20, 3, 15},
       "You hit the enemy ship for 35 damage.\n\nThe enemy ship hit you for 15 damage.",
       "Pirate:\n\nShields: 0%\nHull: 60%",
       4},
      {{20},
       "You hit the enemy ship for 35 damage.\n\nThe enemy is attempting to flee!",
       "Pirate:\n\nShields: 0%\nHull: 25%",
       4},
  };
  for (const Shot& shot : shots) {
    platform::randomForceNext(shot.draws);
    app.tap("attack");
    EXPECT_TRUE(app.showsText(shot.text)) << shot.enemyStats;
    EXPECT_TRUE(app.showsText(shot.enemyStats));
    EXPECT_EQ(shipFrame(), shot.frame);
    EXPECT_EQ(buttonLabels(), (std::vector<std::string>{"attack", "flee", "yield"}));
  }
  EXPECT_TRUE(app.showsText("You:\n\nShields: 85%\nHull: 100%"));

  platform::randomForceNext({20, 1, 5});  // the last shot, debris found: Spice
  app.tap("attack");
  ASSERT_TRUE(app.showsText("Killed Enemy"));
  EXPECT_TRUE(app.in(*app.frontPopup()).showsText("take"));
  forcePasses(18);
  app.tap("take");
  arrive();

  EXPECT_EQ(player.credits, 5500);
  EXPECT_EQ(cargoTypes.at("Spice").quantity, 3);
  EXPECT_EQ(cargoTypes.at("Spice").averagePaid, 300) << "found cargo is free";
  EXPECT_EQ(player.pirateTrust, 10);
  EXPECT_EQ(player.policeTrust, 5);
  EXPECT_EQ(player.traderTrust, 55);
  EXPECT_EQ(player.piratesKilled, 1);
  const json savedPlayer = saved("player.json");
  EXPECT_EQ(savedPlayer.at("credits"), 5500);
  EXPECT_EQ(savedPlayer.at("location"), kDestination);
  EXPECT_EQ(savedPlayer.at("piratesKilled"), 1);
  EXPECT_EQ(saved("cargoTypes.json").at("Spice").at("quantity"), 3);
}

// Fled: hostile police chase the ship three times; the fourth flee gets away, at a price.
TEST_F(CombatJourneyTest, FleeEscapesHostilePoliceAtTheFourthTry) {
  systemList.at(kDestination).police = "Swarms";
  player.policeTrust = -100;
  cargoTypes.at("Water").quantity = 5;
  platform::randomForceNext({2, 7, 2});  // the police, met, and they see the ship
  startJourney();
  EXPECT_TRUE(
      app.showsText("19 AU from Corvi, you encounter a police officer.\n\nThe officer demands your surrender."));
  for (int press = 1; press <= 3; ++press) {
    platform::randomForceNext({1});  // the officer misses
    app.tap("flee");
    EXPECT_TRUE(app.showsText("You try to flee, but the enemy chases you!\n\nThe enemy ship missed you.")) << press;
  }
  app.tap("flee");
  ASSERT_TRUE(app.showsText("Fled"));
  EXPECT_TRUE(app.showsText("You have successfully fled from the enemy!"));
  forcePasses(18);
  app.tap("okay");
  arrive();
  EXPECT_EQ(player.policeTrust, -115);
  EXPECT_EQ(player.credits, 4000);
  EXPECT_EQ(cargoTypes.at("Water").quantity, 5);
  EXPECT_EQ(saved("player.json").at("policeTrust"), -115);
  EXPECT_EQ(saved("cargoTypes.json").at("Water").at("quantity"), 5);
}

// Ignored: each faction that leaves the ship alone, ignored by a tap; police and traders count
// towards the auto-ignore offer, pirates never, and a tracker at -1 stays there.
TEST_F(CombatJourneyTest, IgnoreGoesOnAndCountsPoliceAndTraders) {
  struct Case {
    const char* name;
    std::vector<int> draws;  // the faction, the meeting, the opening's rolls
    std::string sentence;
    int trackerBefore, trackerAfter;
    int saved;  // the system screen turns 10 into -1 and offers automatic ignoring
  };
  const std::vector<Case> cases = {
      {"Police", {2, 7, 2, 6}, "The officer ignores you.", 3, 4, 4},
      {"Trader", {3, 7, 2, 2}, "The trader ignores you.", 5, 6, 6},
      {"UnseeingPirate", {1, 7, 1}, "The pirate does not see you.", 3, 3, 3},
      {"PoliceAtMinusOne", {2, 7, 2, 6}, "The officer ignores you.", -1, -1, -1},
      {"TraderAtMinusOne", {3, 7, 2, 2}, "The trader ignores you.", -1, -1, -1},
      {"TenthIgnore", {3, 7, 2, 2}, "The trader ignores you.", 9, 10, -1},
  };
  SystemRecord& corvi = systemList.at(kDestination);
  corvi.pirates = corvi.police = corvi.traders = "Swarms";
  player.upgradeScanning = 3;
  player.policeTrust = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.location = "Sol";
    settings.ignoreTracker = c.trackerBefore;
    platform::randomForceNext(c.draws);
    startJourney();
    EXPECT_TRUE(showsPart(c.sentence));
    EXPECT_EQ(buttonLabels(), (std::vector<std::string>{"attack", "ignore"}));
    forcePasses(18);
    EXPECT_EQ(cueOf([&] { app.tap("ignore"); }), kCancelCue);
    EXPECT_EQ(settings.ignoreTracker, c.trackerAfter);
    arrive();
    EXPECT_EQ(saved("settings.json").at("ignoreTracker"), c.saved);
    EXPECT_EQ(player.credits, 4000);
  }
  EXPECT_TRUE(app.showsText("yes")) << "the auto-ignore offer follows the tenth";
}

// The ignore settings skip a ship that would leave the player alone, showing and sounding
// nothing; a ship that wants something is shown whatever they say.
TEST_F(CombatJourneyTest, IgnoreSettingsSkipOnlyShipsThatLeaveThePlayerAlone) {
  struct Case {
    const char* name;
    bool SettingsRecord::*setting;
    std::vector<int> draws;
    bool skipped;
    std::string sentence;
  };
  const std::vector<Case> cases = {
      {"PoliceIgnoring", &SettingsRecord::ignorePolice, {2, 7, 2, 6}, true, ""},
      {"PoliceSearching", &SettingsRecord::ignorePolice, {2, 7, 2, 5}, false, "to perform a search."},
      {"PirateFearful", &SettingsRecord::ignorePirates, {1, 7, 2, 2}, true, ""},
      {"PirateDemanding", &SettingsRecord::ignorePirates, {1, 7, 1, 2}, false, "The pirate demands your surrender."},
      {"TraderIgnoring", &SettingsRecord::ignoreTraders, {3, 7, 2, 2}, true, ""},
      {"TraderHailing",
       &SettingsRecord::ignoreTraders,
       {3, 7, 2, 1},
       false,
       "The trader hails you, and wishes to trade!"},
  };
  SystemRecord& corvi = systemList.at(kDestination);
  corvi.pirates = corvi.police = corvi.traders = "Swarms";
  player.pirateTrust = 301;
  player.policeTrust = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings = SettingsRecord{};
    settings.*c.setting = true;
    player.location = "Sol";
    platform::randomForceNext(c.draws);
    forcePasses(c.skipped ? 18 : 0);
    const std::string cue = cueOf([&] { startJourney(); });
    if (c.skipped) {
      EXPECT_TRUE(app.showsText("Arrived")) << "skipped straight to the arrival";
      EXPECT_EQ(cue, "");
    } else {
      EXPECT_TRUE(showsPart(c.sentence));
      forcePasses(18);
      combatPass();  // on to the arrival: how this ship is settled is not the point here
    }
    arrive();
  }
}

TEST_F(CombatJourneyTest, TradeButtonIsLeftOutUntilTheTradeEndingIsBuilt) {
  systemList.at(kDestination).traders = "Swarms";
  combatSetButtonAction(CombatButton::Trade, {});  // as before the trade ending registers itself
  platform::randomForceNext({3, 7, 2, 1});
  startJourney();
  EXPECT_TRUE(showsPart("The trader hails you, and wishes to trade!"));
  EXPECT_EQ(buttonLabels(), (std::vector<std::string>{"attack", "ignore"}));

  // Once an ending plugs itself in, its button takes its slot.
  bool traded = false;
  combatSetButtonAction(CombatButton::Trade, [&] { traded = true; });
  combatShowButtons(CombatButtonSet::Trade);
  EXPECT_EQ(buttonLabels(), (std::vector<std::string>{"attack", "trade", "ignore"}));
  app.tap("trade");
  EXPECT_TRUE(traded);
  combatSetButtonAction(CombatButton::Trade, {});
}

// The corner button and "leave" both close without taking; "take" takes.
TEST_F(CombatJourneyTest, WreckagePopupTakesOnlyOnTake) {
  struct Case {
    const char* name;
    std::function<void(TestApp&)> close;
    int spiceAfter;
    const char* cue;
  };
  const std::vector<Case> cases = {
      {"Close", [](TestApp& a) { a.tapImage("popup_button_close.png"); }, 0, kCancelCue},
      {"Leave", [](TestApp& a) { a.tap("leave"); }, 0, kCancelCue},
      {"Take", [](TestApp& a) { a.tap("take"); }, 1, kAcquireCue},
  };
  systemList.at(kDestination).traders = "Swarms";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.location = "Sol";
    cargoTypes.at("Spice").quantity = 0;
    platform::randomForceNext({3, 7, 2, 2});  // a trader that ignores the ship
    startJourney();
    combatState.enemyShields = 0;
    combatState.enemyHull = 1;
    platform::randomForceNext({2, 5, 1, 5});  // a hit that destroys it; Spice in the wreck
    app.tap("attack");
    ASSERT_TRUE(app.showsText("Killed Enemy"));
    forcePasses(18);
    EXPECT_EQ(cueOf([&] { c.close(app); }), c.cue);
    EXPECT_EQ(cargoTypes.at("Spice").quantity, c.spiceAfter);
    EXPECT_GT(player.tradersKilled, 0);
    arrive();
  }
}

TEST_F(CombatJourneyTest, FullHoldKillOffersNothingToTake) {
  systemList.at(kDestination).pirates = "Swarms";
  cargoTypes.at("Water").quantity = 20;
  platform::randomForceNext({1, 7, 2});
  startJourney();
  combatState.enemyShields = 0;
  combatState.enemyHull = 1;
  platform::randomForceNext({2, 5, 1, 3});
  app.tap("attack");
  ASSERT_TRUE(app.showsText("Killed Enemy"));
  EXPECT_TRUE(showsPart("You collect a bounty of 1500 credits for destroying the pirate."));
  EXPECT_TRUE(showsPart("However, you do not have enough free cargo space to hold it."));
  EXPECT_FALSE(app.showsText("take"));
  forcePasses(18);
  app.tap("okay");
  arrive();
  EXPECT_EQ(cargoTypes.at("Water").quantity, 20);
  EXPECT_EQ(cargoTypes.at("Firearms").quantity, 0);
  EXPECT_EQ(saved("player.json").at("credits"), 5500);
}

// A surrendering trader offers the surrender set.
TEST_F(CombatJourneyTest, TraderSurrendersAfterAHitBelowFifteen) {
  systemList.at(kDestination).traders = "Swarms";
  platform::randomForceNext({3, 7, 2, 2});
  startJourney();
  combatState.enemyShields = 0;
  combatState.enemyHull = 20;
  platform::randomForceNext({2, 10});
  app.tap("attack");
  EXPECT_TRUE(app.showsText(
      "You hit the enemy ship for 10 damage.\n\nThe enemy ship hails you and surrenders!\nYou may board them and "
      "take their cargo."));
  EXPECT_EQ(buttonLabels(), (std::vector<std::string>{"attack", "board", "ignore"}));
  EXPECT_EQ(player.traderTrust, 0);
}

TEST_F(CombatJourneyTest, LossOfTheShipRunsTheRegisteredEnding) {
  systemList.at(kDestination).pirates = "Swarms";
  platform::randomForceNext({1, 7, 2});
  startJourney();
  player.shields = 0;
  player.hull = 5;
  int endings = 0;
  combatSetDefeatAction([&] { ++endings; });
  platform::randomForceNext({1, 3, 10});  // a miss, then the pirate hits the hull
  app.tap("attack");
  EXPECT_EQ(endings, 1);
  EXPECT_TRUE(app.showsText("Pirate:\n\nShields: 100%\nHull: 100%")) << "nothing redrawn";
  combatSetDefeatAction({});
}

// A save at the edges of what the loader accepts (values further out are refused as damaged): the
// journey still runs, and no figure passes the ceilings or wraps round.
TEST_F(CombatJourneyTest, ExtremeSaveNeverBreaksAJourney) {
  systemList.at(kDestination).pirates = "Swarms";
  player.tutorialIntro = true;
  player.hull = -24;
  player.shields = 200;
  player.bribes = kCountCeiling;
  player.credits = kCreditsCeiling - 100;
  player.pirateTrust = kCountCeiling;
  player.policeTrust = -kCountCeiling;
  player.piratesKilled = kCountCeiling;
  saveData();
  restartProgram();
  continueFromTitle();
  ASSERT_EQ(player.hull, -24);

  platform::randomForceNext({1, 7, 1, 2});  // a feared pirate that attacks anyway
  startJourney();
  ASSERT_TRUE(combatShown());
  EXPECT_EQ(player.shields, 100) << "back at the maximum";
  combatState.enemyShields = 0;
  combatState.enemyHull = 1;
  platform::randomForceNext({2, 5, 2});
  app.tap("attack");
  forcePasses(18);
  app.tap("okay");
  arrive();
  EXPECT_EQ(player.credits, kCreditsCeiling);
  EXPECT_EQ(player.pirateTrust, kCountCeiling);
  EXPECT_EQ(player.piratesKilled, kCountCeiling);
  EXPECT_EQ(player.policeTrust, -kCountCeiling + 5);
  EXPECT_EQ(saved("player.json").at("credits"), kCreditsCeiling);

  // A journey toward a system the galaxy does not know lands the ship where it is.
  platform::ConsoleCapture console;
  startJourney("Nowhere");
  EXPECT_TRUE(app.showsText("You have arrived at Corvi!"));
  arrive();
  EXPECT_EQ(player.location, kDestination);
  ASSERT_FALSE(console.lines().empty());
  EXPECT_NE(console.lines()[0].find("(Nowhere)"), std::string::npos);
}

}  // namespace
}  // namespace quorvane::testing
