/*
 * Checks the start of a game: the choice of a system's background, the loading picture, and the
 * work that runs behind it. loadingScreen shows the picture and puts the work off by 100
 * milliseconds; the work then fills the picture cache, starts the music and brings up the first
 * scene. It waits longer, with a progress bar, while deferred assets are still arriving or while
 * pictures are read at a paced rate. The tests move the app's clock by milliseconds or by frames
 * and look at the stage after each step. The picture cache is a global that outlives a game, so
 * some checks allow for one that is already there.
 */
#include "flow/loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/dialog.h"
#include "flow/eventmanager.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/deferred_assets.h"
#include "platform/display.h"
#include "platform/image_preload.h"
#include "tests/support/game_fixture.h"

namespace quorvane {
namespace {

struct ColorCase {
  const char* name;
  std::string color;
  std::string background;
};

class ColorBackgroundTest : public ::testing::TestWithParam<ColorCase> {};

// The colour must match exactly, case included: "blue" has its own picture, but "Blue" falls back
// to background_planet1.jpg, as do the empty string and colours without a picture of their own.
TEST_P(ColorBackgroundTest, SystemColourPicksTheBackground) {
  EXPECT_EQ(backgroundForColor(GetParam().color), GetParam().background);
}

INSTANTIATE_TEST_SUITE_P(Rule, ColorBackgroundTest,
                         ::testing::Values(ColorCase{"Red", "red", "background_planet_red.jpg"},
                                           ColorCase{"Blue", "blue", "background_planet_blue.jpg"},
                                           ColorCase{"Brown", "brown", "background_planet_yellow.jpg"},
                                           ColorCase{"Green", "green", "background_planet1.jpg"},
                                           ColorCase{"Purple", "purple", "background_planet1.jpg"},
                                           ColorCase{"NoColour", "", "background_planet1.jpg"},
                                           ColorCase{"CapitalisedBlue", "Blue", "background_planet1.jpg"}),
                         [](const auto& info) { return std::string(info.param.name); });

class LoadingTest : public testing::GameFixture {};

TEST_F(LoadingTest, EveryCatalogueSystemGetsTheBackgroundOfItsColour) {
  EXPECT_EQ(systemBackground("Sol"), "background_planet_blue.jpg");
  for (const auto& [name, system] : systemList) EXPECT_EQ(systemBackground(name), backgroundForColor(system.color));
  // Capturing starts after the catalogue loop, so the single line counted below comes from the
  // unknown name. That name still gets the default background, and the message quotes it in
  // brackets.
  platform::ConsoleCapture console;
  EXPECT_EQ(systemBackground("Nowhere"), "background_planet1.jpg");
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("(Nowhere)"), std::string::npos);
}

TEST_F(LoadingTest, LoadingPictureIsShownInFrontAndTheWorkWaits100Milliseconds) {
  // Something must already be on the stage for the next check to mean anything: the loading
  // picture has to end up last in the child list, in front of this box.
  auto front = platform::newBox(0, 0, 100, 100);
  loadingScreen();
  const auto* picture = app.findImage("loadingscreen.jpg");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(platform::stage().children().back().get(), picture);
  EXPECT_FLOAT_EQ(picture->screenBounds().x, 0);
  EXPECT_FLOAT_EQ(picture->screenBounds().y, 0);

  // Stops one millisecond short of the delay. The picture is still up and no scene is queued; the
  // single millisecond after that runs the work.
  app.advance(99);
  EXPECT_TRUE(app.showsImage("loadingscreen.jpg"));
  EXPECT_TRUE(eventQueue.empty());
  // Not loaded yet: the pictures are on the stage only once the work has run (an earlier game in
  // the same program leaves the handle set, off the stage).
  EXPECT_FALSE(cachedImages && cachedImages->onStage());

  app.advance(1);
  EXPECT_FALSE(app.showsImage("loadingscreen.jpg"));
  EXPECT_TRUE(app.showsImage("background_planet_blue.jpg"));
  EXPECT_EQ(platform::musicFile(), "music_AutoPilot.ogg");
  platform::remove(front);
}

// The bar's boxes: the track and its fill, on the loading picture's lower edge.
std::vector<platform::Box*> loadingBarBoxes() {
  std::vector<platform::Box*> bar;
  // A box counts as part of the bar if its top is at y = 680 or lower on the screen. Callers take
  // the first as the track and the second as the fill, so the order in which the boxes are found
  // matters.
  for (platform::Box* box : testing::objectsIn<platform::Box>()) {
    if (box->screenBounds().y >= 680) bar.push_back(box);
  }
  return bar;
}

TEST_F(LoadingTest, AssetsStillDownloadingAreWaitedForWithABarThenTheGameBegins) {
  // Must come before the work's 100 milliseconds are over, or the work would find nothing to wait
  // for and begin the game.
  platform::expectDeferredAssets();
  loadingScreen();
  app.advance(100);
  EXPECT_TRUE(app.showsImage("loadingscreen.jpg"));
  EXPECT_TRUE(eventQueue.empty());
  EXPECT_EQ(platform::musicFile(), "");
  ASSERT_EQ(loadingBarBoxes().size(), 2u);
  EXPECT_FLOAT_EQ(loadingBarBoxes()[1]->size().x, 0);

  // The noted progress reaches the bar on the next frame, so one frame is run before the fill is
  // measured.
  platform::noteDeferredAssetsProgress(0.5);
  app.frames(1);
  EXPECT_FLOAT_EQ(loadingBarBoxes()[1]->size().x, loadingBarBoxes()[0]->size().x / 2) << "half the track";
  app.advance(5000);
  EXPECT_TRUE(app.showsImage("loadingscreen.jpg")) << "it waits as long as the download takes";

  platform::noteDeferredAssetsArrived();
  // No time has to pass after the arrival: an advance of zero is enough to run the waiting work
  // and take the bar away.
  app.advance(0);
  EXPECT_FALSE(app.showsImage("loadingscreen.jpg"));
  EXPECT_TRUE(loadingBarBoxes().empty());
  EXPECT_TRUE(app.showsImage("background_planet_blue.jpg"));
  EXPECT_TRUE(cachedImages && cachedImages->onStage());
  EXPECT_EQ(platform::musicFile(), "music_AutoPilot.ogg");
}

TEST_F(LoadingTest, AssetsAlreadyThereShowNoBar) {
  loadingScreen();
  app.advance(99);
  EXPECT_TRUE(loadingBarBoxes().empty());
  app.advance(1);
  EXPECT_TRUE(loadingBarBoxes().empty());
  EXPECT_TRUE(app.showsImage("background_planet_blue.jpg"));
}

// The browser's pacing (platform/image_preload.h): the loading picture stays, with the bar
// growing, while the pictures are read one a frame; the game begins with every one of them read.
TEST_F(LoadingTest, PacedPicturesKeepTheLoadingPictureAndItsBarUntilEveryOneIsRead) {
  platform::setImagePreloadPaced(true);
  loadingScreen();
  // Uses up the delay but for its last millisecond, so the frames counted below are, nearly all of
  // them, the frames that read pictures.
  app.advance(99);
  std::vector<float> fills;
  int frames = 0;
  // The limit of 40 ends the loop even if the loading picture never goes away. The check after the
  // loop then fails, and the test does not hang.
  for (; frames < 40 && app.showsImage("loadingscreen.jpg"); ++frames) {
    app.frames(1);
    // The bar is not there on each of these frames, so the fill is read only when both boxes
    // exist.
    if (loadingBarBoxes().size() == 2) fills.push_back(loadingBarBoxes()[1]->size().x);
  }
  EXPECT_FALSE(app.showsImage("loadingscreen.jpg"));
  // With 32 pictures at one a frame, at least 32 frames are needed. The upper bound leaves two
  // more for the start and the end of the work.
  EXPECT_GE(frames, 32) << "one picture a frame";
  EXPECT_LE(frames, 34);
  ASSERT_GE(fills.size(), 30u);
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_LT(fills.front(), fills.back());
  // The track is 400 wide, so 31 of 32 pictures fill 387.5. The frame that reads the last picture
  // also removes the bar, so a full bar is never measured.
  EXPECT_FLOAT_EQ(fills.back(), 400.0f * 31 / 32) << "the last frame with the bar: all but the last picture";
  EXPECT_TRUE(loadingBarBoxes().empty());
  EXPECT_TRUE(app.showsImage("background_planet_blue.jpg"));
  EXPECT_EQ(platform::musicFile(), "music_AutoPilot.ogg");
  ASSERT_TRUE(cachedImages && cachedImages->onStage());
  ASSERT_EQ(cachedImages->frameCount(), 32);
  for (int frame = 1; frame <= 32; ++frame) {
    cachedImages->setFrame(frame);
    // A width above zero shows that this picture has been read and its size is known.
    EXPECT_GT(platform::imageFileSize(cachedImages->fileName()).x, 0) << cachedImages->fileName();
  }
}

// With both waits in one start, the bar is shared out: the download fills the first 360 of 400 and
// the pictures fill the rest. Half the download therefore gives 180, and not the 200 it gives when
// pacing is off.
TEST_F(LoadingTest, PacedAfterADownloadTheBarGoesOnFromTheDownloadsShare) {
  platform::setImagePreloadPaced(true);
  platform::expectDeferredAssets();
  loadingScreen();
  app.advance(100);
  platform::noteDeferredAssetsProgress(0.5);
  app.frames(1);
  ASSERT_EQ(loadingBarBoxes().size(), 2u);
  EXPECT_FLOAT_EQ(loadingBarBoxes()[1]->size().x, 400 * 0.9f * 0.5f) << "the download fills nine tenths";
  platform::noteDeferredAssetsArrived();
  app.advance(0);
  EXPECT_TRUE(app.showsImage("loadingscreen.jpg")) << "the pictures are still to read";
  // Sixteen frames read about half of the 32 pictures, so the fill must lie strictly between 360
  // and 400. The 20 frames that follow are more than the remaining pictures need.
  app.frames(16);
  ASSERT_EQ(loadingBarBoxes().size(), 2u);
  const float fill = loadingBarBoxes()[1]->size().x;
  EXPECT_GT(fill, 400 * 0.9f);
  EXPECT_LT(fill, 400.0f);
  app.frames(20);
  EXPECT_FALSE(app.showsImage("loadingscreen.jpg"));
  EXPECT_TRUE(loadingBarBoxes().empty());
  EXPECT_TRUE(app.showsImage("background_planet_blue.jpg"));
}

TEST_F(LoadingTest, CachedImagesHoldTheThirtyTwoPicturesInOrderHidden) {
  // The order is part of the check, because a picture in the cache is chosen by its frame number.
  // A picture added to the cache or moved within it needs the same change here.
  const std::vector<std::string> expected = {"background_prototype_space.jpg",
                                             "background_planet1.jpg",
                                             "ship_placeholder.png",
                                             "ship_pirate1_shieldfull.png",
                                             "ship_pirate1_shieldmedium.png",
                                             "ship_pirate1_shieldlow.png",
                                             "ship_pirate1_shieldnone.png",
                                             "ship_police1_shieldfull.png",
                                             "ship_police1_shieldmedium.png",
                                             "ship_police1_shieldlow.png",
                                             "ship_police1_shieldnone.png",
                                             "ship_trader1_shieldfull.png",
                                             "ship_trader1_shieldmedium.png",
                                             "ship_trader1_shieldlow.png",
                                             "ship_trader1_shieldnone.png",
                                             "popup_button_close.png",
                                             "popup_info.png",
                                             "popup_combat.png",
                                             "ui_combat.png",
                                             "ui_combat_button.png",
                                             "ui_combat_button_pressed.png",
                                             "ui_dialog.png",
                                             "ui_system_main_text_boxes.png",
                                             "ui_system_main_systemname.png",
                                             "ui_system_main_button.png",
                                             "ui_system_main_button_pressed.png",
                                             "ui_buysell.png",
                                             "ui_upgrades.png",
                                             "ui_ship_management.png",
                                             "testNPC.png",
                                             "location_prototype.png",
                                             "location_prototype_selected.png"};
  loadingScreen();
  app.advance(100);
  ASSERT_TRUE(cachedImages);
  EXPECT_FALSE(cachedImages->visible());
  EXPECT_TRUE(cachedImages->onStage());
  ASSERT_EQ(cachedImages->frameCount(), 32);
  std::vector<std::string> frames;
  // Frame numbers start at 1, so the loop runs from 1 to 32 and not from 0.
  for (int frame = 1; frame <= 32; ++frame) {
    cachedImages->setFrame(frame);
    frames.push_back(cachedImages->fileName());
  }
  EXPECT_EQ(frames, expected);

  // The cache outlives the game: it is never removed, and a later game finds it in place.
  const platform::Image* first = cachedImages.get();
  // Ends the first game's scenes, so the second loading starts with an empty queue. The cache is
  // left alone on purpose, and the same pointer afterwards shows that it was reused and not built
  // again.
  resetDialog();
  eventQueue.clear();
  loadingScreen();
  app.advance(100);
  EXPECT_EQ(cachedImages.get(), first);
  EXPECT_TRUE(cachedImages->onStage());
}

}  // namespace
}  // namespace quorvane
