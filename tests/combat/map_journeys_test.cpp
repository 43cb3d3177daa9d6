// Whole journeys through the real galaxy map, driven only by taps: "travel" on Sol's system
// screen, Corvi's marker, "jump", the journey's steps, the arrival popup, Corvi's system screen
// and the save written there. The jump ticks the galaxy with the game's own generator; the
// journey's draws are forced from its first step on, after that tick, so the map's draws and
// the journey's plan never mix.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/combat.h"
#include "flow/dataManager.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/combat/journey_plan.h"
#include "tests/support/game_fixture.h"
#include "tests/support/saved_game.h"
#include "travel/travel.h"

namespace quorvane::testing {
namespace {

using nlohmann::json;

class MapJourneyTest : public GameFixture {
 protected:
  MapJourneyTest() {
    player.tutorialIntro = player.tutorialEnterMarket = player.tutorialEnterTech = true;
    player.tutorialEnterShip = player.tutorialEnterTravel = player.tutorialEnterCombat = true;
    // The journey's steps as the game runs them, with the test's draws forced at the first one:
    // by then the map has closed and the galaxy's tick has drawn what it draws.
    registerEventHandler(Scene::openCombat, [this](const SceneEvent& event) {
      if (firstStepDraws) platform::randomForceNext(*std::exchange(firstStepDraws, std::nullopt));
      openCombat(event.text(0), event.number(1));
    });
  }
  ~MapJourneyTest() override { registerCombatEvent(); }

  // Corvi's three populations; "None" for all three gives a journey that meets nobody.
  static void populate(const std::string& police, const std::string& pirates, const std::string& traders) {
    SystemRecord& corvi = systemList.at(kDestination);
    corvi.police = police;
    corvi.pirates = pirates;
    corvi.traders = traders;
  }

  void dockAtSol() {
    addEvent(Scene::setBackground, {"background_planet_blue.jpg"});
    addEvent(Scene::setSystemMain, {"Sol"});
    processEvent();
  }

  // "travel", Corvi's marker, "jump"; the journey then draws `draws` from its first step on
  // (none: the game's own generator throughout).
  void jumpToCorvi(std::optional<std::vector<int>> draws = std::nullopt) {
    firstStepDraws = std::move(draws);
    app.tap("travel");
    ASSERT_NE(travelView(), nullptr) << "the galaxy map is shown";
    const MapPoint corvi = mapViewScreenPoint(*travelView(), travelMapPosition(systemList.at(kDestination)));
    app.tapAt({static_cast<float>(corvi.x), static_cast<float>(corvi.y)});
    app.tap("jump");
    EXPECT_EQ(travelView(), nullptr) << "the map has closed";
  }

  // The arrival popup, then Corvi's system screen on its planet's background.
  void arrive() {
    ASSERT_TRUE(app.showsText("Arrived")) << ::testing::PrintToString(app.visibleTexts());
    app.tap("okay");
    EXPECT_EQ(player.location, kDestination);
    EXPECT_TRUE(app.showsText("market"));
    EXPECT_TRUE(app.showsImage(systemBackground(kDestination)));
    EXPECT_EQ(platform::randomForcedRemaining(), 0u) << "every planned draw was used";
    EXPECT_EQ(player.jumps, 1);
  }

  // The save on disk holds the game exactly as it stands at the arrival.
  static void expectSavedAsShown() {
    const GameState arrived = GameState::current();
    freshGame(3);
    ASSERT_TRUE(loadData());
    EXPECT_EQ(GameState::current(), arrived);
  }

  static json saved(const std::string& file) { return savedFile(file); }

