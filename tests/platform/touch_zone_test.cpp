// Touch zones: small controls answer touches near what they draw, at least 48 points square at
// the window's scale, without taking a touch from a control drawn there, from a popup's backdrop
// or from a clipping list, and without changing anything drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/popup.h"
#include "platform/touch.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// ----- the zone's size at a scale

struct ZoneSizeCase {
  const char* name;
  Rect drawn;
  float pointsPerUnit;
  Rect zone;
};

class TouchZoneSizeTest : public ::testing::TestWithParam<ZoneSizeCase> {};

TEST_P(TouchZoneSizeTest, TheDrawnRectangleGrowsEvenlyToAtLeast48PointsSquare) {
  const ZoneSizeCase& c = GetParam();
  const Rect zone = touchZone(c.drawn, c.pointsPerUnit);
  EXPECT_NEAR(zone.x, c.zone.x, 0.01);
  EXPECT_NEAR(zone.y, c.zone.y, 0.01);
  EXPECT_NEAR(zone.w, c.zone.w, 0.01);
  EXPECT_NEAR(zone.h, c.zone.h, 0.01);
}

// At a full-size desktop window (one point a unit) the game's controls are 56 units and more:
// only the slider's 44-unit track gains, 2 units on each side.
INSTANTIATE_TEST_SUITE_P(
    Scales, TouchZoneSizeTest,
    ::testing::Values(
        ZoneSizeCase{"DesktopCloseCross", {1124, 44, 72, 72}, 1, {1124, 44, 72, 72}},
        ZoneSizeCase{"DesktopRowButton", {100, 10, 150, 56}, 1, {100, 10, 150, 56}},
        ZoneSizeCase{"DesktopSlider", {56, 188, 548, 44}, 1, {56, 186, 548, 48}},
        ZoneSizeCase{"SidewaysPhoneCloseCross", {1124, 44, 72, 72}, 0.538f, {1115.39f, 35.39f, 89.22f, 89.22f}},
        ZoneSizeCase{"SidewaysPhoneRowButtonGrowsOnlyInHeight", {100, 10, 150, 56}, 0.538f, {100, -6.61f, 150, 89.22f}},
        ZoneSizeCase{"UprightPhoneRowButton", {100, 10, 150, 56}, 0.305f, {96.31f, -40.69f, 157.38f, 157.38f}},
        ZoneSizeCase{"AlreadyLargeEnough", {0, 0, 400, 300}, 0.305f, {0, 0, 400, 300}}),
    [](const ::testing::TestParamInfo<ZoneSizeCase>& info) { return std::string(info.param.name); });

struct WindowScaleCase {
  const char* name;
  int width, height;
  float pointsPerUnit;
};

class WindowScaleTest : public ::testing::TestWithParam<WindowScaleCase> {
 protected:
  TestApp app;
};

