// Scroll areas driven through the real toolkit: dragging, momentum, the soft ends, the wheel,
// short content and clipping of what lies outside the view.
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// Plays finger and wheel input at screen points against a scroll area and reads back its scroll
// position, content offset and children. The fixture owns the app and one area; a test builds the
// area with a content height, sends input, lets frames or milliseconds pass, and then compares.
// The view is 300 high, so the far end of the scroll range is the content height less 300, or 0
// for shorter content. The scroll position grows as the finger moves up, so a drag with negative y
// scrolls forward.
constexpr Rect kScrollArea{100, 100, 400, 300};

class ScrollAreaTest : public ::testing::Test {
 protected:
  // The filled box goes into the area's content group rather than the area itself, so its height
  // is what sets the scroll range.
  ScrollAreaPtr makeArea(float contentHeight) {
    ScrollAreaPtr area = newScrollArea({kScrollArea.x, kScrollArea.y, kScrollArea.w, kScrollArea.h, "mask400x300.png"});
    newBox(0, 0, kScrollArea.w, contentHeight, &area->content())->setFill({20, 40, 80, 255});
    return area;
  }
  // A drag in steps of one frame each; with rest the finger stops before lifting (no flick).
  void drag(Vec2 from, Vec2 by, int steps, bool rest) {
    app.pressAt(from);
    // The multiplication by i comes before the division, so the steps are fractions in float and
    // the last one lands exactly on from + by.
    for (int i = 1; i <= steps; ++i) {
      app.frames(1);
      app.moveTo({from.x + by.x * i / steps, from.y + by.y * i / steps});
    }
    // Holding still for 300 ms lets the finger's speed die out, so the position after release can
    // be compared with the drag distance.
    if (rest) app.advance(300);
    app.releaseAt({from.x + by.x, from.y + by.y});
  }
  void settle() {
    // The cap of 600 frames ends the loop even if the area keeps reporting movement; the checks
    // that follow then fail instead of the test hanging.
    for (int i = 0; i < 600 && area->scrolling(); ++i) app.frames(1);
  }
  static constexpr Vec2 kMiddle{kScrollArea.x + kScrollArea.w / 2, kScrollArea.y + kScrollArea.h / 2};

  // Members are destroyed in reverse order, so the area goes before the app it was built in.
  TestApp app;
  ScrollAreaPtr area;
};

TEST_F(ScrollAreaTest, DragMovesTheContentWithTheFinger) {
  area = makeArea(1200);
  // 1200 of content less the 300 of the view leaves 900.
  EXPECT_EQ(area->maxScrollY(), 900);
  drag(kMiddle, {0, -120}, 6, true);
  EXPECT_NEAR(area->scrollY(), 120, 0.5f);
  EXPECT_NEAR(area->content().position().y, -120, 0.5f);
  EXPECT_FALSE(area->scrolling());
}

TEST_F(ScrollAreaTest, FlickKeepsMovingThenStops) {
  area = makeArea(3000);
  drag(kMiddle, {0, -120}, 4, false);
  // Taken right after the finger lifts, before a further frame runs, so growth beyond it can only
  // come from momentum.
  const float atRelease = area->scrollY();
  EXPECT_TRUE(area->scrolling());
  app.frames(10);
  EXPECT_GT(area->scrollY(), atRelease + 20) << "momentum carries on after the finger lifts";
  settle();
  EXPECT_FALSE(area->scrolling());
  const float rest = area->scrollY();
  app.frames(30);
  EXPECT_EQ(area->scrollY(), rest);
  EXPECT_LE(rest, area->maxScrollY());
}

TEST_F(ScrollAreaTest, TouchStopsAMovingArea) {
  area = makeArea(3000);
  drag(kMiddle, {0, -120}, 4, false);
  app.frames(3);
  app.pressAt(kMiddle);
  // Read after the press, while momentum would still be running; ten more frames under a resting
  // finger must not change it.
  const float held = area->scrollY();
  app.frames(10);
  EXPECT_EQ(area->scrollY(), held);
  app.releaseAt(kMiddle);
}

