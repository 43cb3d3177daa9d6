// The window: letter-box mapping, input conversion, sharp text at high pixel density, screenshots.
#include "platform/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/app_internal.h"
#include "platform/environment.h"
#include "platform/sdl_backend.h"
#include "platform/timer.h"
#include "platform/touch.h"
#include "tests/support/asset_directory.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

// Builds small scenes of boxes, circles, images and text, draws them headlessly and checks the
// result by decoding the PNG that a screenshot leaves in the test's data directory. Other tests
// push SDL events into the queue and look at the touches that come out, or read sizes, font pixels
// and the clock directly. The fixture owns one TestApp, and googletest makes a new fixture for
// each test, so a scene or window size set by one is not meant to reach the next. Where no window
// size is set, one unit is one pixel, so the coordinates read from a PNG are those used to place
// the nodes.
class AppTest : public ::testing::Test {
 protected:
  TestApp app;
};

// The expected scale is the smaller of width / 1280 and height / 725, and the pixels left over are
// split evenly between two opposite bars. For 1920 x 725 that is min(1.5, 1) = 1, which leaves
// 1920 - 1280 = 640 pixels, so the picture starts at x 320.
struct LetterBoxCase {
  const char* name;
  int width, height;
  float pixelsPerUnit;
  Vec2 topLeftPixel;  // where the virtual 0,0 lands
};

class LetterBoxTest : public AppTest, public ::testing::WithParamInterface<LetterBoxCase> {};

// Maps two opposite corners of the picture back to units. The top left alone would fix only the
// offset; the bottom right also fixes the scale, and that it is the same on both axes.
TEST_P(LetterBoxTest, TheVirtualScreenIsScaledUniformlyAndCentred) {
  const LetterBoxCase& c = GetParam();
  appSetWindowSize(c.width, c.height);
  ASSERT_EQ(appPixelWidth(), c.width);
  ASSERT_EQ(appPixelHeight(), c.height);
  EXPECT_FLOAT_EQ(appPixelsPerUnit(), c.pixelsPerUnit);
  const Vec2 origin = appWindowToVirtual(c.topLeftPixel.x, c.topLeftPixel.y);
  EXPECT_NEAR(origin.x, 0, 1e-3);
  EXPECT_NEAR(origin.y, 0, 1e-3);
  // The tolerance is wider than at the origin because float rounding grows with the size of the
  // coordinates.
  const Vec2 corner = appWindowToVirtual(c.topLeftPixel.x + kScreenWidth * c.pixelsPerUnit,
                                         c.topLeftPixel.y + kScreenHeight * c.pixelsPerUnit);
  EXPECT_NEAR(corner.x, kScreenWidth, 1e-2);
  EXPECT_NEAR(corner.y, kScreenHeight, 1e-2);
}

// HalfWide is the case that scales down: 1000 / 1280 = 0.78125, the picture is 725 * 0.78125 =
// 566.40625 pixels high, and half of the remaining 158.59375 is 79.296875. The names become part
// of the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Windows, LetterBoxTest,
                         ::testing::Values(LetterBoxCase{"Exact", 1280, 725, 1, {0, 0}},
                                           LetterBoxCase{"WideBarsLeftAndRight", 1920, 725, 1, {320, 0}},
                                           LetterBoxCase{"TallBarsTopAndBottom", 1280, 1000, 1, {0, 137.5f}},
                                           LetterBoxCase{"Double", 2560, 1450, 2, {0, 0}},
                                           LetterBoxCase{"HalfWide", 1000, 725, 1000.0f / 1280, {0, 79.296875f}}),
                         [](const auto& info) { return info.param.name; });

// Reads one pixel of a PNG written by appScreenshot.
SDL_Color pixelOf(const std::string& file, int x, int y) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return {1, 2, 3, 4};
  // RGBA32 means the bytes lie in the order red, green, blue, alpha on every byte order, so the
  // indexing below holds whatever format the PNG was loaded in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond its width times 4.
  const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
  // Copied out before the surface that owns the bytes is freed.
  const SDL_Color c{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(rgba);
  return c;
}

// Compares colour only, not alpha. A difference of up to 7 per channel passes, so the rounding of
// blends does not matter: half of white may come out as 127 or 128.
bool near(SDL_Color c, int r, int g, int b) {
  return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8;
}

