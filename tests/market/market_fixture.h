#pragma once
// A fresh game docked at a made-up system whose market each test spells out, so prices and stock
// are exactly what the test says.
//
//   market({{"Water", "Rare", 7}});   // Water at 15 × 1.4 = 21 cr, 7 in stock
//   hold("Food Packs", 5);            // 5 units aboard, 15 of the 20 units free
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "galaxy/solarsystem.h"
#include "state/cargo.h"
#include "state/playerStats.h"

namespace quorvane::testing {

inline const std::string kTestSystem = "Testia";

struct MarketGood {
  std::string name;
  std::string availability;
  int stock = 0;
};

class MarketRules : public ::testing::Test {
 protected:
  void SetUp() override {
    initPlayer();
    initCargo();
    systemList.clear();
    systemList[kTestSystem];
    player.location = kTestSystem;
  }
  void TearDown() override {
    systemList.clear();
    initCargo();
    initPlayer();
  }

  // The test system's market, in the order given.
  static void market(const std::vector<MarketGood>& goods) {
    auto& cargoList = systemList.at(kTestSystem).cargoList;
    cargoList.clear();
    for (const MarketGood& good : goods) {
      MarketEntry& entry = cargoList[good.name];
      entry.availability = good.availability;
      entry.inStock = good.stock;
    }
  }
  static void event(const std::string& key) { systemList.at(kTestSystem).eventList[key].duration = 5; }
  static MarketEntry& stockOf(const std::string& name) {
    return systemList.at(kTestSystem).cargoList.at(name);
  }
  static void hold(const std::string& name, int quantity, int averagePaid = 0) {
    cargoTypes.at(name).quantity = quantity;
    cargoTypes.at(name).averagePaid = averagePaid;
  }
  // Gives a good another galactic average price, so a "Neutral" market sells it at exactly that.
  static void averagePrice(const std::string& name, int price) { cargoTypes.at(name).price = price; }
};

}  // namespace quorvane::testing