// Dragging past either end stretches softly and settles back exactly on the end.
struct EndCase {
  const char* name;
  float startScroll;
  // Positive moves the finger down, towards the top end; negative moves it up, towards the bottom
  // end.
  float dragBy;
  bool pastTop;
};

class ScrollAreaEnds : public ScrollAreaTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ScrollAreaEnds, StretchesAndSettlesOnTheEnd) {
  const EndCase& c = GetParam();
  area = makeArea(1000);
  area->setScrollY(c.startScroll);
  app.pressAt(kMiddle);
  for (int i = 1; i <= 5; ++i) {
    app.frames(1);
    // Five equal moves, one per frame: a dragBy of 200 goes down 40 units at a time.
    app.moveTo({kMiddle.x, kMiddle.y + c.dragBy * i / 5});
  }
  const float stretched = area->scrollY();
  if (c.pastTop) {
    EXPECT_LT(stretched, 0);
    // For the Top case, following the finger fully would give -200, so the stretched position must
    // lie between -200 and 0.
    EXPECT_GT(stretched, -c.dragBy) << "past the end the content follows the finger only partly";
  } else {
    EXPECT_GT(stretched, area->maxScrollY());
  }
  app.releaseAt({kMiddle.x, kMiddle.y + c.dragBy});
  settle();
  // Compared exactly, not nearly: the spring back has to finish on the end itself, with no
  // remainder left over.
  EXPECT_EQ(area->scrollY(), c.pastTop ? 0 : area->maxScrollY());
}

