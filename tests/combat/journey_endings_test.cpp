// Whole journeys from Sol's system screen to Corvi's, driven by taps with forced draws, one for
// each way the encounter ends here: a search (bribe paid, refused, unaffordable; a clean one),
// yielding, trade, boarding with a full hold, the insured loss and the game over. Each checks
// the credits, the hold, the reputation and the saved files at arrival.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "combat/combat.h"
#include "combat/popup_dead.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "platform/storage.h"
#include "state/amounts.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/combat/journey_plan.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_queue.h"

namespace quorvane::testing {
namespace {

using nlohmann::json;

// The openings of the first step, 19 AU out.
const std::vector<int> kPoliceSearch = {2, 5, 2, 1};  // police met, seen, inspection roll 1
const std::vector<int> kPoliceDemand = {2, 5, 2};     // police met and seen (at -100: demand)
const std::vector<int> kPirateDemand = {1, 6, 2};     // a pirate met and seen (pirates "High")
const std::vector<int> kTraderHails = {3, 6, 2, 1};   // a trader met who wishes to trade
const std::vector<int> kTraderIgnores = {3, 6, 2, 2};

class JourneyEndingsTest : public GameFixture {
 protected:
  JourneyEndingsTest() {
    player.tutorialIntro = player.tutorialEnterMarket = player.tutorialEnterTech = true;
    player.tutorialEnterShip = player.tutorialEnterTravel = player.tutorialEnterCombat = true;
    standInForTheMap();
  }
  ~JourneyEndingsTest() override { registerEventHandler(Scene::openTravel, {}); }

  // The galaxy map has tests of its own, and its jump ticks the galaxy, whose draws would eat the
  // journey's planned ones. This stand-in makes the map's jump to Corvi at once (shields and hull
  // restored, the inspection forgotten, the galaxy's tick), then hands the journey the test's
  // draws. A restart of the program registers the real map again, so tests that restart call
  // this again.
  void standInForTheMap() {
    registerEventHandler(Scene::openTravel, [this](const SceneEvent&) {
      ++player.jumps;
      player.shields = playerGetShieldsMax();
      player.hull = 100;
      player.hasBeenInspected = false;
      systemsIncrement();
      platform::randomForceNext(journeyDraws);
      addEvent(Scene::openCombat, {std::string(kDestination), 20});
      eventCompleted(Scene::openTravel);
    });
  }

  // Sol's system screen, as the game shows it; it saves the game.
  void dockAtSol() {
    addEvent(Scene::setBackground, {"background_planet_blue.jpg"});
    addEvent(Scene::setSystemMain, {"Sol"});
    processEvent();
  }
  // "travel" on the system screen; the journey then runs on `draws`.
  void travel(std::vector<int> draws) {
    journeyDraws = std::move(draws);
    app.tap("travel");
  }
  // The outcome popup of the encounter closed, the quiet rest of the journey, the arrival.
  void flyOnAndArrive() {
    app.tap("okay");
    arrive();
  }
  void arrive() {
    ASSERT_TRUE(app.showsText("Arrived")) << ::testing::PrintToString(app.visibleTexts());
    app.tap("okay");
    EXPECT_EQ(player.location, kDestination);
    EXPECT_TRUE(app.showsText("market"));
    EXPECT_EQ(platform::randomForcedRemaining(), 0u) << "every planned draw was used";
  }
  static json saved(const std::string& file) { return savedFile(file); }

