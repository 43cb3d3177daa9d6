// A texture whose pixels are sent in strips of rows (as the browser sends them, so WebGL's
// transfer buffer stays small) is the texture SDL_CreateTextureFromSurface makes at once: the
// same format and look, and every pixel of the picture where it belongs, whether or not the
// strips divide its height, through the headless toolkit's own renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/sdl_backend.h"
#include "platform/texture_upload.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

// A surface whose every pixel differs from its neighbours in each channel, alpha too where the
// format has it; rowPadding bytes past each row's pixels (a surface viewing a wider buffer).
struct StripPicture {
  std::vector<Uint8> buffer;
  SDL_Surface* surface = nullptr;
  StripPicture(int w, int h, Uint32 format, int rowPadding = 0) {
    const int pitch = w * SDL_BYTESPERPIXEL(format) + rowPadding;
    buffer.assign(static_cast<std::size_t>(pitch) * h, 0xEE);
    surface = SDL_CreateRGBSurfaceWithFormatFrom(buffer.data(), w, h, SDL_BITSPERPIXEL(format), pitch, format);
    for (int y = 0; surface && y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Uint32 pixel =
            SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 7 + y), static_cast<Uint8>(y * 5 + x * 3),
                        static_cast<Uint8>(x * y + 11), static_cast<Uint8>(255 - (x + 2 * y) % 200));
        Uint8* at = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
        SDL_memcpy(at, &pixel, surface->format->BytesPerPixel);  // little-endian: the low bytes
      }
    }
  }
  ~StripPicture() { SDL_FreeSurface(surface); }
  StripPicture(const StripPicture&) = delete;
  StripPicture& operator=(const StripPicture&) = delete;
};

// The texture's pixels as RGBA, drawn one for one into a target without blending or modulation.
std::vector<Uint32> texturePixels(SDL_Texture* texture) {
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  SDL_Renderer* renderer = backend::renderer();
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
  if (!target) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetRenderTarget(renderer, target);
  const SDL_Rect all{0, 0, w, h};
  SDL_RenderCopy(renderer, texture, nullptr, &all);
  SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_RGBA32, pixels.data(), 4 * w);
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_DestroyTexture(target);
  return pixels;
}

// The picture's own pixels as RGBA (opaque where its format has no alpha).
std::vector<Uint32> surfacePixels(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  std::vector<Uint32> pixels;
  for (int y = 0; rgba && y < rgba->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
    pixels.insert(pixels.end(), row, row + rgba->w);
  }
  SDL_FreeSurface(rgba);
  return pixels;
}

// How a texture is drawn, besides its pixels.
struct TextureLook {
  Uint32 format = 0;
  int w = 0, h = 0, access = 0;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
  bool operator==(const TextureLook&) const = default;
};

TextureLook lookOf(SDL_Texture* texture) {
  TextureLook look;
  SDL_QueryTexture(texture, &look.format, &look.access, &look.w, &look.h);
  SDL_GetTextureColorMod(texture, &look.r, &look.g, &look.b);
  SDL_GetTextureAlphaMod(texture, &look.a);
  SDL_GetTextureBlendMode(texture, &look.blend);
  return look;
}

// Compares the texture made in strips with SDL's own of the same surface, then its pixels with
// the surface's.
void expectTheSameTexture(SDL_Surface* surface, std::size_t stripBytes) {
  SDL_Texture* whole = SDL_CreateTextureFromSurface(backend::renderer(), surface);
  SDL_Texture* strips = backend::createTexture(backend::renderer(), surface, stripBytes);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(strips, nullptr);
  EXPECT_TRUE(lookOf(strips) == lookOf(whole)) << "format, size, modulation or blend mode differ";
  const std::vector<Uint32> expected = surfacePixels(surface);
  const std::vector<Uint32> drawn = texturePixels(strips);
  ASSERT_EQ(drawn.size(), expected.size());
  std::size_t wrong = 0, first = drawn.size();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i] == expected[i]) continue;
    if (wrong++ == 0) first = i;
  }
  EXPECT_EQ(wrong, 0u) << "pixels differ from the picture's, the first at row " << first / surface->w << ", column "
                       << first % surface->w;
  SDL_DestroyTexture(whole);
  SDL_DestroyTexture(strips);
}