// Content of 1000 gives a range of 0 to 700, so Bottom starts on its end, while the last case
// first uses up 300 units of ordinary scrolling and then pulls past the top.
INSTANTIATE_TEST_SUITE_P(Ends, ScrollAreaEnds,
                         ::testing::Values(EndCase{"Top", 0, 200, true}, EndCase{"Bottom", 700, -200, false},
                                           EndCase{"FromTheMiddlePastTop", 300, 400, true}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollAreaTest, WheelScrollsBySteadyStepsWithinTheEnds) {
  area = makeArea(1000);
  app.wheelAt(kMiddle, -1);
  const float step = area->scrollY();
  EXPECT_GT(step, 20);
  EXPECT_LT(step, kScrollArea.h);
  app.wheelAt(kMiddle, -1);
  EXPECT_NEAR(area->scrollY(), 2 * step, 0.01f);
  // A step is more than 20 units, so 100 of them cover over 2000, well past the end at 700.
  for (int i = 0; i < 100; ++i) app.wheelAt(kMiddle, -1);
  EXPECT_EQ(area->scrollY(), area->maxScrollY());
  for (int i = 0; i < 100; ++i) app.wheelAt(kMiddle, 1);
  EXPECT_EQ(area->scrollY(), 0);
}

TEST_F(ScrollAreaTest, WheelOutsideTheAreaDoesNothing) {
  area = makeArea(1000);
  app.wheelAt({kScrollArea.x + kScrollArea.w + 50, kMiddle.y}, -3);
  EXPECT_EQ(area->scrollY(), 0);
}

TEST_F(ScrollAreaTest, NeverScrollsSideways) {
  area = makeArea(1000);
  drag(kMiddle, {-150, 0}, 5, true);
  // The sideways 150 is dropped and the 40 upwards counts, which is why the position ends near 40.
  drag(kMiddle, {150, -40}, 5, true);
  EXPECT_EQ(area->content().position().x, 0);
  EXPECT_NEAR(area->scrollY(), 40, 0.5f);
}

TEST_F(ScrollAreaTest, ShortContentNeverScrolls) {
  area = makeArea(200);
  // 200 less 300 would be -100; the range stops at 0 instead.
  EXPECT_EQ(area->maxScrollY(), 0);
  drag(kMiddle, {0, -100}, 5, false);
  EXPECT_EQ(area->scrollY(), 0);
  settle();
  drag(kMiddle, {0, 100}, 5, false);
  settle();
  app.wheelAt(kMiddle, -2);
  area->setScrollY(50);
  EXPECT_EQ(area->scrollY(), 0);
  EXPECT_EQ(area->content().position().y, 0);
}

TEST_F(ScrollAreaTest, SetScrollYIsClampedAndImmediate) {
  area = makeArea(1000);
  area->setScrollY(250);
  EXPECT_EQ(area->scrollY(), 250);
  EXPECT_FALSE(area->scrolling());
  area->setScrollY(-30);
  EXPECT_EQ(area->scrollY(), 0);
  area->setScrollY(5000);
  // 1000 - 300 = 700 is the highest position accepted.
  EXPECT_EQ(area->scrollY(), 700);
  EXPECT_EQ(area->viewSize().x, kScrollArea.w);
  EXPECT_EQ(area->size().y, kScrollArea.h) << "the area is as big as its view, however long the content";
}

// The slim position bar at the right edge: shown while the player scrolls, gone soon after.
TEST_F(ScrollAreaTest, IndicatorShowsWhileThePlayerScrolls) {
  area = makeArea(1200);
  // Finds the bar by its shape, a visible box under 10 wide among the area's direct children. The
  // tall content box sits one level deeper and is not looked at. The search runs anew at each
  // call, so it sees the current visibility.
  auto indicator = [&]() -> Box* {
    for (const ObjectPtr& child : area->children()) {
      auto* box = dynamic_cast<Box*>(child.get());
      if (box && box->visible() && box->size().x < 10) return box;
    }
    return nullptr;
  };
  area->setScrollY(100);
  EXPECT_EQ(indicator(), nullptr) << "moving the area from code shows nothing";
  app.pressAt(kMiddle);
  app.moveTo({kMiddle.x, kMiddle.y - 50});
  ASSERT_NE(indicator(), nullptr);
  // 300 * 300 / 1200 = 75 units, a quarter of the view for a quarter of the content.
  EXPECT_NEAR(indicator()->size().y, kScrollArea.h * kScrollArea.h / 1200, 0.5f) << "its length is the share in view";
  app.advance(2000);
  EXPECT_NE(indicator(), nullptr) << "it stays while the finger is down";
  app.releaseAt({kMiddle.x, kMiddle.y - 50});
  app.advance(1000);
  EXPECT_EQ(indicator(), nullptr);
  app.wheelAt(kMiddle, -1);
  EXPECT_NE(indicator(), nullptr);
  app.advance(1000);
  EXPECT_EQ(indicator(), nullptr);
}

// Content outside the view is neither shown nor touchable until it is scrolled into view.
TEST_F(ScrollAreaTest, ClipsShowingAndTouchingToTheView) {
  area = makeArea(1000);
  TextStyle style;
  newText("below the fold", style, 20, 500, &area->content());
  int taps = 0;
  ButtonOptions options;
  options.label = "hidden";
  options.x = 200;
  options.y = 360;  // below the 300-unit view
  // Puts the button's top edge at y 360, so the point 20 units lower that is tapped below falls on
  // the button.
  options.anchorY = 0;
  options.onRelease = [&] { ++taps; };
  ButtonPtr button = newButton(options, &area->content());

  EXPECT_FALSE(app.showsText("below the fold"));
  app.tapAt({kScrollArea.x + 200, kScrollArea.y + 360 + 20});  // a point of the button outside the view
  EXPECT_EQ(taps, 0);

  // Moves the text from 500 to 200 and the button from 360 to 60 within the view, so both come
  // inside its 300 units.
  area->setScrollY(300);
  EXPECT_TRUE(app.showsText("below the fold"));
  app.tap("hidden");
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace quorvane::platform
