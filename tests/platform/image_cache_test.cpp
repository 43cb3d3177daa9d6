// The image cache holds the pixels of pictures, decoded and as textures, within its cap whoever
// holds the images: a hidden image (the game's preloaded set is one) keeps its size and look but
// not its pixels, which only drawing keeps. What a frame shows keeps its pixels whatever their
// size; a picture whose pixels were dropped is drawn the same when it comes back.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/display_internal.h"
#include "platform/sdl_backend.h"
#include "tests/support/asset_directory.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

// Each picture takes 4 MiB decoded and as a texture: six of them pass the cap.
constexpr int kPictureSide = 1024;
constexpr std::size_t kPictureBytes = 4u * kPictureSide * kPictureSide;
constexpr int kPictureCount = 12;

std::string pictureName(int i) { return "picture" + std::to_string(i) + ".png"; }

// The colour picture i is filled with; opaque, so every drawn pixel shows it.
SDL_Color pictureColour(int i) {
  return {static_cast<Uint8>(20 * i), static_cast<Uint8>(255 - 20 * i), static_cast<Uint8>(90 + 10 * i), 255};
}

class ImageCacheTest : public ::testing::Test {
 protected:
  ImageCacheTest() {
    for (int i = 0; i < kPictureCount; ++i) writePicture(i);
  }

  void writePicture(int i) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPictureSide, kPictureSide, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const SDL_Color c = pictureColour(i);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
    EXPECT_EQ(IMG_SavePNG(surface, (app.dataDir() + "/" + pictureName(i)).c_str()), 0);
    SDL_FreeSurface(surface);
  }

  std::vector<std::string> allPictures() const {
    std::vector<std::string> files;
    for (int i = 0; i < kPictureCount; ++i) files.push_back(pictureName(i));
    return files;
  }

  // The colour the last drawn frame shows at a pixel.
  SDL_Color drawnAt(int x, int y) {
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(backend::renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    SDL_Color c;
    SDL_GetRGBA(pixel, SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32), &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  static SDL_Texture* textureOf(const Image& image) { return shownImageResource(image).texture; }

  quorvane::testing::TestApp app;
  quorvane::testing::AssetDirectory assets{app.dataDir()};
};

bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(ImageCacheTest, PicturesAHiddenImageHoldsGiveUpTheirPixelsBeyondTheCap) {
  ImagePtr preloaded = newImageFrames(allPictures(), 0, 0);
  preloaded->setVisible(false);
  EXPECT_LE(backend::imageCacheBytes(), backend::kImageCacheBytes + kPictureBytes)
      << "the pictures are read between frames, and held within the cap as they are read";
  ImagePtr shown = newImage(pictureName(0), 0, 0);
  appRenderFrame();
  EXPECT_LE(backend::imageCacheBytes(), backend::kImageCacheBytes);
  EXPECT_NE(textureOf(*shown), nullptr);
  for (int frame = 1; frame <= kPictureCount; ++frame) {
    preloaded->setFrame(frame);
    EXPECT_FLOAT_EQ(preloaded->size().x, kPictureSide) << "its size is kept without its pixels";
  }
  remove(preloaded);
  remove(shown);
}

TEST_F(ImageCacheTest, APictureWhosePixelsWereDroppedIsDrawnTheSameWhenItComesBack) {
  ImagePtr first = newImage(pictureName(0), 0, 0);
  appRenderFrame();
  ASSERT_TRUE(sameColour(drawnAt(100, 100), pictureColour(0)));
  first->setVisible(false);
  std::vector<ImagePtr> others;
  for (int i = 1; i < kPictureCount; ++i) {
    others.push_back(newImage(pictureName(i), 0, 0));
    appRenderFrame();
    others.back()->setVisible(false);
  }
  ASSERT_EQ(textureOf(*first), nullptr) << "the least recently drawn picture gave up its pixels";
  first->setVisible(true);
  toFront(*first);
  appRenderFrame();
  EXPECT_NE(textureOf(*first), nullptr);
  EXPECT_TRUE(sameColour(drawnAt(100, 100), pictureColour(0)));
  EXPECT_TRUE(sameColour(drawnAt(kPictureSide - 1, 700), pictureColour(0)));
  remove(first);
  for (ImagePtr& other : others) remove(other);
}

TEST_F(ImageCacheTest, ThePicturesOfTheFrameShownKeepTheirPixelsWhateverTheirSize) {
  std::vector<ImagePtr> shown;
  for (int i = 0; i < kPictureCount; ++i) shown.push_back(newImage(pictureName(i), 0, 0));
  appRenderFrame();
  ASSERT_GT(backend::imageCacheBytes(), backend::kImageCacheBytes) << "a frame over the cap on its own";
  std::vector<SDL_Texture*> textures;
  for (const ImagePtr& image : shown) textures.push_back(textureOf(*image));
  for (int frame = 0; frame < 3; ++frame) {
    appRenderFrame();
    for (std::size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(textureOf(*shown[i]), textures[i]) << pictureName(static_cast<int>(i)) << " was read again";
  }
  EXPECT_TRUE(sameColour(drawnAt(100, 100), pictureColour(kPictureCount - 1)));
  for (ImagePtr& image : shown) remove(image);
}

}  // namespace
}  // namespace quorvane::platform
