// Sliders driven through the real toolkit: jumping to a touch, dragging, clamping and reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// Touches a slider at chosen screen points and compares its value and the values reported through
// onChange. A touch at x stands for the value (x - kLeft) / kWidth * 100, held within 0 to 100.
// The fixture collects the reports in order, so a test can tell a change made by the finger, which
// is reported, from one made by code, which is not.
constexpr float kLeft = 200, kTop = 300, kWidth = 500;
constexpr float kTrackY = kTop + 22;

class SliderTest : public ::testing::Test {
 protected:
  // The value is passed on as given, even outside 0 to 100, so that the slider's own clamping can
  // be tested.
  SliderPtr makeSlider(int value) {
    SliderOptions options;
    options.x = kLeft;
    options.y = kTop;
    options.width = kWidth;
    options.value = value;
    options.onChange = [this](int v) { changes.push_back(v); };
    return newSlider(options);
  }
  TestApp app;
  std::vector<int> changes;
};

struct JumpCase {
  float x;
  int value;
};

class SliderJump : public SliderTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(SliderJump, TouchingTheTrackJumpsThere) {
  // Starts at 30, a value none of the cases lands on, so each touch is a real change and gives
  // exactly one report.
  SliderPtr slider = makeSlider(30);
  app.tapAt({GetParam().x, kTrackY});
  EXPECT_EQ(slider->value(), GetParam().value);
  EXPECT_EQ(changes, std::vector<int>{GetParam().value});
}

// The two points 15 units beyond the ends still count as touches and give 0 and 100. For 0.731 the
// touch is 365.5 units along, 73.1 percent, which becomes 73. The names use x cut to a whole
// number, as in At565Gives73, and must stay distinct.
INSTANTIATE_TEST_SUITE_P(Points, SliderJump,
                         ::testing::Values(JumpCase{kLeft, 0}, JumpCase{kLeft - 15, 0},
                                           JumpCase{kLeft + kWidth / 2, 50}, JumpCase{kLeft + 0.731f * kWidth, 73},
                                           JumpCase{kLeft + kWidth, 100}, JumpCase{kLeft + kWidth + 15, 100}),
                         [](const auto& info) {
                           return "At" + std::to_string(static_cast<int>(info.param.x)) + "Gives" +
                                  std::to_string(info.param.value);
                         });

TEST_F(SliderTest, DragFollowsTheFingerAndClamps) {
  SliderPtr slider = makeSlider(0);
  app.pressAt({kLeft, kTrackY});
  EXPECT_TRUE(changes.empty()) << "touching the value it has changes nothing";
  // 100 of 500 units is 20.
  app.moveTo({kLeft + 100, kTrackY});
  EXPECT_EQ(slider->value(), 20);
  app.moveTo({kLeft + 100, kTrackY + 200});  // off the track vertically still drags
  app.moveTo({kLeft + 300, kTrackY + 200});
  EXPECT_EQ(slider->value(), 60);
  app.moveTo({kLeft + 900, kTrackY});
  EXPECT_EQ(slider->value(), 100);
  // Already at 100, so moving further right adds no second report; the list below ends with a
  // single 100.
  app.moveTo({kLeft + 950, kTrackY});
  app.releaseAt({kLeft + 950, kTrackY});
  EXPECT_EQ(changes, (std::vector<int>{20, 60, 100}));
}

TEST_F(SliderTest, SetValueClampsWithoutReporting) {
  SliderPtr slider = makeSlider(150);
  EXPECT_EQ(slider->value(), 100);
  slider->setValue(-5);
  EXPECT_EQ(slider->value(), 0);
  slider->setValue(42);
  EXPECT_EQ(slider->value(), 42);
  EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, HandleAndTrackTakeTheirColours) {
  SliderOptions options;
  options.handleFill = {1, 2, 3, 255};
  options.handleStroke = {4, 5, 6, 255};
  options.trackFill = {7, 8, 9, 255};
  options.trackStroke = {10, 11, 12, 255};
  SliderPtr slider = newSlider(options);
  // Gathered over all children, because the track's fill and stroke may sit on different boxes;
  // the handle's two colours must be on the same circle.
  bool handle = false, trackFill = false, trackStroke = false;
  for (const ObjectPtr& child : slider->children()) {
    if (const auto* circle = dynamic_cast<const Circle*>(child.get())) {
      handle = handle || (circle->fill() == options.handleFill && circle->stroke() == options.handleStroke);
    }
    if (const auto* box = dynamic_cast<const Box*>(child.get())) {
      trackFill = trackFill || box->fill() == options.trackFill;
      trackStroke = trackStroke || box->stroke() == options.trackStroke;
    }
  }
  EXPECT_TRUE(handle);
  EXPECT_TRUE(trackFill);
  EXPECT_TRUE(trackStroke);
}

TEST_F(SliderTest, TouchesAwayFromTheTrackPassBy) {
  SliderPtr slider = makeSlider(10);
  app.tapAt({kLeft + 250, kTop + 120});
  app.tapAt({kLeft + 250, kTop - 30});
  EXPECT_EQ(slider->value(), 10);
}

TEST_F(SliderTest, CallbackMayRemoveTheSlider) {
  SliderPtr slider;
  SliderOptions options;
  options.x = kLeft;
  options.y = kTop;
  // Captures the handle by reference, since it is filled only after newSlider returns. Removing
  // through it also empties it, which the test checks after the press.
  options.onChange = [&](int) { remove(slider); };
  slider = newSlider(options);
  app.pressAt({kLeft + 250, kTrackY});
  EXPECT_EQ(slider, nullptr);
  // The finger is still down when the slider goes, so the rest of the touch must cope with a
  // target that no longer exists.
  app.moveTo({kLeft + 300, kTrackY});
  app.releaseAt({kLeft + 300, kTrackY});
}

}  // namespace
}  // namespace quorvane::platform
