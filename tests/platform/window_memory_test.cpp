// The window file: what is written reads back the same; anything else is refused whole.
#include "platform/window_memory.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::platform {
namespace {

TEST(WindowFile, WhatIsWrittenReadsBackTheSame) {
  const WindowPlacement placed{.width = 1600, .height = 900, .placed = true, .x = -40, .y = 1200, .fullscreen = true};
  const WindowPlacement centred{.width = 320, .height = 320};
  for (const WindowPlacement& p : {placed, centred}) {
    EXPECT_EQ(parseWindowPlacement(windowPlacementText(p)), p) << windowPlacementText(p);
  }
}

struct DamagedCase {
  const char* name;
  const char* text;
};

class DamagedWindowFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedWindowFile, IsRefused) { EXPECT_EQ(parseWindowPlacement(GetParam().text), std::nullopt); }

INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedWindowFile,
    ::testing::Values(
        DamagedCase{"Empty", ""}, DamagedCase{"NotJson", "window 1280x725"},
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
        DamagedCase{"FarOffScreen", R"({"width": 1280, "height": 725, "fullscreen": false, "x": 10, "y": -99999})"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::platform