class TextureUploadTest : public ::testing::Test {
 protected:
  quorvane::testing::TestApp app;
};

TEST_F(TextureUploadTest, ATextureSentInStripsHasThePicturesPixels) {
  ASSERT_NE(backend::renderer(), nullptr) << "the headless toolkit draws with a renderer";
  struct Case {
    const char* name;
    int w, h;
    Uint32 format;
    std::size_t stripBytes;
    int rowPadding = 0;
  };
  const std::vector<Case> cases = {
      {"with alpha, as a PNG decodes: 16-row strips dividing the height", 40, 64, SDL_PIXELFORMAT_RGBA32, 40 * 4 * 16},
      {"with alpha: 16-row strips, the last one of 6 rows", 40, 70, SDL_PIXELFORMAT_RGBA32, 40 * 4 * 16},
      {"a strip size that is no whole number of rows", 40, 70, SDL_PIXELFORMAT_RGBA32, 40 * 4 * 9 + 100},
      {"three bytes a pixel, as a JPEG decodes: converted, then sent in strips", 37, 53, SDL_PIXELFORMAT_RGB24,
       37 * 4 * 8},
      {"a text's raster (ARGB)", 50, 33, SDL_PIXELFORMAT_ARGB8888, 50 * 4 * 5},
      {"rows wider than a strip: a row a strip", 300, 5, SDL_PIXELFORMAT_RGBA32, 512},
      {"a single row", 64, 1, SDL_PIXELFORMAT_RGBA32, 64},
      {"rows with padding past their pixels", 30, 41, SDL_PIXELFORMAT_RGBA32, 30 * 4 * 4, 12},
      {"smaller than a strip: sent whole", 20, 20, SDL_PIXELFORMAT_RGBA32, 20 * 4 * 20},
      {"no strips asked for", 40, 70, SDL_PIXELFORMAT_RGBA32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripPicture picture(c.w, c.h, c.format, c.rowPadding);
    ASSERT_NE(picture.surface, nullptr) << SDL_GetError();
    expectTheSameTexture(picture.surface, c.stripBytes);
  }
}

// What SDL_CreateTextureFromSurface carries over from a surface: its colour and alpha modulation
// and its blend mode.
TEST_F(TextureUploadTest, ATextureSentInStripsLooksAsTheSurfaceSaid) {
  StripPicture picture(40, 70, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(picture.surface, nullptr);
  SDL_SetSurfaceColorMod(picture.surface, 200, 100, 50);
  SDL_SetSurfaceAlphaMod(picture.surface, 128);
  SDL_SetSurfaceBlendMode(picture.surface, SDL_BLENDMODE_ADD);
  expectTheSameTexture(picture.surface, 40 * 4 * 16);
}

// The game's own pictures, decoded as the game decodes them, sent in the browser's strips.
TEST_F(TextureUploadTest, TheGamesPicturesSentInTheBrowsersStripsKeepTheirPixels) {
  for (const char* file : {"loadingscreen.jpg", "mainmenu.png", "ui_dialog.png"}) {
    SCOPED_TRACE(file);
    SDL_Surface* surface = IMG_Load((assetDirectory() + file).c_str());
    ASSERT_NE(surface, nullptr) << IMG_GetError();
    ASSERT_GT(static_cast<std::size_t>(surface->pitch) * surface->h, backend::kWebGlUploadStripBytes)
        << "more than one strip";
    expectTheSameTexture(surface, backend::kWebGlUploadStripBytes);
    SDL_FreeSurface(surface);
  }
}

}  // namespace
}  // namespace quorvane::platform
