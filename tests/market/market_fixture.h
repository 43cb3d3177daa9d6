#pragma once
// A fresh game docked at a made-up system whose market each test spells out, so prices and stock
// are exactly what the test says.
//
//   market({{"Water", "Rare", 7}});   // Water at 15 × 1.4 = 21 cr, 7 in stock
//   hold("Food Packs", 5);            // 5 units aboard, 15 of the 20 units free
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "hub/popup_info.h"
#include "market/menu_buysell.h"
#include "market/popup_trade_shared.h"
#include "platform/controls.h"
#include "state/cargo.h"
#include "state/cargo_price.h"
#include "state/playerStats.h"
#include "tests/support/driver.h"
#include "tests/support/game_fixture.h"

namespace quorvane::testing {

struct MarketGood {
  std::string name;
  std::string availability;
  int stock = 0;
};

// Adds the made-up system to the galaxy, with an empty market, and docks the ship there.
inline void dockAtTestSystem() {
  systemList.erase(kTestSystem);
  systemList[kTestSystem].color = "blue";
  player.location = kTestSystem;
}

// The test system's market, in the order given.
inline void market(const std::vector<MarketGood>& goods) {
  auto& cargoList = systemList.at(kTestSystem).cargoList;
  cargoList.clear();
  for (const MarketGood& good : goods) {
    MarketEntry& entry = cargoList[good.name];
    entry.availability = good.availability;
    entry.inStock = good.stock;
  }
}
inline void event(const std::string& key) { systemList.at(kTestSystem).eventList[key].duration = 5; }
inline MarketEntry& stockOf(const std::string& name) { return systemList.at(kTestSystem).cargoList.at(name); }
inline void hold(const std::string& name, int quantity, int averagePaid = 0) {
  cargoTypes.at(name).quantity = quantity;
  cargoTypes.at(name).averagePaid = averagePaid;
}
// Gives a good another galactic average price, so a "Neutral" market sells it at exactly that.
inline void averagePrice(const std::string& name, int price) { cargoTypes.at(name).price = price; }

// The rules alone: a fresh player and catalogue, no screen.
class MarketRules : public ::testing::Test {
 protected:
  void SetUp() override {
    initPlayer();
    initCargo();
    systemList.clear();
    dockAtTestSystem();
  }
  void TearDown() override {
    systemList.clear();
    initCargo();
    initPlayer();
  }
};

// The market screen opened through the scene queue, as the system screen's "market" button does.
class MarketScreen : public GameFixture {
 protected:
  void SetUp() override {
    dockAtTestSystem();
    registerBuySellEvent();
  }
  void TearDown() override {
    unloadPopupTradeAmount();
    unloadPopupInfo();
    if (!eventQueue.empty() && eventQueue.front().name == "setBuySell") unloadBuySell();
  }

  void openMarket() {
    addEvent(Scene::setBuySell, {std::string()});
    processEvent();
  }

  // The texts of a good's row, left to right (name, price, quantity, both differences), or
  // nothing when the good has no row in view.
  std::vector<std::string> rowTexts(const std::string& cargoName) {
    std::vector<std::string> texts;
    if (platform::Group* row = rowOf(cargoName))
      for (const platform::ObjectPtr& child : row->children())
        if (auto* label = dynamic_cast<platform::Text*>(child.get())) texts.push_back(label->text());
    return texts;
  }
  bool hasRow(const std::string& cargoName) { return rowOf(cargoName) != nullptr; }

  // Presses and releases the "buy" or "sell" button of a good's row.
  void tapRowButton(const std::string& cargoName) {
    platform::Group* row = rowOf(cargoName);
    ASSERT_NE(row, nullptr) << "no row for " << cargoName;
    auto* button = firstVisibleIn<platform::Button>(*row);
    ASSERT_NE(button, nullptr);
    app.tapAt(app.centreOf(*button));
  }

  platform::NumericField* quantityField() { return firstVisibleIn<platform::NumericField>(platform::stage()); }
  std::string fieldText() {
    platform::NumericField* field = quantityField();
    return field ? field->text() : "(no field)";
  }
  void tapField() {
    platform::NumericField* field = quantityField();
    ASSERT_NE(field, nullptr);
    app.tapAt(app.centreOf(*field));
  }
  // Taps keys of the on-screen keypad, one label after the other ("DEL", "OK", digits).
  void tapKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) app.tap(key);
  }
  bool popupShown() { return app.showsImage("popup_combat.png"); }

  // Drags the list up, as far as it goes, and lets it settle.
  void scrollListToBottom() {
    for (int i = 0; i < 4; ++i) {
      app.dragAt({640, 560}, {640, 220}, 10);
      app.advance(1500);
    }
  }

 private:
  platform::Group* rowOf(const std::string& cargoName) {
    for (platform::Text* label : textsIn(platform::stage(), cargoName)) {
      platform::Group* row = label->parent();
      if (row && firstVisibleIn<platform::Button>(*row)) return row;
    }
    return nullptr;
  }
};

}  // namespace quorvane::testing
