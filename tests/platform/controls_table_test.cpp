// Table views driven through the real toolkit: rows drawn on demand, row touches, buttons in
// rows and the scroll position that the market restores after a trade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// Fills a table with rows of known kinds and heights, then scrolls and touches it while its
// callbacks record what happens. The table asks for a row's drawing through onRowRender when the
// row comes near the view, and renderRow labels it with its index so that tests can find it by
// text. Touches arrive through onRowTouch and button presses through onPress, each kept in a list
// of its own, which shows who took a touch. Row positions are read from the drawn rows, so a row
// must be drawn before it can be touched.
constexpr Rect kTableArea{100, 80, 800, 500};
constexpr float kRowHeight = 50;

class TableViewTest : public ::testing::Test {
 protected:
  // A table of count rows: a header, then a category every 10 rows, the rest items.
  TableViewPtr makeTable(std::size_t count, float pressedAlpha = 1.0f) {
    TableViewOptions options{.x = kTableArea.x, .y = kTableArea.y, .width = kTableArea.w, .height = kTableArea.h};
    options.rowPressedAlpha = pressedAlpha;
    options.mask = "mask800x500.png";
    options.onRowRender = [this](Group& row, std::size_t index, RowKind kind) { renderRow(row, index, kind); };
    options.onRowTouch = [this](const RowTouch& touch) { touches.push_back(touch); };
    TableViewPtr table = newTableView(options);
    for (std::size_t i = 0; i < count; ++i) {
      // Index 0 is tested first because 0 is also a multiple of 10 and would otherwise become a
      // category. Rows 10, 20 and so on are categories.
      const RowKind kind = i == 0 ? RowKind::Header : i % 10 == 0 ? RowKind::Category : RowKind::Item;
      // Items are 50 high; the header and the categories are 50 / 2 + 10 = 35.
      table->insertRow(kind, kind == RowKind::Item ? kRowHeight : kRowHeight / 2 + 10);
    }
    return table;
  }
  // Runs each time the table draws a row, so the counter grows again if a freed row comes back
  // into view. With withButtons set, item rows also get a button that records its row index as
  // soon as it is pressed.
  void renderRow(Group& row, std::size_t index, RowKind kind) {
    ++renders;
    TextStyle style;
    newText("row " + std::to_string(index), style, 10, 5, &row);
    if (kind != RowKind::Item || !withButtons) return;
    ButtonOptions options;
    options.label = "buy " + std::to_string(index);
    options.fontSize = 24;
    options.x = 700;
    options.y = kRowHeight / 2;
    options.actOnPress = true;
    options.onPress = [this, index] { bought.push_back(index); };
    newButton(options, &row);
  }
  std::size_t drawnRows(const TableViewPtr& table) {
    std::size_t drawn = 0;
    // A row that is not drawn gives a null pointer, so each comparison adds 0 or 1.
    for (std::size_t i = 0; i < table->rowCount(); ++i) drawn += table->renderedRow(i) != nullptr;
    return drawn;
  }
  // Gives a point 200 units in from the row's left edge, at half its height and far from the
  // button at 700. An ASSERT cannot be used in a function that returns a value, so an undrawn row
  // records a failure and falls back to an empty rectangle instead of being dereferenced.
  Vec2 rowPoint(const TableViewPtr& table, std::size_t index) {
    Group* row = table->renderedRow(index);
    EXPECT_NE(row, nullptr);
    const Rect b = row ? row->screenBounds() : Rect{};
    return {b.x + 200, b.y + b.h / 2};
  }

  TestApp app;
  int renders = 0;
  bool withButtons = false;
  std::vector<RowTouch> touches;
  std::vector<std::size_t> bought;
};

