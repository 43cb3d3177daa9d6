// Touch dispatch: hit order, propagation, focus, multitouch and handlers that tear screens down.
#include "platform/touch.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// One delivery to a handler. Equality over both fields lets a test compare the whole sequence, so
// an extra, missing or misordered event fails it.
struct Seen {
  std::string who;
  TouchPhase phase;
  bool operator==(const Seen&) const = default;
};

// Fixture of the dispatch tests. Boxes made by the recorder append to one shared list, so the
// order across several objects can be checked. A test that needs focus, removal or another answer
// installs its own handler, which mostly writes to the same list.
class TouchTest : public ::testing::Test {
 protected:
  TestApp app;
  std::vector<Seen> seen;

  // A box that records what it gets and answers `handled`.
  BoxPtr recorder(const std::string& who, Rect r, bool handled, Group* parent = nullptr) {
    BoxPtr box = newBox(r.x, r.y, r.w, r.h, parent);
    // The name and answer are copied because the handler outlives this call. The returned value
    // decides whether dispatch stops here or goes on to the object behind.
    box->setTouchHandler([this, who, handled](const TouchEvent& e) {
      seen.push_back({who, e.phase});
      return handled;
    });
    return box;
  }
  // Keeps delivery order and duplicates, so the result shows both who was asked first and how
  // often.
  std::vector<std::string> whoGot(TouchPhase phase) const {
    std::vector<std::string> out;
    for (const Seen& s : seen) {
      if (s.phase == phase) out.push_back(s.who);
    }
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(TouchTest, BeganGoesFrontToBackUntilOneHandlesIt) {
  // Objects made later lie in front, so the touch is offered in reverse order of creation.
  BoxPtr back = recorder("back", {0, 0, 200, 200}, true);
  BoxPtr middle = recorder("middle", {0, 0, 200, 200}, false);
  BoxPtr front = recorder("front", {0, 0, 200, 200}, false);
  app.tapAt({50, 50});
  EXPECT_EQ(whoGot(TouchPhase::Began), (Names{"front", "middle", "back"}));
  seen.clear();
  // Setting a handler replaces the recorder's. The middle box now accepts the touch, so the back
  // box must not be asked.
  middle->setTouchHandler([this](const TouchEvent& e) {
    seen.push_back({"middle", e.phase});
    return true;
  });
  app.tapAt({50, 50});
  EXPECT_EQ(whoGot(TouchPhase::Began), (Names{"front", "middle"})) << "a handled touch stops there";
}

TEST_F(TouchTest, ChildrenOfAGroupAreInFrontOfTheGroupAndLaterGroupsInFrontOfEarlier) {
  GroupPtr first = newGroup();
  BoxPtr a = recorder("a", {0, 0, 100, 100}, false, first.get());
  GroupPtr second = newGroup();
  BoxPtr b = recorder("b", {0, 0, 100, 100}, false, second.get());
  // The group's own handler comes after its child's and before anything in the earlier group. The
  // first group has no handler and so doesn't show up in the list.
  second->setTouchHandler([this](const TouchEvent& e) {
    seen.push_back({"second", e.phase});
    return false;
  });
  app.pressAt({10, 10});
  EXPECT_EQ(whoGot(TouchPhase::Began), (Names{"b", "second", "a"}));
}

TEST_F(TouchTest, InvisibleObjectsAndThoseInInvisibleGroupsAreSkippedButTransparentOnesAreNot) {
  BoxPtr back = recorder("back", {0, 0, 100, 100}, false);
  BoxPtr hidden = recorder("hidden", {0, 0, 100, 100}, false);
  hidden->setVisible(false);
  GroupPtr hiddenGroup = newGroup();
  BoxPtr inside = recorder("inside", {0, 0, 100, 100}, false, hiddenGroup.get());
  hiddenGroup->setVisible(false);
  BoxPtr clear = recorder("clear", {0, 0, 100, 100}, false);
  // A clear fill and zero alpha change only what is drawn. To keep an object from getting touches,
  // it has to be made invisible.
  clear->setFill({0, 0, 0, 0});
  clear->setAlpha(0);
  app.pressAt({10, 10});
  EXPECT_EQ(whoGot(TouchPhase::Began), (Names{"clear", "back"}));
}

TEST_F(TouchTest, PointsOutsideAClippingGroupMissItsChildren) {
  GroupPtr list = newGroup();
  list->setPosition(100, 100);
  list->setClip({0, 0, 200, 100});
  // On the screen the row covers y 100 to 500, but the clip leaves only 100 to 200. The tap at 150
  // hits it, while the one at 350 falls through.
  BoxPtr row = recorder("row", {0, 0, 200, 400}, true, list.get());
  BoxPtr behind = recorder("behind", {0, 0, 1280, 725}, true);
  // Made last, this box would lie in front and take both taps.
  toBack(*behind);
  app.tapAt({150, 150});
  app.tapAt({150, 350});  // on the row, but clipped away
  EXPECT_EQ(whoGot(TouchPhase::Began), (Names{"row", "behind"}));
}

TEST_F(TouchTest, NestedClipsIntersect) {
  GroupPtr outer = newGroup();
  outer->setClip({0, 0, 300, 300});
  GroupPtr inner = newGroup(outer.get());
  inner->setPosition(200, 0);
  // With its offset the inner clip covers x 200 to 500. The outer one ends at 300, leaving 200 to
  // 300, so 250 hits and 350 misses.
  inner->setClip({0, 0, 300, 300});
  BoxPtr box = recorder("box", {0, 0, 300, 300}, true, inner.get());
  app.tapAt({250, 50});
  app.tapAt({350, 50});  // inside the inner clip, outside the outer one
  EXPECT_EQ(whoGot(TouchPhase::Began), (Names{"box"}));
}

TEST_F(TouchTest, CirclesAreHitOnTheirDiscOnly) {
  CirclePtr marker = newCircle(100, 100, 20);
  int hits = 0;
  marker->setTouchHandler([&hits](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) ++hits;
    return true;
  });
  app.tapAt({100, 115});
  // The distance from the centre is about 25.5 units, from 18 each way. That is beyond the radius
  // of 20, and also beyond the 24 that a 48-point touch zone reaches at one point a unit.
  app.tapAt({118, 118});  // inside the bounding box, outside the disc
  EXPECT_EQ(hits, 1);
}

TEST_F(TouchTest, FocusBindsLaterPhasesToTheHolderWhereverTheFingerGoes) {
  BoxPtr button = recorder("button", {0, 0, 100, 100}, true);
  // The box owns its handler, so it captures a plain pointer. A shared one would make the box keep
  // itself alive.
  button->setTouchHandler([this, b = button.get()](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) setFocus(*b, e.id);
    seen.push_back({"button", e.phase});
    return true;
  });
  // Lies under the finger for the move and the release and would accept both, so its absence from
  // the list proves that focus overrides hit testing.
  BoxPtr other = recorder("other", {500, 0, 100, 100}, true);
  app.pressAt({50, 50});
  EXPECT_EQ(focusOf(0), button.get());
  app.moveTo({550, 50});
  app.releaseAt({550, 50});
  EXPECT_EQ(seen, (std::vector<Seen>{
                      {"button", TouchPhase::Began}, {"button", TouchPhase::Moved}, {"button", TouchPhase::Ended}}));
  EXPECT_EQ(focusOf(0), nullptr) << "the focus ends with its touch";
}