// At this size the bars are 320 pixels wide, so the red box from x -200 to -100 would cover pixels
// 120 to 220. Pixel 200 lies in that span and turns red if the bars do not hide what is drawn
// beside the screen; pixel 960 is the middle of the white box.
TEST_F(AppTest, AScreenshotIsWrittenHeadlessWithBlackBarsBesideTheScreen) {
  appSetWindowSize(1920, 725);
  // The returned handle is dropped at once and the box is still expected in the picture: the scene
  // keeps its nodes without the caller's help.
  newBox(0, 0, kScreenWidth, kScreenHeight)->setFill(kWhite);
  newBox(-200, 0, 100, 100)->setFill({255, 0, 0, 255});  // off the virtual screen: under the bar
  const std::string file = app.dataDir() + "/shot.png";
  app.screenshot(file);
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 1920);
  EXPECT_EQ(loaded->h, 725);
  SDL_FreeSurface(loaded);
  EXPECT_TRUE(near(pixelOf(file, 200, 50), 0, 0, 0)) << "the bar must stay black";
  EXPECT_TRUE(near(pixelOf(file, 960, 300), 255, 255, 255));
}

// The white box is larger than both clips, so the edges seen in the picture come from the clips
// alone.
TEST_F(AppTest, NestedClipsIntersectAndAlphaMultipliesDownTheTree) {
  GroupPtr outer = newGroup();
  outer->setClip({100, 100, 300, 200});
  GroupPtr inner = newGroup(outer.get());
  inner->setPosition(200, 0);
  // A clip is given in its group's own coordinates. With the group at x 200, the span 0 to 400
  // becomes 200 to 600 on the screen, which is why x 150 stays black although the outer clip would
  // let it through.
  inner->setClip({0, 0, 400, 400});  // reaches beyond the outer clip on the right
  newBox(0, 0, 1280, 725, inner.get())->setFill(kWhite);
  GroupPtr faded = newGroup();
  // The box in this group is opaque white, so the grey of 128 over black can come only from the
  // alpha of its parent.
  faded->setAlpha(0.5f);
  BoxPtr half = newBox(600, 500, 100, 100, faded.get());
  half->setFill(kWhite);
  const std::string file = app.dataDir() + "/clips.png";
  app.screenshot(file);
  EXPECT_TRUE(near(pixelOf(file, 250, 150), 255, 255, 255)) << "inside both clips";
  EXPECT_TRUE(near(pixelOf(file, 150, 150), 0, 0, 0)) << "inside the outer clip, left of the inner group";
  EXPECT_TRUE(near(pixelOf(file, 450, 150), 0, 0, 0)) << "inside the inner clip, outside the outer one";
  EXPECT_TRUE(near(pixelOf(file, 250, 350), 0, 0, 0)) << "below the outer clip";
  EXPECT_TRUE(near(pixelOf(file, 650, 550), 128, 128, 128));
}

// The outline of 6 units covers distances 44 to 50 from the centre, so the probes at distance 47
// hit it. The point 340, 340 is about 56.6 from the centre: outside the circle, but inside the
// square around it.
TEST_F(AppTest, ACircleIsATranslucentDiscInsideItsOutline) {
  CirclePtr marker = newCircle(300, 300, 50);
  marker->setFill({255, 0, 0, 128});
  marker->setStroke({0, 255, 0, 255}, 6);
  const std::string file = app.dataDir() + "/circle.png";
  app.screenshot(file);
  EXPECT_TRUE(near(pixelOf(file, 300, 300), 128, 0, 0)) << "half the red over the black screen";
  EXPECT_TRUE(near(pixelOf(file, 347, 300), 0, 255, 0)) << "the outline lies inside the radius";
  EXPECT_TRUE(near(pixelOf(file, 300, 253), 0, 255, 0));
  EXPECT_TRUE(near(pixelOf(file, 356, 300), 0, 0, 0)) << "nothing outside the circle";
  EXPECT_TRUE(near(pixelOf(file, 340, 340), 0, 0, 0)) << "a disc, not its bounding square";
}

