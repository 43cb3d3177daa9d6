// A whole visit to the market, from the system screen and back, in a fresh game at Sol.
#include <gtest/gtest.h>

#include "market/menu_buysell.h"
#include "tests/market/market_fixture.h"

namespace quorvane::testing {
namespace {

// Unlike the other market tests, the ship stays at Sol, in the galaxy as a new game builds it.
class MarketVisit : public MarketScreen {
 protected:
  // The scenes are registered at program start, as the game registers them.
  void SetUp() override {
    addEvent(Scene::setSystemMain, {player.location});
    processEvent();
  }
};

TEST_F(MarketVisit, FromTheSystemScreenToTheMarketAndBack) {
  app.tap("market");
  tapThroughDialogs();  // the old trader explains the market on the first visit
  ASSERT_TRUE(app.showsText("Market"));
  ASSERT_EQ(eventQueue.front().name, "setBuySell");
  EXPECT_TRUE(app.showsText("Credits: 4000\nCargo Space: 20/20"));
  // Sol's market as the galaxy built it: every listed good is traded and in stock.
  const std::vector<std::string> goods = marketListedGoods("Sol", MarketTab::Buy);
  ASSERT_FALSE(goods.empty());
  EXPECT_TRUE(hasRow(goods.front()));
  app.tap("system");
  EXPECT_EQ(eventQueue.front().name, "setSystemMain");
  EXPECT_TRUE(app.showsText("market"));
  EXPECT_FALSE(app.showsText("Market"));
  app.tap("market");
  EXPECT_FALSE(dialogShown());  // the tutorial comes once
  EXPECT_TRUE(app.showsText("Market"));
}

TEST_F(MarketVisit, ABuyThenASaleAtSol) {
  player.tutorialEnterMarket = true;
  app.tap("market");
  const std::vector<std::string> goods = marketListedGoods("Sol", MarketTab::Buy);
  ASSERT_FALSE(goods.empty());
  const std::string& good = goods.front();
  const int price = cargoGetSystemPrice("Sol", good);
  const int stock = systemList.at("Sol").cargoList.at(good).inStock;
  tapRowButton(good);
  ASSERT_TRUE(app.showsImage("popup_combat.png"));
  app.tap("buy");  // the popup's, with the field at 1
  EXPECT_EQ(cargoTypes.at(good).quantity, 1);
  EXPECT_EQ(cargoTypes.at(good).averagePaid, price);
  EXPECT_EQ(player.credits, 4000 - price);
  EXPECT_EQ(systemList.at("Sol").cargoList.at(good).inStock, stock - 1);
  EXPECT_TRUE(app.showsText("Credits: " + std::to_string(4000 - price) + "\nCargo Space: 19/20"));
  app.tap("Sell");
  tapRowButton(good);
  app.tap("sell");
  EXPECT_EQ(cargoTypes.at(good).quantity, 0);
  EXPECT_EQ(player.credits, 4000);
  EXPECT_EQ(systemList.at("Sol").cargoList.at(good).inStock, stock);
  EXPECT_FALSE(app.showsText("sell"));  // the hold is empty again
}

}  // namespace
}  // namespace quorvane::testing