// Accepting the began phase doesn't bind a touch. The left box gets neither an ended nor a
// cancelled event once the finger has moved off it.
TEST_F(TouchTest, WithoutFocusLaterPhasesGoToWhateverIsUnderThePoint) {
  BoxPtr left = recorder("left", {0, 0, 100, 100}, true);
  BoxPtr right = recorder("right", {500, 0, 100, 100}, true);
  app.pressAt({50, 50});
  app.moveTo({550, 50});
  app.releaseAt({550, 50});
  EXPECT_EQ(seen, (std::vector<Seen>{
                      {"left", TouchPhase::Began}, {"right", TouchPhase::Moved}, {"right", TouchPhase::Ended}}));
}

TEST_F(TouchTest, ReleasedFocusHandsLaterPhasesBackToHitTesting) {
  BoxPtr holder = recorder("holder", {0, 0, 100, 100}, true);
  BoxPtr other = recorder("other", {500, 0, 100, 100}, true);
  app.pressAt({50, 50});
  // Focus may also be set between events, outside a handler. Both later events happen at the same
  // point, so only the release of focus explains why they reach different boxes.
  setFocus(*holder, 0);
  app.moveTo({550, 50});
  releaseFocus(0);
  app.releaseAt({550, 50});
  EXPECT_EQ(seen, (std::vector<Seen>{
                      {"holder", TouchPhase::Began}, {"holder", TouchPhase::Moved}, {"other", TouchPhase::Ended}}));
}