// Both circles are wider than the screen and have their centres outside it, so only a part of each
// is seen. At x 100 the big circle's edge lies at 2200 - sqrt(2000² - 540²), about y 274, which
// leaves y 260 black. The blue circle is made later and is opaque, so it covers the red where they
// overlap.
TEST_F(AppTest, ACircleFarLargerThanTheScreenIsDrawnWhereItIsVisible) {
  CirclePtr range = newCircle(640, 2200, 2000);  // its top at y 200
  range->setFill({255, 0, 0, 128});
  range->setStroke({0, 255, 0, 255}, 12);
  CirclePtr left = newCircle(-1500, 600, 1600);  // its right end at x 100
  left->setFill({0, 0, 255, 255});
  const std::string file = app.dataDir() + "/large_circles.png";
  app.screenshot(file);
  EXPECT_TRUE(near(pixelOf(file, 640, 150), 0, 0, 0)) << "above the top";
  EXPECT_TRUE(near(pixelOf(file, 640, 206), 0, 255, 0)) << "the outline along the top";
  EXPECT_TRUE(near(pixelOf(file, 640, 500), 128, 0, 0)) << "the fill inside";
  EXPECT_TRUE(near(pixelOf(file, 100, 260), 0, 0, 0)) << "the top edge curves down to the side";
  EXPECT_TRUE(near(pixelOf(file, 1260, 500), 128, 0, 0));
  EXPECT_TRUE(near(pixelOf(file, 50, 600), 0, 0, 255));
  EXPECT_TRUE(near(pixelOf(file, 150, 600), 128, 0, 0)) << "right of the left circle's end";
}

// Lets two screenshots be compared byte for byte, which is stricter than near(). A file that
// cannot be opened reads as an empty string, and two of those are equal, so callers first assert
// that each screenshot was written.
std::string screenshotBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A circle whose size changes (a pinch of the galaxy map) is drawn from a raster of a near size
// meanwhile, also while one size lasts two frames, as in a slow pinch; once its size stays, it is
// drawn exactly as a circle of that size alone. Each screenshot here is one drawn frame.
TEST_F(AppTest, ACircleThatStopsGrowingIsDrawnAsSharplyAsOneDrawnFresh) {
  CirclePtr circle = newCircle(640, 360, 300);
  circle->setFill({0, 160, 150, 90});
  circle->setStroke({149, 252, 246, 255}, 3);
  const std::string fresh = app.dataDir() + "/fresh.png";
  ASSERT_TRUE(appScreenshot(fresh));

  // Without this the raster of radius 300 made for the fresh picture could still be there, and the
  // first frame back at 300 might use it instead of a near size.
  backend::clearCaches();
  circle->setRadius(260);
  // Draws radius 260 once, so that there is a raster of a near size for the following frames to
  // borrow.
  appRenderFrame();
  circle->setRadius(280);
  const std::string moving = app.dataDir() + "/moving.png";
  ASSERT_TRUE(appScreenshot(moving));
  circle->setRadius(300);
  const std::string stopping = app.dataDir() + "/stopping.png";
  ASSERT_TRUE(appScreenshot(stopping));
  EXPECT_GE(clockNextTimerIn(), 0) << "a frame drawn with a stand-in asks for the next one";
  const std::string held = app.dataDir() + "/held.png";
  ASSERT_TRUE(appScreenshot(held));
  // The stopping and held screenshots were already two frames at radius 300, so the count starts
  // at 2.
  for (std::uint64_t frame = 2; frame < backend::kStandInRestFrames; ++frame) appRenderFrame();
  const std::string rest = app.dataDir() + "/rest.png";
  ASSERT_TRUE(appScreenshot(rest));
  // Compared with == inside EXPECT_FALSE and EXPECT_TRUE, so that a failure does not print the
  // binary contents of two PNG files.
  EXPECT_FALSE(screenshotBytes(stopping) == screenshotBytes(fresh))
      << "the first frame at the new size uses a near raster";
  EXPECT_TRUE(screenshotBytes(held) == screenshotBytes(stopping)) << "and so does the second";
  EXPECT_TRUE(screenshotBytes(rest) == screenshotBytes(fresh)) << "at rest the circle has its own raster";
  // The fill at alpha 90 over black: 160 * 90 / 255 is about 56 and 150 * 90 / 255 about 53.
  EXPECT_TRUE(near(pixelOf(moving, 640, 360), 0, 56, 53)) << "the stand-in fills the circle meanwhile";
}