TEST_P(WindowScaleTest, TheScaleIsThePointsPerUnitOfTheLetterBox) {
  appSetWindowSize(GetParam().width, GetParam().height);
  EXPECT_NEAR(appPointsPerUnit(), GetParam().pointsPerUnit, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowScaleTest,
                         ::testing::Values(WindowScaleCase{"Desktop", 1280, 725, 1},
                                           WindowScaleCase{"PhoneSideways", 844, 390, 0.538f},
                                           WindowScaleCase{"PhoneUpright", 390, 844, 0.3047f}),
                         [](const ::testing::TestParamInfo<WindowScaleCase>& info) {
                           return std::string(info.param.name);
                         });

// ----- hit testing with zones, in a window as large as a phone held sideways (0.538 points a
// unit: a 48-point zone is 89 units across)

constexpr float kZoneUnits = 48 / 0.538f;

class TouchZoneTest : public ::testing::Test {
 protected:
  TouchZoneTest() { appSetWindowSize(844, 390); }

  // A box that takes every touch and counts the touches that begin on it.
  BoxPtr target(const std::string& who, Rect r, Group* parent = nullptr) {
    BoxPtr box = newBox(r.x, r.y, r.w, r.h, parent);
    box->setTouchHandler([this, who](const TouchEvent& e) {
      if (e.phase == TouchPhase::Began) began.push_back(who);
      return true;
    });
    return box;
  }

  TestApp app;
  std::vector<std::string> began;
};

using Who = std::vector<std::string>;

TEST_F(TouchZoneTest, ATouchJustOutsideASmallControlGoesToIt) {
  BoxPtr cross = target("cross", {600, 300, 40, 40});
  app.tapAt({645, 320});                                   // 5 units (2.7 points) to the right
  app.tapAt({620, 296});                                   // above
  app.tapAt({620, 300 + 40 + (kZoneUnits - 40) / 2 - 1});  // at the zone's lower edge
  app.tapAt({620, 300 + 40 + (kZoneUnits - 40) / 2 + 1});  // beyond it
  EXPECT_EQ(began, (Who{"cross", "cross", "cross"}));
}

TEST_F(TouchZoneTest, OfTwoNeighboursTheNearerTakesTheTouchBetweenThem) {
  BoxPtr left = target("left", {400, 300, 40, 40});
  BoxPtr right = target("right", {460, 300, 40, 40});  // a 20-unit gap: both zones cover it
  app.tapAt({445, 320});
  app.tapAt({455, 320});
  app.tapAt({450, 300});  // as far from both: the front-most, drawn last
  EXPECT_EQ(began, (Who{"left", "right", "right"}));
}

TEST_F(TouchZoneTest, ATouchOnAControlsOwnDrawnAreaStaysWithItWhenANeighboursZoneReachesOverIt) {
  BoxPtr row = target("row", {100, 300, 800, 30});
  BoxPtr button = target("button", {700, 302, 80, 26});  // drawn on the row, in front of it
  BoxPtr tiny = target("tiny", {500, 340, 10, 10});      // its zone reaches up onto the row
  app.tapAt({697, 315});                                 // on the row, just beside the button, within its zone
  app.tapAt({505, 328});                                 // on the row, just above the tiny one
  app.tapAt({505, 338});                                 // off the row: the zone
  EXPECT_EQ(began, (Who{"row", "row", "tiny"}));
}

TEST_F(TouchZoneTest, APopupsBackdropTakesEveryTouchOutsideItsControlsZones) {
  BoxPtr below = target("below", {100, 100, 40, 40});
  PopupPtr popup = newPopup({});
  BoxPtr close = target("close", {1200, 40, 40, 40}, popup.get());
  app.tapAt({145, 120});  // within the zone of the control under the popup
  app.tapAt({1195, 60});  // within the zone of the popup's own control
  app.tapAt({1245, 60});
  app.tapAt({1270, 60});  // beyond that zone, near the screen's right edge
  EXPECT_EQ(began, (Who{"close", "close"}));
}

TEST_F(TouchZoneTest, ZonesStopAtTheVirtualScreensEdgeSoNothingUnderAPopupIsReachedFromTheBars) {
  BoxPtr below = target("below", {0, 300, 20, 40});
  PopupPtr popup = newPopup({});
  app.tapAt({-5, 320});  // in the letter-box bar beside the screen, where the backdrop ends
  EXPECT_EQ(began, Who{});
  remove(popup);
  app.tapAt({-5, 320});
  app.tapAt({5, 320});
  EXPECT_EQ(began, Who{"below"}) << "without a popup too, a zone ends at the screen's edge";
}

TEST_F(TouchZoneTest, AScrollingListsMaskClipsTheZonesOfItsRows) {
  GroupPtr list = newGroup();
  list->setPosition(100, 100);
  list->setClip({0, 0, 400, 200});
  BoxPtr shown = target("shown", {10, 150, 40, 40}, list.get());
  BoxPtr scrolledAway = target("scrolled away", {100, 205, 40, 30}, list.get());  // just below the mask
  app.tapAt({220, 295});  // inside the mask, within the zone of the hidden row
  app.tapAt({155, 285});  // inside the mask, beside the shown row
  app.tapAt({130, 303});  // below the mask, within the shown row's zone
  EXPECT_EQ(began, Who{"shown"});
}

TEST_F(TouchZoneTest, InvisibleControlsHaveNoZone) {
  BoxPtr hidden = target("hidden", {300, 300, 40, 40});
  hidden->setVisible(false);
  GroupPtr hiddenGroup = newGroup();
  BoxPtr inside = target("inside", {500, 300, 40, 40}, hiddenGroup.get());
  hiddenGroup->setVisible(false);
  app.tapAt({345, 320});
  app.tapAt({545, 320});
  EXPECT_EQ(began, Who{});
}

TEST_F(TouchZoneTest, AControlThatDeclinesTheTouchPassesItToTheSurfaceNotToAFartherZone) {
  BoxPtr surface = target("surface", {0, 0, 1280, 725});
  surface->setTouchSurface(true);
  BoxPtr declining = newBox(400, 300, 40, 40);
  declining->setTouchHandler([this](const TouchEvent&) { return began.push_back("declining"), false; });
  BoxPtr farther = target("farther", {460, 300, 40, 40});
  app.pressAt({444, 320});
  EXPECT_EQ(began, (Who{"declining", "surface"}));
}

TEST_F(TouchZoneTest, ASurfacesZonelessAndACircleReachesOnlyADiscAroundIt) {
  BoxPtr surface = target("surface", {600, 600, 20, 20});
  surface->setTouchSurface(true);
  CirclePtr marker = newCircle(300, 300, 20);
  marker->setTouchHandler([this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) began.push_back("marker");
    return true;
  });
  app.tapAt({625, 610});                       // beside the small surface
  app.tapAt({300, 300 + kZoneUnits / 2 - 1});  // below the disc, within 48 points across
  app.tapAt({300 + 34, 300 + 34});             // in the corner of a square zone, outside the disc's
  EXPECT_EQ(began, Who{"marker"});
}

