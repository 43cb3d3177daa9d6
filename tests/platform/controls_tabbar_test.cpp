// The tab bar driven through the real toolkit: selecting, re-pressing and sliding off a tab.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// Builds a two-tab bar for each test, taps its labels or points, and compares the selected index
// with the list of indexes reported through onSelect. Selection by touch takes effect and is
// reported when the finger lifts on the tab, while setSelected changes the index silently.
class TabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TabBarOptions options{.x = 100, .y = 50, .width = 600, .height = 60, .labels = {"Buy", "Sell"}};
    options.onSelect = [this](std::size_t index) { selections.push_back(index); };
    bar = newTabBar(options);
  }
  TestApp app;
  TabBarPtr bar;
  std::vector<std::size_t> selections;
};

TEST_F(TabBarTest, PressingATabSelectsItEvenWhenSelected) {
  EXPECT_EQ(bar->selected(), 0u);
  app.tap("Sell");
  EXPECT_EQ(bar->selected(), 1u);
  app.tap("Sell");
  app.tap("Buy");
  // The second tap on Sell reports 1 again although that tab was already selected.
  EXPECT_EQ(selections, (std::vector<std::size_t>{1, 1, 0}));
  EXPECT_EQ(bar->selected(), 0u);
}

TEST_F(TabBarTest, TabsShareTheWidthEqually) {
  const Vec2 buy = app.centreOf(*app.findText("Buy"));
  const Vec2 sell = app.centreOf(*app.findText("Sell"));
  // 600 units over two tabs is 300 each, so the centres lie 150 and 450 units from the left edge
  // at 100.
  EXPECT_NEAR(buy.x, 100 + 150, 1);
  EXPECT_NEAR(sell.x, 100 + 450, 1);
  app.tapAt({690, 80});  // the far right end of "Sell"
  EXPECT_EQ(selections, std::vector<std::size_t>{1});
}

TEST_F(TabBarTest, ReleasingOffTheTabSelectsNothing) {
  // Inside Sell, which spans x 400 to 700; the bar ends at y 110, so the move to y 300 leaves it.
  app.pressAt({550, 80});
  app.moveTo({550, 300});
  app.releaseAt({550, 300});
  EXPECT_TRUE(selections.empty());
  EXPECT_EQ(bar->selected(), 0u);
}

TEST_F(TabBarTest, SetSelectedHasNoCallback) {
  bar->setSelected(1);
  EXPECT_EQ(bar->selected(), 1u);
  EXPECT_TRUE(selections.empty());
}

TEST_F(TabBarTest, SelectedTabLabelIsHighlighted) {
  auto colour = [&](const char* label) { return dynamic_cast<Text*>(app.findText(label))->style().color; };
  EXPECT_EQ(colour("Buy"), kWhite);
  EXPECT_NE(colour("Sell"), kWhite);
  app.tap("Sell");
  EXPECT_EQ(colour("Sell"), kWhite);
  EXPECT_NE(colour("Buy"), kWhite);
}

TEST_F(TabBarTest, CallbackMayRemoveTheBar) {
  // The fixture's own bar goes first; otherwise two tabs labelled Sell would be on the stage and
  // the tap could hit the wrong one.
  remove(bar);
  TabBarOptions options{.x = 100, .y = 50, .width = 600, .height = 60, .labels = {"Buy", "Sell"}};
  options.onSelect = [this](std::size_t) { remove(bar); };
  bar = newTabBar(options);
  app.tap("Sell");
  EXPECT_EQ(bar, nullptr);
  EXPECT_FALSE(app.showsText("Sell"));
}

}  // namespace
}  // namespace quorvane::platform