  std::vector<int> journeyDraws;
};

TEST_F(JourneyEndingsTest, SearchWithABribePaidKeepsTheCargo) {
  cargoTypes.at("Drones").quantity = 3;
  dockAtSol();
  travel(kPoliceSearch + quiet(kQuietSteps));
  ASSERT_TRUE(app.showsText("submit"));
  EXPECT_TRUE(app.findTextContaining("WARNING: You are carrying illegal goods!"));
  app.tap("submit");
  EXPECT_TRUE(app.showsText("Bribe"));
  EXPECT_TRUE(app.findTextContaining("for a meer 500 cr, he could make"));
  EXPECT_FALSE(app.showsImage("popup_button_close.png"));
  app.tap("pay");
  EXPECT_TRUE(app.showsText("Paid Bribe"));
  flyOnAndArrive();
  EXPECT_EQ(player.credits, 3500);
  EXPECT_EQ(player.bribes, 1);
  EXPECT_EQ(player.policeTrust, 0);
  EXPECT_EQ(savedPlayer("credits"), 3500);
  EXPECT_EQ(savedPlayer("bribes"), 1);
  EXPECT_EQ(saved("player.json")["location"], kDestination);
  EXPECT_EQ(savedHeld("Drones"), 3);
}

TEST_F(JourneyEndingsTest, SearchWithTheBribeRefusedConfiscatesAndFines) {
  cargoTypes.at("Drones").quantity = 3;
  cargoTypes.at("Water").quantity = 5;
  player.policeTrust = 150;
  dockAtSol();
  // At 150 the inspection rate is 15: a roll of 5 still searches.
  travel(std::vector<int>{2, 5, 2, 5} + quiet(kQuietSteps));
  app.tap("submit");
  app.tap("don't");
  EXPECT_TRUE(app.showsText("Inspection"));
  EXPECT_TRUE(app.findTextContaining("He confiscates your entire cargo hold, and fines you 1000 credits."));
  flyOnAndArrive();
  EXPECT_EQ(player.credits, 3000);
  EXPECT_EQ(player.policeTrust, -10);
  EXPECT_EQ(savedPlayer("policeTrust"), -10);
  EXPECT_EQ(savedHeld("Drones"), 0);
  EXPECT_EQ(savedHeld("Water"), 0);
}

TEST_F(JourneyEndingsTest, SearchBeyondTheCreditsConfiscatesAtOnceAndTheWarpKeepsFifteen) {
  player.upgradeCargo = 4;
  player.credits = 300;
  cargoTypes.at("Drones").quantity = 12;
  cargoTypes.at("Biotics").quantity = 6;
  cargoTypes.at("Firearms").quantity = 4;
  dockAtSol();
  travel(kPoliceSearch + quiet(kQuietSteps));
  app.tap("submit");
  EXPECT_FALSE(app.showsText("Bribe"));
  EXPECT_TRUE(app.findTextContaining("However, the officer misses 15 units of illegal goods"));
  flyOnAndArrive();
  EXPECT_EQ(player.credits, 0);
  EXPECT_EQ(player.bribes, 1);
  EXPECT_EQ(savedHeld("Drones"), 12);
  EXPECT_EQ(savedHeld("Biotics"), 3);
  EXPECT_EQ(savedHeld("Firearms"), 0);
}

TEST_F(JourneyEndingsTest, CleanSearchRaisesPoliceTrust) {
  player.upgradeCargo = 4;
  cargoTypes.at("Drones").quantity = 15;
  dockAtSol();
  travel(kPoliceSearch + quiet(kQuietSteps));
  EXPECT_TRUE(app.findTextContaining("Note: Your spatial warp is hiding your illegal goods."));
  app.tap("submit");
  EXPECT_TRUE(app.findTextContaining("The spatial warp has successfully hidden your illegal goods!"));
  flyOnAndArrive();
  EXPECT_EQ(player.policeTrust, 10);
  EXPECT_EQ(player.credits, 4000);
  EXPECT_EQ(savedHeld("Drones"), 15);
  EXPECT_EQ(saved("player.json")["hasBeenInspected"], true);
}

TEST_F(JourneyEndingsTest, YieldingToHostilePoliceCostsFiveThousandAndSetsProbation) {
  player.policeTrust = -100;
  player.credits = 8000;
  dockAtSol();
  travel(kPoliceDemand + quiet(kQuietSteps));
  app.tap("yield");
  EXPECT_TRUE(app.showsText("Surrender"));
  flyOnAndArrive();
  EXPECT_EQ(player.credits, 3000);
  EXPECT_EQ(savedPlayer("credits"), 3000);
  EXPECT_EQ(savedPlayer("policeTrust"), -50);
}

TEST_F(JourneyEndingsTest, YieldingToAPirateLosesOneStack) {
  systemList.at(kDestination).pirates = "High";
  cargoTypes.at("Spice").quantity = 7;
  cargoTypes.at("Water").quantity = 2;
  dockAtSol();
  travel(kPirateDemand + std::vector<int>{1} + quiet(kQuietSteps));  // the loot: the first owned stack
  app.tap("yield");
  EXPECT_TRUE(app.showsText("Looted"));
  EXPECT_TRUE(app.findTextContaining("The pirate takes a total of 7 units of Spice."));
  flyOnAndArrive();
  EXPECT_EQ(savedHeld("Spice"), 0);
  EXPECT_EQ(savedHeld("Water"), 2);
  EXPECT_EQ(savedPlayer("credits"), 4000);
}

TEST_F(JourneyEndingsTest, TradingBuysFromTheTraderAndTheJourneyGoesOn) {
  cargoTypes.at("Water").quantity = 6;
  cargoTypes.at("Water").averagePaid = 15;
  dockAtSol();
  // The offer: kind 6 (he sells), Water, 4 units, 0.8 of its price.
  travel(kTraderHails + std::vector<int>{6, 6, 4, 8} + quiet(kQuietSteps));
  app.tap("trade");
  EXPECT_TRUE(app.showsText("Trade"));
  EXPECT_TRUE(app.findTextContaining("He'll sell you 4 units of Water, at a price of 12 credits each."));
  app.tap("yes");
  arrive();
  EXPECT_EQ(player.credits, 4000 - 48);
  EXPECT_EQ(player.traderTrust, 55);
  EXPECT_EQ(savedHeld("Water"), 10);
  EXPECT_EQ(saved("cargoTypes.json")["Water"]["averagePaid"], 13);
  EXPECT_EQ(savedPlayer("traderTrust"), 55);
}

TEST_F(JourneyEndingsTest, AnOfferBeyondTheCreditsOnlySaysOkay) {
  player.credits = 100;
  dockAtSol();
  // An empty hold: he sells, 3 Spice at 1.0 of 1500.
  travel(kTraderHails + std::vector<int>{5, 3, 10} + quiet(kQuietSteps));
  app.tap("trade");
  EXPECT_TRUE(app.findTextContaining("you don't have enough credits to accept his offer."));
  EXPECT_FALSE(app.showsText("yes"));
  app.tap("okay");
  arrive();
  EXPECT_EQ(savedPlayer("credits"), 100);
  EXPECT_EQ(savedPlayer("traderTrust"), 55);
  EXPECT_EQ(savedHeld("Spice"), 0);
}

TEST_F(JourneyEndingsTest, BoardingASurrenderedTraderWithAFullHoldTakesNothing) {
  player.upgradeWeapons = 5;  // never misses, 15 extra damage
  cargoTypes.at("Water").quantity = 20;
  dockAtSol();
  // Five shots of 20 + 15 (the trader misses back while it still shoots), the last of 5 + 15
  // leaves it at 5 hull: it surrenders. Then the boarding's good and amount.
  const std::vector<int> fight = {20, 1, 20, 1, 20, 1, 20, 1, 20, 5};
  travel(kTraderIgnores + fight + std::vector<int>{2, 7} + quiet(kQuietSteps));
  for (int shot = 0; shot < 6; ++shot) app.tap("attack");
  ASSERT_TRUE(app.showsText("board")) << ::testing::PrintToString(app.visibleTexts());
  app.tap("board");
  EXPECT_TRUE(app.showsText("Cargo Full"));
  flyOnAndArrive();
  EXPECT_EQ(savedHeld("Water"), 20);
  EXPECT_EQ(savedHeld("Spice"), 0);
  EXPECT_EQ(savedPlayer("traderTrust"), -10);  // 0 for attacking, then 10 for boarding
}

TEST_F(JourneyEndingsTest, BoardingWithRoomTakesTheFind) {
  player.upgradeWeapons = 5;
  cargoTypes.at("Water").quantity = 17;
  dockAtSol();
  const std::vector<int> fight = {20, 1, 20, 1, 20, 1, 20, 1, 20, 5};
  travel(kTraderIgnores + fight + std::vector<int>{2, 7} + quiet(kQuietSteps));
  for (int shot = 0; shot < 6; ++shot) app.tap("attack");
  app.tap("board");
  EXPECT_TRUE(app.findTextContaining("find 3 units of Spice."));
  app.tap("take");
  arrive();
  EXPECT_EQ(savedHeld("Spice"), 3);
  EXPECT_EQ(saved("cargoTypes.json")["Spice"]["averagePaid"], 0);
}

// Police hit for 25 a shot: a ship without shield upgrades is gone after eight hits. Each turn the
// player misses (1), the officer does not (8) and rolls 15.
std::vector<int> destroyedByPolice() {
  std::vector<int> turns;
  for (int turn = 0; turn < 8; ++turn) turns = turns + std::vector<int>{1, 8, 15};
  return turns;
}

TEST_F(JourneyEndingsTest, InsuredLossLandsTheShipAtTheDestinationWithThePayout) {
  player.policeTrust = -100;
  player.upgradeInsurance = 2;
  player.upgradeWeapons = 1;
  player.upgradeScanning = 2;
  cargoTypes.at("Spice").quantity = 4;
  cargoTypes.at("Research Equipment").quantity = 2;
  dockAtSol();
  travel(kPoliceDemand + destroyedByPolice());
  for (int turn = 0; turn < 8; ++turn) app.tap("attack");
  ASSERT_TRUE(app.showsText("Destroyed")) << ::testing::PrintToString(app.visibleTexts());
  app.tap("okay");
  EXPECT_EQ(player.location, kDestination);
  EXPECT_TRUE(app.showsText("market"));
  EXPECT_EQ(platform::randomForcedRemaining(), 0u);
  EXPECT_EQ(savedPlayer("credits"), 4000 + 8000 + 28000);
  EXPECT_EQ(savedPlayer("upgradeInsurance"), 0);
  EXPECT_EQ(savedPlayer("upgradeWeapons"), 0);
  EXPECT_EQ(savedPlayer("upgradeScanning"), 0);
  EXPECT_EQ(savedHeld("Spice"), 0);
  EXPECT_EQ(savedHeld("Research Equipment"), 2);
}

TEST_F(JourneyEndingsTest, UninsuredLossEndsTheGameAndContinueResumesFromBeforeTheJump) {
  for (const char* closing : {"okay", "corner"}) {
    SCOPED_TRACE(closing);
    restartProgram();
    initPlayer();
    initCargo();
    populateSystems();
    populateMissions();
    player.tutorialIntro = player.tutorialEnterMarket = player.tutorialEnterTech = true;
    player.tutorialEnterShip = player.tutorialEnterTravel = player.tutorialEnterCombat = true;
    registerEventHandler(Scene::openTravel, [this](const SceneEvent&) {
      player.shields = playerGetShieldsMax();
      player.hull = 100;
      platform::randomForceNext(journeyDraws);
      addEvent(Scene::openCombat, {std::string(kDestination), 20});
      eventCompleted(Scene::openTravel);
    });
    player.policeTrust = -100;
    player.upgradeInsurance = 0;
    player.credits = 2500;
    cargoTypes.at("Water").quantity = 3;
    dockAtSol();
    travel(kPoliceDemand + destroyedByPolice());
    for (int turn = 0; turn < 8; ++turn) app.tap("attack");
    ASSERT_TRUE(app.showsText("Game Over"));
    EXPECT_TRUE(app.findTextContaining("With no ship, and no means to acquire a replacement, you retire"));
    if (std::string(closing) == "okay")
      app.tap("okay");
    else
      app.tapImage("popup_button_close.png");
    EXPECT_TRUE(eventQueue.empty());
    EXPECT_FALSE(app.showsText("Game Over"));
    EXPECT_FALSE(app.showsImage("ui_combat.png"));
    ASSERT_TRUE(app.showsText("continue"));
    EXPECT_EQ(savedPlayer("credits"), 2500);
    EXPECT_EQ(saved("player.json")["location"], "Sol");

    app.tap("continue");
    app.advance(100);
    EXPECT_EQ(player.location, "Sol");
    EXPECT_EQ(player.credits, 2500);
    EXPECT_EQ(cargoGetQuantity("Water"), 3);
    EXPECT_TRUE(app.showsText("market"));
  }
}

// ---------------------------------------------------------------------------------------------
// Saved values outside the rules

TEST_F(JourneyEndingsTest, ASavedHugeBribeCountNeverLetsAnOfficerBeBribed) {
  cargoTypes.at("Firearms").quantity = 2;
  dockAtSol();
  json p = saved("player.json");
  p["bribes"] = kCountCeiling;  // the largest counts and credits the loader accepts
  p["credits"] = kCreditsCeiling;
  ASSERT_TRUE(platform::writeDataFile("player.json", p.dump()));
  restartProgram();
  standInForTheMap();
  continueFromTitle();
  ASSERT_TRUE(app.showsText("travel"));
  player.tutorialEnterCombat = true;
  travel(kPoliceSearch + quiet(kQuietSteps));
  app.tap("submit");
  EXPECT_FALSE(app.showsText("Bribe"));
  EXPECT_TRUE(app.showsText("Inspection"));
  flyOnAndArrive();
  EXPECT_EQ(savedPlayer("bribes"), kCountCeiling);
  EXPECT_EQ(savedPlayer("credits"), kCreditsCeiling - 1000);
  EXPECT_EQ(savedHeld("Firearms"), 0);
}

TEST_F(JourneyEndingsTest, AShipLostWithItsHullBelowZeroIsInsuredOnceOnly) {
  player.upgradeInsurance = 2;
  player.upgradeCargo = 3;
  player.hull = -40;
  combatState.dest = kDestination;
  addEvent(Scene::openCombat, {std::string(kDestination), 20});
  platform::randomForceNext(kPoliceDemand);
  player.policeTrust = -100;
  processEvent();
  combatPlayerDestroyed();
  EXPECT_EQ(player.credits, 4000 + 68000);
  EXPECT_EQ(player.upgradeInsurance, 0);
  ASSERT_TRUE(app.showsText("Destroyed"));
  combatPlayerDestroyed();  // a second loss before any repair: nothing more is paid
  EXPECT_EQ(player.credits, 4000 + 68000);
  EXPECT_TRUE(app.showsText("Game Over"));
}

}  // namespace
}  // namespace quorvane::testing
