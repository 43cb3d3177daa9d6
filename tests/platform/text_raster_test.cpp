// Texts the game cannot draw sensibly, as a damaged save can hold them: they are rasterised once
// and kept as they came out, and a runaway length is cut with an "ERROR: " line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/display_internal.h"
#include "platform/sdl_backend.h"
#include "platform/timer.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

class TextRasterTest : public ::testing::Test {
 protected:
  // The raster the renderer would draw for the text now; asking twice must give the same one
  // unless the text changed.
  const backend::TextRaster* drawnRaster(const Text& text) { return &textRasterForDrawing(text, appPixelsPerUnit()); }

  quorvane::testing::TestApp app;
};

// A label whose size changes every frame (the galaxy map's names during a pinch) is drawn from
// the raster it had while the new size is near; once the size stays, it gets its own raster.
TEST_F(TextRasterTest, ALabelChangingSizeIsDrawnFromItsLastRasterUntilItsSizeStays) {
  GroupPtr map = newGroup();
  TextPtr label = newText("Sol", {.font = "Tektrron", .size = 40}, 100, 100, map.get());
  appRenderFrame();
  const int atRest = label->drawnFontPixels();
  ASSERT_EQ(atRest, 40);

  map->setScale(0.9f);
  appRenderFrame();
  EXPECT_EQ(label->drawnFontPixels(), atRest) << "a near size is drawn from the last raster, scaled";
  EXPECT_GE(clockNextTimerIn(), 0) << "and the next frame is asked for";
  for (std::uint64_t frame = 1; frame < backend::kStandInRestFrames; ++frame) appRenderFrame();
  EXPECT_EQ(label->drawnFontPixels(), atRest) << "a size that has stayed a few frames still stands in";
  appRenderFrame();
  EXPECT_EQ(label->drawnFontPixels(), 36) << "the size stayed: its own raster";

  map->setScale(0.5f);
  appRenderFrame();
  EXPECT_EQ(label->drawnFontPixels(), 20) << "a size far from the last is rasterised at once";
  map->setScale(0.9f);
  appRenderFrame();
  EXPECT_EQ(label->drawnFontPixels(), 36) << "a size rasterised before is drawn from the cache";
}

// A slow pinch: sizes come rounded to whole pixels, so each stays for two frames before the next.
// None of them is rasterised while the pinch goes on; the size it ends at is, once it stays.
TEST_F(TextRasterTest, ASlowPinchKeepingEachSizeForTwoFramesIsDrawnFromTheLastRaster) {
  GroupPtr map = newGroup();
  TextPtr label = newText("Sol", {.font = "Tektrron", .size = 40}, 100, 100, map.get());
  const auto draw = [](std::uint64_t frames) {
    for (std::uint64_t frame = 0; frame < frames; ++frame) appRenderFrame();
  };
  draw(1);
  for (const float scale : {0.95f, 0.925f, 0.9f, 0.875f, 0.85f}) {
    SCOPED_TRACE(scale);
    map->setScale(scale);
    draw(2);
    EXPECT_EQ(label->drawnFontPixels(), 40) << "drawn from the raster it had";
  }
  draw(backend::kStandInRestFrames);
  EXPECT_EQ(label->drawnFontPixels(), 34) << "at rest, its own raster";
}

// Fifty labels scaled at once are rasterised a few a frame, the others standing in meanwhile.
TEST_F(TextRasterTest, ManyLabelsChangingSizeAtOnceAreRasterisedAFewAFrame) {
  GroupPtr map = newGroup();
  std::vector<TextPtr> labels;
  for (int i = 0; i < 50; ++i)
    labels.push_back(newText("System " + std::to_string(i), {.size = 40}, 10, 10.f * i, map.get()));
  appRenderFrame();
  map->setScale(0.5f);
  const auto atNewSize = [&] {
    return std::count_if(labels.begin(), labels.end(), [](const TextPtr& l) { return l->drawnFontPixels() == 20; });
  };
  std::vector<long> counts;
  for (int frame = 0; frame < 8; ++frame) {
    appRenderFrame();
    counts.push_back(atNewSize());
  }
  EXPECT_GT(counts.front(), 0);
  EXPECT_LE(counts.front(), 10) << "only a few new rasters in the first frame";
  EXPECT_EQ(counts.back(), 50) << "every label at its own size a few frames later";
}