  std::optional<std::vector<int>> firstStepDraws;
};

TEST_F(MapJourneyTest, AQuietJourneyMeetsNobodyAndLandsAtCorviWithEverythingKept) {
  populate("None", "None", "None");
  cargoTypes.at("Water").quantity = 5;
  const PlayerRecord before = player;
  dockAtSol();
  jumpToCorvi();
  arrive();
  EXPECT_EQ(player.credits, before.credits);
  EXPECT_EQ(player.policeTrust, before.policeTrust);
  EXPECT_EQ(player.pirateTrust, before.pirateTrust);
  EXPECT_EQ(player.traderTrust, before.traderTrust);
  EXPECT_EQ(saved("player.json")["location"], kDestination);
  EXPECT_EQ(savedPlayer("jumps"), 1);
  EXPECT_EQ(savedPlayer("credits"), before.credits);
  EXPECT_EQ(savedHeld("Water"), 5);
  expectSavedAsShown();
}

TEST_F(MapJourneyTest, PoliceWhoseBribeIsRefusedConfiscateTheHoldAndFine) {
  populate("Moderate", "None", "None");
  cargoTypes.at("Drones").quantity = 3;
  cargoTypes.at("Water").quantity = 5;
  player.policeTrust = 150;
  dockAtSol();
  // Police met and seen; at 150 the inspection rate is 15, and a roll of 5 still searches.
  jumpToCorvi(std::vector<int>{2, 5, 2, 5} + quiet(kQuietSteps));
  app.tap("submit");
  ASSERT_TRUE(app.showsText("Bribe"));
  app.tap("don't");
  EXPECT_TRUE(app.findTextContaining("He confiscates your entire cargo hold, and fines you 1000 credits."));
  app.tap("okay");
  arrive();
  EXPECT_EQ(player.credits, 3000);
  EXPECT_EQ(savedPlayer("credits"), 3000);
  EXPECT_EQ(savedPlayer("policeTrust"), -10);
  EXPECT_EQ(savedPlayer("bribes"), 1);
  EXPECT_EQ(savedHeld("Drones"), 0);
  EXPECT_EQ(savedHeld("Water"), 0);
  expectSavedAsShown();
}

TEST_F(MapJourneyTest, YieldingToAPirateLosesOneStackAndNothingElse) {
  populate("None", "High", "None");
  cargoTypes.at("Spice").quantity = 7;
  cargoTypes.at("Water").quantity = 2;
  dockAtSol();
  // A pirate met and seen; the loot is the first owned stack.
  jumpToCorvi(std::vector<int>{1, 6, 2, 1} + quiet(kQuietSteps));
  app.tap("yield");
  EXPECT_TRUE(app.findTextContaining("The pirate takes a total of 7 units of Spice."));
  app.tap("okay");
  arrive();
  EXPECT_EQ(savedPlayer("credits"), 4000);
  EXPECT_EQ(savedPlayer("pirateTrust"), 0);
  EXPECT_EQ(savedHeld("Spice"), 0);
  EXPECT_EQ(savedHeld("Water"), 2);
  expectSavedAsShown();
}

TEST_F(MapJourneyTest, TradingWithAHailingTraderBuysHisOffer) {
  populate("None", "None", "High");
  cargoTypes.at("Water").quantity = 6;
  cargoTypes.at("Water").averagePaid = 15;
  dockAtSol();
  // A trader met who wishes to trade; his offer: he sells, Water, 4 units, 0.8 of its price.
  jumpToCorvi(std::vector<int>{3, 6, 2, 1} + std::vector<int>{6, 6, 4, 8} + quiet(kQuietSteps));
  app.tap("trade");
  EXPECT_TRUE(app.findTextContaining("He'll sell you 4 units of Water, at a price of 12 credits each."));
  app.tap("yes");
  arrive();
  EXPECT_EQ(player.credits, 4000 - 48);
  EXPECT_EQ(savedPlayer("credits"), 4000 - 48);
  EXPECT_EQ(savedPlayer("traderTrust"), 55);
  EXPECT_EQ(savedHeld("Water"), 10);
  EXPECT_EQ(saved("cargoTypes.json")["Water"]["averagePaid"], 13);
  expectSavedAsShown();
}

}  // namespace
}  // namespace quorvane::testing