TEST_F(TableViewTest, ThousandRowsDrawOnlyNearTheView) {
  TableViewPtr table = makeTable(1000);
  EXPECT_EQ(table->rowCount(), 1000u);
  // The header's 35 and nine items of 50 reach 485, so rows 0 to 10 touch the 500-unit view; the
  // limit of 40 leaves room for rows drawn just outside it.
  EXPECT_LT(renders, 40) << "only the rows on or near the screen are drawn";
  EXPECT_NE(table->renderedRow(0), nullptr);
  EXPECT_EQ(table->renderedRow(999), nullptr);
  EXPECT_TRUE(app.showsText("row 3"));

  table->setContentPosition(table->maxContentPosition());
  EXPECT_NE(table->renderedRow(999), nullptr);
  EXPECT_EQ(table->renderedRow(0), nullptr) << "rows far out of view are freed";
  EXPECT_TRUE(app.showsText("row 999"));
  // The total still counts the first screen, so a jump to the end may draw the rows near its
  // target but not the hundreds passed over.
  EXPECT_LT(renders, 80);
}

TEST_F(TableViewTest, WheelingThroughTheWholeTableKeepsFewRowsDrawn) {
  TableViewPtr table = makeTable(1000);
  const Vec2 middle{kTableArea.x + kTableArea.w / 2, kTableArea.y + kTableArea.h / 2};
  std::size_t most = 0;
  while (table->contentPosition() < table->maxContentPosition()) {
    const float before = table->contentPosition();
    app.wheelAt(middle, -3);
    // Also guarantees that the loop ends: if a wheel turn stopped moving the table, the test would
    // fail here instead of spinning.
    ASSERT_GT(table->contentPosition(), before);
    most = std::max(most, drawnRows(table));
  }
  EXPECT_LT(most, 50u);
  EXPECT_NE(table->renderedRow(999), nullptr);
}

// How a touch on a row ends, and what the table reports.
struct RowCase {
  const char* name;
  // Time the finger stays down after its move and before it lifts.
  double holdMs;
  Vec2 moveBy;  // the move before lifting
  std::vector<RowTouch::Phase> reported;
};

class TableViewRowTouch : public TableViewTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(TableViewRowTouch, ReportsPressThenTapOrRelease) {
  const RowCase& c = GetParam();
  TableViewPtr table = makeTable(100);
  const Vec2 start = rowPoint(table, 3);
  app.pressAt(start);
  const Vec2 end{start.x + c.moveBy.x, start.y + c.moveBy.y};
  app.moveTo(end);
  // The hold comes after the move, so a drag case rests its finger before lifting.
  app.advance(c.holdMs);
  app.releaseAt(end);
  std::vector<RowTouch::Phase> phases;
  for (const RowTouch& touch : touches) {
    EXPECT_EQ(touch.index, 3u);
    phases.push_back(touch.phase);
  }
  EXPECT_EQ(phases, c.reported);
  // Of the cases below only DragScrollsInstead moves up this far, and it must have moved the list.
  if (c.moveBy.y < -20) {
    EXPECT_GT(table->contentPosition(), 0);
  }
}

using RowPhase = RowTouch::Phase;
// Holds of 100 and 290 ms end as a tap and one of 400 ms as a plain release, so the limit lies
// between 290 and 400. A wobble of 3 by 6 units is still a tap. A drag that scrolls, or a finger
// lifted 800 units to the right and so beside the table, gets no report after the press.
INSTANTIATE_TEST_SUITE_P(Touches, TableViewRowTouch,
                         ::testing::Values(RowCase{"ShortTap", 100, {0, 0}, {RowPhase::Press, RowPhase::Tap}},
                                           RowCase{"JustUnderTheHold", 290, {0, 0}, {RowPhase::Press, RowPhase::Tap}},
                                           RowCase{"HeldPress", 400, {0, 0}, {RowPhase::Press, RowPhase::Release}},
                                           RowCase{"SmallWobble", 100, {3, 6}, {RowPhase::Press, RowPhase::Tap}},
                                           RowCase{"DragScrollsInstead", 100, {0, -120}, {RowPhase::Press}},
                                           RowCase{"LiftedBesideTheTable", 100, {kTableArea.w, 0}, {RowPhase::Press}}),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(TableViewTest, RowButtonActsWithoutARowTouch) {
  // Set before the table is built, because renderRow reads it at the moment a row is drawn.
  withButtons = true;
  TableViewPtr table = makeTable(30);
  app.tap("buy 4");
  EXPECT_EQ(bought, std::vector<std::size_t>{4});
  EXPECT_TRUE(touches.empty());
  app.tap("row 5");
  // One touch on a row gives two entries, the press at index 0 and the tap at index 1.
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[1].phase, RowPhase::Tap);
  EXPECT_EQ(touches[1].index, 5u);
}