// Circles of near sizes and one look shown together (dots of a legend) each have their own raster
// from the first frame: none stands in for another.
TEST_F(AppTest, CirclesOfNearSizesShownTogetherAreDrawnExactlyFromTheFirstFrame) {
  std::vector<CirclePtr> dots;
  for (int i = 0; i < 4; ++i) {
    // Radii 40, 46, 52 and 58 at centres 200 units apart: near in size, yet never overlapping.
    dots.push_back(newCircle(200 + 200 * static_cast<float>(i), 360, 40 + 6 * static_cast<float>(i)));
    dots.back()->setFill({120, 200, 255, 255});
  }
  const std::string first = app.dataDir() + "/first.png";
  ASSERT_TRUE(appScreenshot(first));
  // Long enough for any borrowed raster to be replaced by an exact one. If a dot had been drawn
  // from another's raster in the first frame, the two pictures would differ.
  for (std::uint64_t frame = 0; frame < backend::kStandInRestFrames; ++frame) appRenderFrame();
  const std::string rest = app.dataDir() + "/rest.png";
  ASSERT_TRUE(appScreenshot(rest));
  EXPECT_TRUE(screenshotBytes(first) == screenshotBytes(rest));
}

TEST_F(AppTest, AMissingImageIsDrawnAsAMagentaPlaceholder) {
  ::testing::internal::CaptureStderr();
  newImage("not_here.png", 100, 100);
  // Ends the capture before anything is drawn, so the error looked for must have been reported
  // when the image was created.
  const std::string errors = ::testing::internal::GetCapturedStderr();
  const std::string file = app.dataDir() + "/placeholder.png";
  app.screenshot(file);
  EXPECT_TRUE(near(pixelOf(file, 130, 130), 255, 0, 255));
  EXPECT_TRUE(near(pixelOf(file, 170, 130), 0, 0, 0)) << "the placeholder is 64 units wide";
  EXPECT_NE(errors.find("ERROR: "), std::string::npos);
}

// The picture is 40 by 20 units at 100, 100. At two pixels per unit it covers x 200 to 280 and y
// 200 to 240, so pixel 275, 235 is just inside its corner and 285, 235 just past its right edge.
TEST_F(AppTest, AnImageFileIsDrawnAtItsSizeInUnits) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(picture, (app.dataDir() + "/green.png").c_str()), 0);
  SDL_FreeSurface(picture);
  // Must come before newImage: it makes the data directory, where green.png was just written, the
  // place in which image names are looked up.
  testing::AssetDirectory assetDirectory(app.dataDir());
  ImagePtr image = newImage("green.png", 100, 100);
  EXPECT_FLOAT_EQ(image->size().x, 40);
  EXPECT_FLOAT_EQ(imageFileSize("green.png").y, 20);
  appSetWindowSize(2560, 1450);
  const std::string file = app.dataDir() + "/image.png";
  app.screenshot(file);
  EXPECT_TRUE(near(pixelOf(file, 2 * 100 + 75, 2 * 100 + 35), 0, 255, 0)) << "scaled with the letter-box";
  EXPECT_TRUE(near(pixelOf(file, 2 * 100 + 85, 2 * 100 + 35), 0, 0, 0));
}

// The first and last pixel columns with ink (any channel over 128) between two rows of a PNG.
std::pair<int, int> inkColumns(const std::string& file, int top, int bottom) {
  // Stays at -1, -1 when the file cannot be loaded or no pixel is bright enough, so callers check
  // the first column before they use the pair.
  std::pair<int, int> ink{-1, -1};
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return ink;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < rgba->w; ++x) {
      const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
      if (std::max({p[0], p[1], p[2]}) <= 128) continue;
      // A lower row may begin further left than the rows above it, so the minimum is kept over all
      // rows.
      if (ink.first < 0 || x < ink.first) ink.first = x;
      ink.second = std::max(ink.second, x);
    }
  }
  SDL_FreeSurface(rgba);
  return ink;
}

struct AlignCase {
  const char* name;
  TextAlign align;
  float inkCentre;  // where the line's ink is centred, in units
};

class TextAlignTest : public AppTest, public ::testing::WithParamInterface<AlignCase> {};

// A wrapping box of 600 units from x 100: its lines sit at the left edge, in the middle or at the
// right edge of the box. "Sol" is about 45 units wide at size 40.
TEST_P(TextAlignTest, LinesSitInTheirWrappingBoxAsAligned) {
  TextStyle style;
  style.size = 40;
  style.wrapWidth = 600;
  style.align = GetParam().align;
  TextPtr label = newText("Sol", style, 100, 100);
  const std::string file = app.dataDir() + "/align.png";
  app.screenshot(file);
  // The label's top is at y 100, and 50 rows are enough for one line at size 40.
  const auto [left, right] = inkColumns(file, 100, 150);
  ASSERT_GE(left, 0) << "the text was drawn";
  // Ink much wider than the word would mean that the line was stretched or spread over its box.
  EXPECT_LT(right - left, 80);
  EXPECT_NEAR((left + right) / 2.0f, GetParam().inkCentre, 8);
}