TEST_F(TouchTest, TakeFocusCancelsThePreviousHolderAndTakesTheRest) {
  BoxPtr list = recorder("list", {0, 0, 400, 400}, true);
  BoxPtr button = recorder("button", {0, 0, 100, 100}, true);
  button->setTouchHandler([this, b = button.get(), l = list.get()](const TouchEvent& e) {
    seen.push_back({"button", e.phase});
    if (e.phase == TouchPhase::Began) setFocus(*b, e.id);
    // The list gets neither a began event nor the move that triggered the takeover. Its first
    // event is the next move, so a handler that takes over must be able to start from there.
    if (e.phase == TouchPhase::Moved) takeFocus(*l, e);  // a drag: the list takes it over
    return true;
  });
  app.pressAt({50, 50});
  app.moveTo({50, 80});
  app.moveTo({50, 120});
  app.releaseAt({50, 120});
  EXPECT_EQ(seen, (std::vector<Seen>{{"button", TouchPhase::Began},
                                     {"button", TouchPhase::Moved},
                                     {"button", TouchPhase::Cancelled},
                                     {"list", TouchPhase::Moved},
                                     {"list", TouchPhase::Ended}}));
}

// The second finger's press, move and release must all vanish, not just its press, which leaves
// two events. With multitouch on, a two-step pinch gives each finger one began, two moved and one
// ended.
TEST_F(TouchTest, WithMultitouchOffASecondFingerIsIgnoredUntilTheFirstEnds) {
  BoxPtr map = recorder("map", {0, 0, 1280, 725}, true);
  EXPECT_FALSE(multitouch());
  app.pressAt({100, 100}, 1);
  app.pressAt({300, 100}, 2);
  app.moveTo({320, 100}, 2);
  app.releaseAt({320, 100}, 2);
  app.releaseAt({100, 100}, 1);
  EXPECT_EQ(seen.size(), 2u) << "only the first finger's began and ended";
  seen.clear();
  setMultitouch(true);
  app.pinchAt({640, 360}, 100, 300, 2);
  EXPECT_EQ(whoGot(TouchPhase::Began).size(), 2u);
  EXPECT_EQ(whoGot(TouchPhase::Moved).size(), 4u);
  EXPECT_EQ(whoGot(TouchPhase::Ended).size(), 2u);
}

TEST_F(TouchTest, ACaptureTakesEveryNewTouchWhateverIsUnderItUntilReleased) {
  setMultitouch(true);
  BoxPtr map = recorder("map", {0, 0, 1280, 725}, true);
  BoxPtr button = recorder("button", {1000, 600, 200, 100}, true);
  app.pressAt({100, 100}, 1);
  // Only the second finger starts under the capture. The first is never lifted, so a single ended
  // event is expected, and the closing tap gets through only because multitouch is on.
  captureTouches(*map);
  app.pressAt({1100, 650}, 2);
  app.moveTo({100, 100}, 2);
  app.releaseAt({100, 100}, 2);
  EXPECT_EQ(whoGot(TouchPhase::Began), (Names{"map", "map"})) << "the finger on the button went to the holder";
  EXPECT_EQ(whoGot(TouchPhase::Ended), (Names{"map"})) << "and stayed with it wherever it went";
  releaseTouchCapture();
  app.tapAt({1100, 650});
  EXPECT_EQ(whoGot(TouchPhase::Began).back(), "button");
}

TEST_F(TouchTest, ACaptureEndsWhenItsHolderLeavesTheStage) {
  BoxPtr map = recorder("map", {0, 0, 1280, 725}, true);
  captureTouches(*map);
  // The capture must go with its holder, or the tap would be sent to an object that is off the
  // stage and the new box would get nothing.
  remove(map);
  BoxPtr next = recorder("next", {0, 0, 1280, 725}, true);
  app.tapAt({100, 100});
  EXPECT_EQ(whoGot(TouchPhase::Began), (Names{"next"}));
}

TEST_F(TouchTest, EventsCarryTheStartAndTheCurrentPosition) {
  std::vector<TouchEvent> events;
  BoxPtr area = newBox(0, 0, 1280, 725);
  area->setTouchHandler([&events](const TouchEvent& e) {
    events.push_back(e);
    return true;
  });
  // Two steps make four events: began, moves to y 200 and 300, and ended at 300. The start stays
  // at 100 throughout.
  app.dragAt({100, 100}, {100, 300}, 2);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_FLOAT_EQ(events[1].start.y, 100);
  EXPECT_FLOAT_EQ(events[1].pos.y, 200);
  EXPECT_FLOAT_EQ(events[3].pos.y, 300);
  EXPECT_EQ(events[3].phase, TouchPhase::Ended);
}