TEST_F(TouchZoneTest, ThePressOnAButtonsZoneActsOnReleaseThereAndNotOnceSlidOutOfIt) {
  int released = 0;
  ButtonPtr button =
      newButton({.label = "ok", .fontSize = 20, .x = 640, .y = 360, .onRelease = [&released] { ++released; }});
  const Rect drawn = button->screenBounds();
  ASSERT_LT(drawn.h, kZoneUnits) << "a button smaller than a finger";
  const Vec2 below{640, drawn.y + drawn.h + 4};
  app.tapAt(below);
  EXPECT_EQ(released, 1);
  app.pressAt(below);
  EXPECT_TRUE(button->pressed());
  app.moveTo({640, drawn.y + drawn.h + kZoneUnits});
  EXPECT_FALSE(button->pressed()) << "slid out of its zone";
  app.releaseAt({640, drawn.y + drawn.h + kZoneUnits});
  EXPECT_EQ(released, 1);
}

TEST_F(TouchZoneTest, APressSlidOntoANeighbourWithinItsOwnZoneNoLongerCounts) {
  std::vector<std::string> acted;
  const auto key = [&acted](const char* label, float x) {
    return newButton(
        {.label = label, .fontSize = 20, .x = x, .y = 360, .onRelease = [&acted, label] { acted.push_back(label); }});
  };
  ButtonPtr one = key("1", 600);
  const Rect drawn = one->screenBounds();
  ASSERT_LT(drawn.w, kZoneUnits - 20) << "its zone reaches 10 units past a 10-unit gap";
  ButtonPtr two = key("2", 600 + drawn.w + 10);
  const Vec2 onTwo{drawn.x + drawn.w + 15, 360};
  app.pressAt({600, 360});
  app.moveTo(onTwo);
  EXPECT_FALSE(one->pressed()) << "on its neighbour now";
  app.releaseAt(onTwo);
  const Vec2 inTheGap{drawn.x + drawn.w + 3, 360};
  app.pressAt({600, 360});
  app.moveTo(inTheGap);
  EXPECT_TRUE(one->pressed()) << "still within its own zone";
  app.releaseAt(inTheGap);
  EXPECT_EQ(acted, std::vector<std::string>{"1"});
}

TEST_F(TouchZoneTest, ANumericFieldKeepsEditingThroughATouchInItsZoneButNotOneOnAControlDrawnThere) {
  std::vector<NumericFieldEvent::Phase> events;
  NumericFieldPtr field = newNumericField(
      {.x = 400, .y = 200, .width = 200, .height = 40, .onEvent = [&events](const NumericFieldEvent& e) {
         events.push_back(e.phase);
       }});
  int pressed = 0;
  ButtonPtr above =
      newButton({.label = "max", .fontSize = 16, .x = 500, .y = 190, .onRelease = [&pressed] { ++pressed; }});
  ASSERT_GT(above->screenBounds().y + above->screenBounds().h, 190) << "drawn within the field's zone";
  app.tapAt({500, 220});
  ASSERT_TRUE(field->editing());
  app.tapAt({500, 250});  // 10 units below the field, in its zone
  EXPECT_TRUE(field->editing());
  EXPECT_EQ(events, std::vector<NumericFieldEvent::Phase>{NumericFieldEvent::Phase::Began});
  app.tapAt({500, 195});  // on the button
  EXPECT_FALSE(field->editing());
  EXPECT_EQ(pressed, 1);
}

TEST_F(TouchZoneTest, TheWheelGoesOnlyToWhatIsDrawnUnderThePointer) {
  int wheeled = 0;
  BoxPtr list = newBox(300, 300, 40, 40);
  list->setWheelHandler([&wheeled](float) { return ++wheeled, true; });
  app.wheelAt({345, 320}, 1);
  app.wheelAt({320, 320}, 1);
  EXPECT_EQ(wheeled, 1);
}

}  // namespace
}  // namespace quorvane::platform
