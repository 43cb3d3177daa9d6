// The toolkit's popup piece on its own: the backdrop takes every touch whatever the popup shows,
// buttons play their cue before their action, and removing the popup removes all of it, the
// keypad of a field being edited inside it included.
#include "platform/popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/display.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// A full-screen box is put on the stage before any popup, so it lies beneath whatever a test opens
// and counts what gets through.
class PopupPieceTest : public ::testing::Test {
 protected:
  PopupPieceTest() {
    below = newBox(0, 0, kScreenWidth, kScreenHeight);
    below->setTouchHandler([this](const TouchEvent& event) {
      // Only the start of a touch is counted, so a tap, which also sends an end, adds one.
      if (event.phase == TouchPhase::Began) ++touchesBelow;
      return true;
    });
    below->setWheelHandler([this](float) {
      ++wheelsBelow;
      return true;
    });
  }

  TestApp app;
  BoxPtr below;          // the screen under the popup
  int touchesBelow = 0;  // touches that began below
  int wheelsBelow = 0;
};

TEST_F(PopupPieceTest, ThePopupWithoutAnyPictureStillTakesEveryTouchAndWheel) {
  PopupPtr popup = newPopup({});
  for (Vec2 p : {Vec2{1, 1}, Vec2{640, 362}, Vec2{1279, 724}, Vec2{0, 724}}) {
    app.tapAt(p);
    // Each drag ends at half the coordinates it began at, {640, 362} to {320, 181} for example, so
    // moves and releases away from the starting point are covered too.
    app.dragAt(p, {p.x / 2, p.y / 2});
    app.wheelAt(p, 3);
  }
  EXPECT_EQ(touchesBelow, 0);
  EXPECT_EQ(wheelsBelow, 0);
  remove(popup);
  // The same tap now reaches the box, which shows that the zeros above came from the popup and not
  // from taps that hit nothing.
  app.tapAt({640, 362});
  EXPECT_EQ(touchesBelow, 1);
}

TEST_F(PopupPieceTest, TheBackdropObserverSeesTheTouchesItTakes) {
  std::vector<TouchPhase> seen;
  PopupPtr popup = newPopup({.onBackdropTouch = [&](const TouchEvent& event) { seen.push_back(event.phase); }});
  app.tapAt({300, 300});
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
  EXPECT_EQ(touchesBelow, 0);
}

TEST_F(PopupPieceTest, AButtonPlaysItsCueThenActsAndMayRemoveThePopup) {
  std::vector<std::string> calls;
  // Declared before the button because the action captures it by reference; it is still null there
  // and is assigned before the tap.
  PopupPtr popup;
  PopupButton close{.label = "okay",
                    .cue = [&] { calls.push_back("cue"); },
                    .action =
                        [&] {
                          calls.push_back("action");
                          // The popup is removed from inside its own button's action, so the
                          // toolkit must cope with the pressed object going away during the call.
                          // remove() also leaves this pointer null, which is checked below.
                          remove(popup);
                        }};
  close.look.x = 640;
  close.look.y = 400;
  popup = newPopup({.title = {.text = "Notice", .topLeft = {100, 50}}, .buttons = {close}});
  ASSERT_NE(popup->button(0), nullptr);
  EXPECT_EQ(popup->button(1), nullptr);
  app.tap("okay");
  EXPECT_EQ(calls, (std::vector<std::string>{"cue", "action"}));
  EXPECT_EQ(popup, nullptr);
  EXPECT_EQ(stage().children().size(), 1u) << "only the screen below is left";
  EXPECT_EQ(touchesBelow, 0);
}

TEST_F(PopupPieceTest, TheTextScrollsInsideItsAreaWrappedToItsWidth) {
  std::string longText;
  // Thirty copies of 27 characters make 810, far more than an area 500 wide and 200 high shows at
  // once, so there must be something to scroll.
  for (int i = 0; i < 30; ++i) longText += "A line of text that wraps. ";
  PopupPtr popup = newPopup({.text = {.text = longText, .area = {100, 120, 500, 200}}});
  ASSERT_NE(popup->textArea(), nullptr);
  EXPECT_EQ(popup->textArea()->viewSize().x, 500);
  EXPECT_GT(popup->textArea()->maxScrollY(), 0);
  EXPECT_EQ(newPopup({})->textArea(), nullptr) << "no area without a height";
}

TEST_F(PopupPieceTest, RemovingThePopupTakesTheKeypadOfAFieldInsideIt) {
  PopupPtr popup = newPopup({});
  // The popup is the field's parent, so removing the popup takes the field with it. The test's own
  // pointer still lets it question the field afterwards.
  NumericFieldPtr field = newNumericField({.x = 540, .y = 300}, popup.get());
  field->beginEditing();
  ASSERT_TRUE(field->keypadShown());
  remove(popup);
  EXPECT_FALSE(field->keypadShown());
  EXPECT_FALSE(field->editing());
  EXPECT_EQ(stage().children().size(), 1u) << "only the screen below is left";
}

}  // namespace
}  // namespace quorvane::platform