// ----- handlers that remove things while dispatch runs

TEST_F(TouchTest, AHandlerThatRemovesItsOwnObjectIsSafeAndTheRestOfItsTouchGoesNowhere) {
  // Covers the same area and accepts touches, so it would show up if the release went back to hit
  // testing after the focus holder was removed.
  BoxPtr behind = recorder("behind", {0, 0, 100, 100}, true);
  BoxPtr self = newBox(0, 0, 100, 100);
  std::weak_ptr<Box> watch = self;
  self->setTouchHandler([&](const TouchEvent& e) {
    seen.push_back({"self", e.phase});
    setFocus(*self, e.id);
    // The handler is still running when its object leaves the stage. Dispatch has to hold the
    // object until the handler returns, and to let go before the press is over, as the expired
    // pointer shows.
    remove(self);  // the handler's own object and its only handle
    return true;
  });
  app.pressAt({50, 50});
  EXPECT_TRUE(watch.expired()) << "released once dispatch let go of it";
  app.releaseAt({50, 50});
  EXPECT_EQ(seen, (std::vector<Seen>{{"self", TouchPhase::Began}}));
}

TEST_F(TouchTest, AHandlerThatRemovesItsScreenStopsDeliveryToTheRestOfThatScreen) {
  GroupPtr screen = newGroup();
  // The test keeps its own handle, so the backdrop is still alive after its screen is removed.
  // Dispatch must check that an object is on the stage, not merely that it exists.
  BoxPtr backdrop = recorder("backdrop", {0, 0, 1280, 725}, false, screen.get());
  BoxPtr button = recorder("button", {0, 0, 100, 100}, false, screen.get());
  button->setTouchHandler([this, &screen](const TouchEvent& e) {
    seen.push_back({"button", e.phase});
    remove(screen);
    return false;  // not handled: dispatch would go on to the backdrop, which is gone
  });
  app.tapAt({50, 50});
  EXPECT_EQ(seen, (std::vector<Seen>{{"button", TouchPhase::Began}}));
}

TEST_F(TouchTest, AHandlerThatBuildsTheNextScreenDoesNotLetItSeeTheOldTouch) {
  GroupPtr oldScreen = newGroup();
  GroupPtr newScreen;
  BoxPtr jump = newBox(0, 0, 100, 100, oldScreen.get());
  // Captures a plain pointer because the handle is reset before the press and would be empty here.
  // Taking focus ties the touch to the old screen, so the new box at the same place doesn't get
  // the rest.
  jump->setTouchHandler([&, j = jump.get()](const TouchEvent& e) {
    seen.push_back({"jump", e.phase});
    setFocus(*j, e.id);
    remove(oldScreen);
    newScreen = newGroup();
    recorder("next", {0, 0, 100, 100}, true, newScreen.get());
    return true;
  });
  // Leaves the old screen as the only owner of the box, so removing that screen from the handler
  // also removes the last lasting hold on it.
  jump.reset();
  app.pressAt({50, 50});
  app.moveTo({60, 50});
  app.releaseAt({60, 50});
  EXPECT_EQ(seen, (std::vector<Seen>{{"jump", TouchPhase::Began}}));
  seen.clear();
  app.tapAt({50, 50});
  EXPECT_EQ(whoGot(TouchPhase::Began), Names{"next"}) << "the next screen works for the next touch";
}

TEST_F(TouchTest, TakeFocusFromAHolderThatRemovesItselfOnCancel) {
  BoxPtr list = recorder("list", {0, 0, 400, 400}, true);
  BoxPtr button = newBox(0, 0, 100, 100);
  button->setTouchHandler([&](const TouchEvent& e) {
    seen.push_back({"button", e.phase});
    if (e.phase == TouchPhase::Began) setFocus(*button, e.id);
    if (e.phase == TouchPhase::Cancelled) remove(button);
    // This call brings the cancelled event back into the same handler, which removes the button
    // and empties its handle. Nothing after this line may use the button.
    if (e.phase == TouchPhase::Moved) takeFocus(*list, e);
    return true;
  });
  app.dragAt({50, 50}, {50, 200}, 3);
  EXPECT_EQ(button, nullptr);
  EXPECT_EQ(seen.back(), (Seen{"list", TouchPhase::Ended}));
}

