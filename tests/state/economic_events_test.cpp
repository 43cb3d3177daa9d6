// The one table of economic events that the price rule, the system screen, the jump tick and the
// autopilot read: a misspelt good or a sign the wrong way round would move prices quietly.
#include "state/economic_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "state/cargo.h"

namespace quorvane {
namespace {

TEST(EconomicEventTable, EveryEventMovesTradeGoodsHalfTheirPriceTheWayItsKeySays) {
  for (const EconomicEvent& event : economicEvents) {
    SCOPED_TRACE(std::string(event.key));
    const bool need = event.key.rfind("Need", 0) == 0;
    EXPECT_TRUE(need || event.key.rfind("Have ", 0) == 0);
    EXPECT_EQ(event.effect, need ? 0.5 : -0.5);
    EXPECT_FALSE(event.goods.empty());
    for (std::string_view good : event.goods)
      EXPECT_NE(std::find(droppableList.begin(), droppableList.end(), good), droppableList.end()) << good;
  }
}

TEST(EconomicEventTable, KeysAndLinesAreUniqueAndEveryEventButSpiceIsDrawn) {
  std::set<std::string_view> keys, lines;
  for (const EconomicEvent& event : economicEvents) {
    EXPECT_TRUE(keys.insert(event.key).second) << event.key;
    EXPECT_TRUE(lines.insert(event.line).second) << event.line;
    EXPECT_EQ(findEconomicEvent(event.key), &event);
  }
  EXPECT_EQ(findEconomicEvent("Need Spice"), nullptr);
  EXPECT_EQ(drawnEventKeys().size(), 23u);
  EXPECT_EQ(std::count(drawnEventKeys().begin(), drawnEventKeys().end(), "Have Spice"), 0);
}

}  // namespace
}  // namespace quorvane