TEST_F(TableViewTest, DragStartingOnARowButtonScrollsTheList) {
  withButtons = true;
  TableViewPtr table = makeTable(60);
  DisplayObject* buy = app.findText("buy 6");
  ASSERT_NE(buy, nullptr);
  const Vec2 start = app.centreOf(*buy);
  app.pressAt(start);
  EXPECT_EQ(bought, std::vector<std::size_t>{6}) << "an act-on-press button acts at once";
  // Five moves of 30 units make 150, the distance the list is expected to have scrolled.
  for (int i = 1; i <= 5; ++i) app.moveTo({start.x, start.y - 30.0f * i});
  // Resting before the lift keeps momentum from adding to the 150 units.
  app.advance(300);
  app.releaseAt({start.x, start.y - 150});
  EXPECT_NEAR(table->contentPosition(), 150, 0.5f);
  EXPECT_TRUE(touches.empty());
}

TEST_F(TableViewTest, ContentPositionIsClampedAndRestoredWithoutAnimation) {
  TableViewPtr table = makeTable(200);
  const float max = table->maxContentPosition();
  EXPECT_GT(max, 0);
  table->setContentPosition(-40);
  EXPECT_EQ(table->contentPosition(), 0);
  table->setContentPosition(max + 1000);
  EXPECT_EQ(table->contentPosition(), max);

  // The market notes the position, rebuilds the list and puts it back.
  table->setContentPosition(1234);
  // 200 rows are 180 * 50 + 20 * 35 = 9700 high, so 1234 is well inside the range and is not
  // clamped.
  const float noted = table->contentPosition();
  remove(table);
  table = makeTable(200);
  table->setContentPosition(noted);
  EXPECT_EQ(table->contentPosition(), noted);
  // A few frames pass to show that the restored position holds and nothing slides it elsewhere
  // afterwards.
  app.frames(5);
  EXPECT_EQ(table->contentPosition(), noted);
  Group* shown = nullptr;
  // Stops at the first drawn row; finding one shows that the jump drew its surroundings, not just
  // set a number.
  for (std::size_t i = 0; i < table->rowCount() && !shown; ++i) shown = table->renderedRow(i);
  ASSERT_NE(shown, nullptr);
}

TEST_F(TableViewTest, RowsHaveTheirKindsSizesAndPressedColour) {
  TableViewPtr table = makeTable(25);
  EXPECT_EQ(table->rowKind(0), RowKind::Header);
  EXPECT_EQ(table->rowKind(10), RowKind::Category);
  EXPECT_EQ(table->rowKind(11), RowKind::Item);
  Group* row = table->renderedRow(2);
  ASSERT_NE(row, nullptr);
  EXPECT_NEAR(row->size().y, kRowHeight, 0.5f);
  EXPECT_NEAR(row->size().x, kTableArea.w, 0.5f);

  const TableViewOptions defaults;
  auto background = [&](std::size_t index) {
    // Relies on the background being the first child of the row's group; the cast gives null if it
    // is some other kind of object. The row is looked up anew at each call, so no pointer is kept
    // across touches.
    return dynamic_cast<Box*>(table->renderedRow(index)->children()[0].get());
  };
  ASSERT_NE(background(2), nullptr);
  EXPECT_EQ(background(2)->fill(), defaults.rowColor);
  app.pressAt(rowPoint(table, 2));
  EXPECT_EQ(background(2)->fill(), defaults.rowPressedColor);
  app.releaseAt(rowPoint(table, 2));
  EXPECT_EQ(background(2)->fill(), defaults.rowColor);
  app.pressAt(rowPoint(table, 0));
  EXPECT_EQ(background(0)->fill(), defaults.rowColor) << "a header row does not light up";
  app.releaseAt(rowPoint(table, 0));
}