TEST_F(TouchTest, WheelGoesToTheFrontMostWheelHandlerUnderThePoint) {
  float got = 0;
  std::vector<std::string> order;
  BoxPtr back = newBox(0, 0, 500, 500);
  // The comma expression records the call and the amount, then yields true. The front handler
  // yields false, so the wheel moves on to the one behind it.
  back->setWheelHandler([&](float dy) { return order.push_back("back"), got = dy, true; });
  BoxPtr front = newBox(0, 0, 100, 100);
  front->setWheelHandler([&](float) { return order.push_back("front"), false; });
  app.wheelAt({50, 50}, -2);
  EXPECT_EQ(order, (std::vector<std::string>{"front", "back"}));
  EXPECT_FLOAT_EQ(got, -2);
  app.wheelAt({900, 50}, 1);
  EXPECT_EQ(order.size(), 2u);
}

// ----- the driver

TEST_F(TouchTest, TapByTextHitsTheFrontMostShownLabel) {
  TextPtr hiddenLabel = newText("market", {}, 600, 300);
  hiddenLabel->setVisible(false);
  TextPtr label = newText("market", {}, 100, 100);
  // The label has no touch handler, so a tap on it passes through to this box, which has the same
  // bounds. The hidden label elsewhere has the same text and must not be chosen.
  BoxPtr button = recorder("market button", label->screenBounds(), true);
  toBack(*button);
  app.tap("market");
  EXPECT_EQ(whoGot(TouchPhase::Began), Names{"market button"});
  EXPECT_EQ(app.visibleTexts(), Names{"market"});
}

TEST_F(TouchTest, TapByTextFailsWithTheShownTextsWhenNothingMatches) {
  TextPtr label = newText("travel", {}, 100, 100);
  // The driver reports a missing label as a test failure. This macro catches that failure and
  // passes only if the message lists the texts that were on show.
  EXPECT_NONFATAL_FAILURE(app.tap("market"), "shown texts: \"travel\"");
}

TEST_F(TouchTest, DragAndPinchByTextCentreOnTheLabel) {
  TextPtr label = newText("Sol", {}, 400, 200);
  const Vec2 centre = app.centreOf(*label);
  std::vector<TouchEvent> got;
  BoxPtr map = newBox(0, 0, kScreenWidth, kScreenHeight);
  map->setTouchHandler([&got](const TouchEvent& e) {
    got.push_back(e);
    return true;
  });
  // The map was made after the label and covers the whole screen, so it is moved behind to leave
  // the label in front. The label doesn't handle touches, so the map still receives them.
  toBack(*map);
  app.drag("Sol", {50, 20}, 2);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_FLOAT_EQ(got.front().pos.x, centre.x);
  EXPECT_FLOAT_EQ(got.back().pos.x, centre.x + 50);
  EXPECT_FLOAT_EQ(got.back().pos.y, centre.y + 20);

  got.clear();
  setMultitouch(true);
  // The two distances are between the fingers, so each starts 50 units from the centre and ends
  // 150 from it. Events alternate left and right, which makes the last one the right finger's end.
  app.pinch("Sol", 100, 300, 2);
  ASSERT_EQ(got.size(), 8u) << "two fingers: began, two moves and ended each";
  EXPECT_FLOAT_EQ(got[0].pos.x, centre.x - 50);
  EXPECT_FLOAT_EQ(got[1].pos.x, centre.x + 50);
  EXPECT_NE(got[0].id, got[1].id);
  EXPECT_FLOAT_EQ(got[7].pos.x, centre.x + 150);
  EXPECT_FLOAT_EQ(got[7].pos.y, centre.y);
  EXPECT_NONFATAL_FAILURE(app.pinch("Vega", 100, 300), "shown texts: \"Sol\"");
}

TEST_F(TouchTest, TextsClippedAwayOrOffScreenAreNotShown) {
  GroupPtr list = newGroup();
  // The clip ends at y 100, so the text at 300 is cut away. The third text has no clip but starts
  // at x 1400, past the right edge of the screen.
  list->setClip({0, 0, 300, 100});
  TextPtr inView = newText("Sol", {}, 10, 10, list.get());
  TextPtr clipped = newText("Vega", {}, 10, 300, list.get());
  TextPtr offScreen = newText("Rigel", {}, 1400, 10);
  EXPECT_TRUE(app.showsText("Sol"));
  EXPECT_FALSE(app.showsText("Vega"));
  EXPECT_FALSE(app.showsText("Rigel"));
  EXPECT_NE(app.findTextContaining("ol"), nullptr);
}

}  // namespace
}  // namespace quorvane::platform
