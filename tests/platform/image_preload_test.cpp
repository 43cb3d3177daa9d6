// Pictures read ahead of their screens: paced (the browser), one file a frame with the share told
// after each and the files held until the last is read; unpaced (the desktop), nothing waits.
#include "platform/image_preload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_internal.h"
#include "platform/sdl_backend.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

// Three files, so the paced test expects shares in thirds and runs exactly three frames; a change
// to this list must change both.
const std::vector<std::string> kPreloadFiles = {"background_planet1.jpg", "ui_dialog.png", "testNPC.png"};

class ImagePreloadTest : public ::testing::Test {
 protected:
  testing::TestApp app;
  std::vector<double> shares;
  int done = 0;
  std::size_t bytesAtDone = 0;
  // The callbacks only record into the fixture. The cache size is sampled inside the completion
  // callback, because a reading taken after the call returns could miss files let go in between.
  void preload() {
    preloadImages(
        kPreloadFiles, [this](double share) { shares.push_back(share); },
        [this] {
          ++done;
          bytesAtDone = backend::imageCacheBytes();
        });
  }
};

TEST_F(ImagePreloadTest, UnpacedTheWorkRunsAtOnceWithoutProgress) {
  EXPECT_FALSE(imagePreloadPaced()) << "the desktop reads its pictures as it shows them";
  preload();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(shares.empty());
}

TEST_F(ImagePreloadTest, PacedOneFileAFrameThenTheWorkWithEveryFileHeld) {
  // Pacing is set before preload() because an unpaced call would finish the work inside the call.
  setImagePreloadPaced(true);
  const std::size_t before = backend::imageCacheBytes();
  preload();
  EXPECT_EQ(done, 0) << "nothing is read before the next frame";
  std::vector<std::size_t> bytes;
  for (int frame = 0; frame < 3; ++frame) {
    app.frames(1);
    bytes.push_back(backend::imageCacheBytes());
  }
  EXPECT_EQ(shares, (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));
  EXPECT_LT(before, bytes[0]);
  // Strict growth from frame to frame shows that each frame read one more file, matching the
  // shares told.
  EXPECT_LT(bytes[0], bytes[1]) << "a second file in the second frame";
  EXPECT_LT(bytes[1], bytes[2]);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(bytesAtDone, bytes[2]) << "every file still held when the work runs";
  app.frames(5);
  EXPECT_EQ(done, 1) << "the work runs once";
  EXPECT_EQ(shares.size(), 3u);
}

TEST_F(ImagePreloadTest, NothingToReadRunsAtOnceEvenPaced) {
  setImagePreloadPaced(true);
  // With an empty list there is no last file to wait for, so the work must run inside this call;
  // no frame is run here.
  preloadImages(
      {}, [this](double share) { shares.push_back(share); }, [this] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(shares.empty());
}

TEST_F(ImagePreloadTest, TheToolkitsResetStopsAPreloadAndRestoresThePlatformsPacing) {
  setImagePreloadPaced(true);
  preload();
  resetToolkit();
  // Five frames are more than the three files would need, so a count of zero means the preload was
  // dropped, not merely unfinished.
  app.frames(5);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(imagePreloadPaced());
}

}  // namespace
}  // namespace quorvane::platform