// A pressed item row may fade; it comes back when the touch ends on it, slides off it or is taken
// by a scroll, and a category row never fades.
TEST_F(TableViewTest, APressedRowFadesUntilItsTouchIsOver) {
  TableViewPtr table = makeTable(60, 0.5f);
  auto alpha = [&](std::size_t index) { return table->renderedRow(index)->alpha(); };
  app.pressAt(rowPoint(table, 2));
  EXPECT_FLOAT_EQ(alpha(2), 0.5f);
  app.releaseAt(rowPoint(table, 2));
  EXPECT_FLOAT_EQ(alpha(2), 1.0f);

  const Vec2 start = rowPoint(table, 3);
  app.pressAt(start);
  // 100 + 800 + 40 = 940, past the table's right edge at 900.
  const Vec2 beside{kTableArea.x + kTableArea.w + 40, start.y};  // off the row sideways, which scrolls nothing
  app.moveTo(beside);
  EXPECT_FLOAT_EQ(alpha(3), 1.0f);
  app.releaseAt(beside);
  EXPECT_EQ(table->contentPosition(), 0);

  const Vec2 from = rowPoint(table, 4);
  app.pressAt(from);
  EXPECT_FLOAT_EQ(alpha(4), 0.5f);
  // Ten moves of 20 units go far enough for the scroll to take over the touch. The row must be
  // back to full alpha while the finger is still down.
  for (int step = 1; step <= 10; ++step) app.moveTo({from.x, from.y - 20.0f * step});
  EXPECT_GT(table->contentPosition(), 0) << "the drag scrolled";
  EXPECT_FLOAT_EQ(alpha(4), 1.0f);
  app.releaseAt({from.x, from.y - 200});
  table->setContentPosition(0);

  app.pressAt(rowPoint(table, 10));
  EXPECT_FLOAT_EQ(alpha(10), 1.0f) << "a category row does not fade";
  app.releaseAt(rowPoint(table, 10));
}

TEST_F(TableViewTest, DeleteAllRowsEmptiesTheList) {
  TableViewPtr table = makeTable(100);
  // Scrolled away from 0 first, so the check below proves that deleting the rows also resets the
  // position.
  table->setContentPosition(500);
  table->deleteAllRows();
  EXPECT_EQ(table->rowCount(), 0u);
  EXPECT_EQ(table->contentPosition(), 0);
  EXPECT_EQ(table->maxContentPosition(), 0);
  EXPECT_FALSE(app.showsText("row 1"));
  table->insertRow(RowKind::Item, kRowHeight);
  // Numbering starts over after the deletion: the new row is drawn as index 0.
  EXPECT_TRUE(app.showsText("row 0"));
}

// The callback of a row touch may remove the whole table (a screen that leaves).
TEST_F(TableViewTest, RowTouchMayRemoveTheTable) {
  TableViewPtr table;
  TableViewOptions options{.x = kTableArea.x, .y = kTableArea.y, .width = kTableArea.w, .height = kTableArea.h};
  options.onRowRender = [](Group& row, std::size_t index, RowKind) {
    newText("entry " + std::to_string(index), TextStyle{}, 10, 5, &row);
  };
  options.onRowTouch = [&](const RowTouch& touch) {
    // Waits for the tap, the last report of the touch, and then removes the table from within its
    // own callback. The handle is captured by reference because it is filled after the options are
    // set up.
    if (touch.phase == RowPhase::Tap) remove(table);
  };
  table = newTableView(options);
  for (int i = 0; i < 5; ++i) table->insertRow(RowKind::Item, kRowHeight);
  app.tap("entry 2");
  EXPECT_EQ(table, nullptr);
  EXPECT_FALSE(app.showsText("entry 2"));
}

}  // namespace
}  // namespace quorvane::platform