// Half of the word's width is about 22 units, so its centre is 22 in from the left edge at 100 or
// from the right edge at 700; the middle of the box is 100 + 300 = 400.
INSTANTIATE_TEST_SUITE_P(Aligns, TextAlignTest,
                         ::testing::Values(AlignCase{"Left", TextAlign::Left, 100 + 22},
                                           AlignCase{"Center", TextAlign::Center, 400},
                                           AlignCase{"Right", TextAlign::Right, 700 - 22}),
                         [](const auto& info) { return info.param.name; });

// The font pixels are the style's size times the pixels per unit times the node's scale: 30, then
// 30 * 2 = 60, then 30 * 2 * 1.5 = 90. The value tells what was last drawn, so each change needs a
// frame before it is read.
TEST_F(AppTest, TextIsRasterisedAtTheWindowsPixelDensity) {
  TextStyle style;
  style.size = 30;
  TextPtr label = newText("Market of Sol", style, 100, 100);
  appRenderFrame();
  EXPECT_EQ(label->drawnFontPixels(), 30);
  const Vec2 unitsAtOne = label->size();
  appSetWindowSize(2560, 1450);
  appRenderFrame();
  EXPECT_EQ(label->drawnFontPixels(), 60) << "twice the pixels per unit: twice the font pixels, not a scaled texture";
  // Glyph widths are rounded to the pixel grid, so text at 60 pixels is not exactly twice as wide
  // as at 30; hence the 5% margin.
  EXPECT_NEAR(label->size().x, unitsAtOne.x, 0.05f * unitsAtOne.x) << "the size in units stays put";
  label->setScale(1.5f);
  appRenderFrame();
  EXPECT_EQ(label->drawnFontPixels(), 90);
}

// The bars are 320 pixels wide, so the mouse at pixel 420 arrives at x 100. SDL gives finger
// positions as fractions of the window: 0.5 * 1920 - 320 = 640 and 0.5 * 725 = 362.5.
TEST_F(AppTest, MouseAndFingerEventsArriveAsTouchesThroughTheLetterBox) {
  appSetWindowSize(1920, 725);
  std::vector<TouchEvent> got;
  BoxPtr area = newBox(0, 0, kScreenWidth, kScreenHeight);
  area->setTouchHandler([&got](const TouchEvent& e) {
    got.push_back(e);
    return true;
  });
  // The finger goes down and up while the mouse button is still held, so two touches are active at
  // once.
  setMultitouch(true);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 420;
  down.button.y = 200;
  SDL_PushEvent(&down);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // A large id, so that passing SDL's own id through would not look like the small one expected.
  finger.tfinger.fingerId = 777;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  SDL_PushEvent(&finger);
  finger.type = SDL_FINGERUP;
  SDL_PushEvent(&finger);
  // Copied from the press, so that the release has the same button and position.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&up);
  // The events above only wait in SDL's queue; the handler is called from here.
  appProcessPendingEvents();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].id, 0) << "the mouse is touch 0";
  EXPECT_FLOAT_EQ(got[0].pos.x, 100);
  EXPECT_FLOAT_EQ(got[0].pos.y, 200);
  EXPECT_EQ(got[1].id, 1) << "fingers get small ids from 1";
  EXPECT_FLOAT_EQ(got[1].pos.x, 640);
  EXPECT_FLOAT_EQ(got[1].pos.y, 362.5f);
  EXPECT_EQ(got[2].phase, TouchPhase::Ended);
  EXPECT_EQ(got[3].id, 0);
  EXPECT_EQ(got[3].phase, TouchPhase::Ended);
}

// The comparison is exact to double precision: running the app must not move the clock at all, or
// timers in headless tests would depend on the speed of the machine.
TEST_F(AppTest, HeadlessTimeMovesOnlyThroughAdvanceClock) {
  const double before = clockMs();
  appRunFor(30);
  EXPECT_DOUBLE_EQ(clockMs(), before);
}

// The first check reads what was detected and so has to come before the override.
TEST_F(AppTest, WithoutTouchDevicesItIsADesktopUnlessATestSaysOtherwise) {
  EXPECT_TRUE(isDesktopWithoutTouch());
  setDesktopWithoutTouchForTest(false);
  EXPECT_FALSE(isDesktopWithoutTouch());
}

}  // namespace
}  // namespace quorvane::platform
