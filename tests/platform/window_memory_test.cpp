// The window file: what is written reads back the same; anything else is refused whole.
#include "platform/window_memory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvane::platform {
namespace {

// The first placement uses a negative x, which is a legal place, and the second leaves the
// position at its defaults, so a window with a place and one without both make the trip. 320 is
// also the smallest width accepted here: the damaged texts below include 319, which is refused.
TEST(WindowFile, WhatIsWrittenReadsBackTheSame) {
  const WindowPlacement placed{.width = 1600, .height = 900, .placed = true, .x = -40, .y = 1200, .fullscreen = true};
  const WindowPlacement centred{.width = 320, .height = 320};
  for (const WindowPlacement& p : {placed, centred}) {
    EXPECT_EQ(parseWindowPlacement(windowPlacementText(p)), p) << windowPlacementText(p);
  }
}

// A window system that puts a new window's frame at the place asked for and reports where the
// window's own area is, inside the frame: a window manager's title bar and border, or nothing.
struct FakeWindowSystem {
  WindowFrame frame;
  // Only the position moves; size and flags come back as asked. With a frame of {1, 20}, a window
  // asked for at 300,120 is reported at 301,140.
  WindowPlacement open(const WindowPlacement& asked) const {
    WindowPlacement shown = asked;
    shown.x += frame.left;
    shown.y += frame.top;
    return shown;
  }
};

struct FrameCase {
  const char* name;
  WindowFrame frame;
};

class WindowPlaceOverRestarts : public ::testing::TestWithParam<FrameCase> {};

// Only the text in file passes from one start to the next, as in a real restart. placementToKeep
// has to take the frame's offset off the reported place: 301,140 must be kept as 300,120. If
// 301,140 were kept instead, each start would push the window 1 right and 20 down, 180 down by the
// tenth.
TEST_P(WindowPlaceOverRestarts, TheWindowStandsWhereItStoodAtEveryStart) {
  const FakeWindowSystem system{GetParam().frame};
  const WindowPlacement first{.width = 1280, .height = 725, .placed = true, .x = 300, .y = 120};
  const WindowPlacement shownFirst = system.open(first);
  std::string file = windowPlacementText(placementToKeep(shownFirst, system.frame));
  for (int start = 2; start <= 10; ++start) {
    const std::optional<WindowPlacement> asked = parseWindowPlacement(file);
    ASSERT_TRUE(asked) << file;
    const WindowPlacement shown = system.open(*asked);
    // Compared with the first start, not the one before, so the place is held to one fixed point.
    EXPECT_EQ(shown, shownFirst) << "start " << start << " after " << file;
    file = windowPlacementText(placementToKeep(shown, system.frame));
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, WindowPlaceOverRestarts,
                         ::testing::Values(FrameCase{"NoWindowManager", {}}, FrameCase{"TitleBarAndBorder", {1, 20}},
                                           FrameCase{"ThickFrame", {8, 31}}),
                         [](const auto& info) { return info.param.name; });

// No place was chosen here, so there is no offset to take off; subtracting 1 and 20 anyway would
// change x and y and fail the comparison.
TEST(WindowPlaceKept, ACentredWindowStaysCentred) {
  const WindowPlacement centred{.width = 1000, .height = 600};
  EXPECT_EQ(placementToKeep(centred, {1, 20}), centred);
}

struct DamagedCase {
  const char* name;
  const char* text;
};

class DamagedWindowFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedWindowFile, IsRefused) { EXPECT_EQ(parseWindowPlacement(GetParam().text), std::nullopt); }

// Each text breaks one rule. 4294968576 is 2^32 + 1280, so a reader that cut it to 32 bits would
// see a believable 1280; the range has to be checked before narrowing. A lone x is refused rather
// than paired with a default y.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedWindowFile,
    ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"NotJson", "window 1280x725"},
                      DamagedCase{"CutShort", R"({"width": 1280, "height": 72)"},
                      DamagedCase{"NotAnObject", R"([1280, 725])"},
                      DamagedCase{"NoHeight", R"({"width": 1280, "fullscreen": false})"},
                      DamagedCase{"NoFullScreenState", R"({"width": 1280, "height": 725})"},
                      DamagedCase{"SizeAsText", R"({"width": "1280", "height": 725, "fullscreen": false})"},
                      DamagedCase{"FractionalSize", R"({"width": 1280.5, "height": 725, "fullscreen": false})"},
                      DamagedCase{"TooSmall", R"({"width": 319, "height": 725, "fullscreen": false})"},
                      DamagedCase{"ZeroHeight", R"({"width": 1280, "height": 0, "fullscreen": false})"},
                      DamagedCase{"TooLarge", R"({"width": 1280, "height": 16385, "fullscreen": false})"},
                      DamagedCase{"BeyondAnInt", R"({"width": 4294968576, "height": 725, "fullscreen": false})"},
                      DamagedCase{"FullScreenAsNumber", R"({"width": 1280, "height": 725, "fullscreen": 1})"},
                      DamagedCase{"XWithoutY", R"({"width": 1280, "height": 725, "fullscreen": false, "x": 10})"},
                      DamagedCase{"FarOffScreen",
                                  R"({"width": 1280, "height": 725, "fullscreen": false, "x": 10, "y": -99999})"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::platform