TEST_F(TextRasterTest, TextsThatRenderToNothingOrFailAreRasterisedOnce) {
  ASSERT_NE(backend::renderer(), nullptr) << "the headless toolkit draws with a renderer";
  struct Case {
    const char* name;
    std::string text;
    float wrapWidth;
  };
  const std::vector<Case> cases = {
      {"only line breaks", std::string(2000, '\n'), 0},
      {"only line breaks, wrapped", std::string(2000, '\n'), 768},
      {"one line wider than any texture", std::string(4000, 'W'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextStyle style;
    style.wrapWidth = c.wrapWidth;
    TextPtr text = newText(c.text, style, 10, 10, &stage());
    app.frames(2);
    const backend::TextRaster* first = drawnRaster(*text);
    app.frames(3);
    EXPECT_EQ(drawnRaster(*text), first) << "rasterised again on a later frame";
    EXPECT_TRUE(first->rendered);
    remove(text);
  }
}

TEST_F(TextRasterTest, ARunawayTextIsCutBeforeItIsWrapped) {
  TextStyle style;
  style.wrapWidth = 768;
  std::string sentence = "Spice flows from Rakis. ";
  std::string longText;
  while (longText.size() < 100000) longText += sentence;
  longText += "\xC3\xA9";  // a two-byte character, so the cut can land inside one

  ConsoleCapture console;
  TextPtr text = newText(longText, style, 10, 10, &stage());
  app.frames(2);
  const backend::TextRaster* raster = drawnRaster(*text);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0].rfind("ERROR: Text too long to rasterise (", 0), 0u) << console.lines()[0];
  EXPECT_GT(raster->height, 0) << "the cut text is still laid out";
  app.frames(2);
  EXPECT_EQ(drawnRaster(*text), raster);
  EXPECT_EQ(console.lines().size(), 1u) << "said once, not every frame";
  remove(text);

  std::string shortText(4000, 'a');  // under the cap: drawn whole, nothing said
  TextPtr other = newText(shortText, style, 10, 10, &stage());
  app.frames(1);
  drawnRaster(*other);
  EXPECT_EQ(console.lines().size(), 1u);
  remove(other);
}

// A long game shows tens of thousands of different texts, a wrapped paragraph's texture a
// megabyte or more: the texts no longer shown must not pile up, whatever their number.
TEST_F(TextRasterTest, TextsNoLongerShownAreFreedWithinTheCacheBudget) {
  TextStyle style;
  style.size = 40;
  style.wrapWidth = 1000;
  std::string paragraph;
  while (paragraph.size() < 600) paragraph += "Spice flows from Rakis to every market of the galaxy. ";
  std::size_t largest = 0, oneText = 0;
  for (int i = 0; i < 300; ++i) {
    TextPtr text = newText(std::to_string(i) + " " + paragraph, style, 10, 10, &stage());
    app.frames(1);
    const backend::TextRaster* raster = drawnRaster(*text);
    oneText =
        std::max(oneText, 4u * static_cast<std::size_t>(raster->width) * static_cast<std::size_t>(raster->height));
    largest = std::max(largest, backend::textCacheBytes());
    remove(text);
  }
  EXPECT_GT(oneText * 300, 4 * backend::kTextCacheBytes) << "the texts together are far over the budget";
  EXPECT_LE(largest, backend::kTextCacheBytes + 2 * oneText + (2u << 20));
}

}  // namespace
}  // namespace quorvane::platform
