// Every asset the game loads by name exists in the build's asset folder, decodes, and has the
// size, format and levels the screens and the audio code rely on.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// File names are appended directly, so the build must define this folder with a trailing slash.
const std::string kAssetDir = QUORVANE_BUILD_ASSET_DIR;
// The amplitude that lies 1 dB below full scale, about 0.891; sound and music peaks are both held
// to it.
const double kMinusOneDb = std::pow(10.0, -1.0 / 20.0);

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so
// "mask768x380.png" becomes "mask768x380_png". Names must also be unique within a suite, so two
// files may not differ in punctuation alone. The cast keeps std::isalnum defined for negative char
// values.
std::string testName(const std::string& file) {
  std::string name;
  for (char c : file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// ---------------------------------------------------------------------------------------------
// Images: the size each one must have for the place the screens give it.

enum class Kind { Picture, Mask, Blank, Icon, FullSquareIcon };

// The kind selects which pixel checks follow the size check; a row that names no kind is a Picture
// and only has to be more than black or transparent.
struct ImageCase {
  std::string file;
  int width, height;
  Kind kind = Kind::Picture;
};

// Fixed names are listed first, then the families whose names follow a pattern are added by loops.
// Each entry becomes a test of its own, so a new image needs only a row here.
std::vector<ImageCase> imageCases() {
  std::vector<ImageCase> cases = {
      // Full-screen pictures shown 20 units above the screen's top edge.
      {"background_planet1.jpg", 1280, 768},
      {"background_planet_red.jpg", 1280, 768},
      {"background_planet_blue.jpg", 1280, 768},
      {"background_planet_yellow.jpg", 1280, 768},
      {"background_planet2.jpg", 1280, 768},
      {"background_prototype_space.jpg", 1280, 768},
      {"mainmenu.png", 1280, 768},
      // Full-screen at the top-left corner.
      {"loadingscreen.jpg", 1280, 725},
      {"settings_background.jpg", 1280, 725},
      {"popup_combat.png", 1280, 725},
      {"popup_info.png", 1280, 725},
      {"ui_combat.png", 1280, 725},
      {"ui_buysell.png", 1280, 725},
      {"ui_upgrades.png", 1280, 725},
      {"ui_ship_management.png", 1280, 725},
      {"ui_settings.png", 1280, 725},
      {"credits_overlay.png", 1280, 725},
      // Panels and plates.
      {"ui_dialog.png", 1280, 350},
      {"ui_system_main_text_boxes.png", 812, 616},
      {"ui_system_main_systemname.png", 560, 100},
      {"ui_travel_population.png", 300, 132},
      {"ui_travel_events.png", 340, 232},
      {"popup_textinput.png", 220, 72},
      {"tableLine500x24.png", 500, 24},
      {"tableLine500x100.png", 500, 100},
      // Masks: white where the scroll areas show their content.
      {"mask768x380.png", 768, 380, Kind::Mask},
      {"mask768x164.png", 768, 164, Kind::Mask},
      {"mask1076x276.png", 1076, 276, Kind::Mask},
      {"mask1076x404.png", 1076, 404, Kind::Mask},
      {"mask288x572.png", 288, 572, Kind::Mask},
      {"mask296x572.png", 296, 572, Kind::Mask},
      {"mask552x396.png", 552, 396, Kind::Mask},
      // Buttons, each pair the same size.
      {"mainmenu_button.png", 360, 90},
      {"mainmenu_button_pressed.png", 360, 90},
      {"ui_system_main_button.png", 360, 90},
      {"ui_system_main_button_pressed.png", 360, 90},
      {"ui_combat_button.png", 300, 84},
      {"ui_combat_button_pressed.png", 300, 84},
      {"ui_mission_button.png", 360, 90},
      {"ui_mission_button_pressed.png", 360, 90},
      {"ui_mission_button_outline.png", 384, 114},
      {"blank.png", 384, 114, Kind::Blank},
      {"ui_buysell_button.png", 150, 56},
      {"ui_settings_button.png", 84, 84},
      {"ui_settings_button_pressed.png", 84, 84},
      {"popup_button_close.png", 72, 72},
      // Upgrade boxes, also the settings checkboxes.
      {"ui_upgrades_button.png", 72, 72},
      {"ui_upgrades_button_selected.png", 72, 72},
      {"ui_upgrades_button_obtained.png", 72, 72},
      {"ui_upgrades_button_obtained_selected.png", 72, 72},
      // The player's ship and the old trader.
      {"ship_placeholder.png", 300, 200},
      {"testNPC.png", 280, 280},
  };
  // Eight cases: each colour has a plain and a selected marker of equal size, which the brightness
  // comparison further down also requires.
  for (const char* colour : {"red", "blue", "brown", "prototype"}) {
    cases.push_back({std::string("location_") + colour + ".png", 80, 80});
    cases.push_back({std::string("location_") + colour + "_selected.png", 80, 80});
  }
  // Three factions by four shield states make twelve pictures, all on the same 400 x 260 canvas.
  for (const char* faction : {"pirate1", "police1", "trader1"})
    for (const char* shield : {"shieldfull", "shieldmedium", "shieldlow", "shieldnone"})
      cases.push_back({std::string("ship_") + faction + "_" + shield + ".png", 400, 260});
  // The application icon at each size of the desktop's icon theme (installed from these files).
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
    cases.push_back({"icon_" + std::to_string(size) + ".png", size, size, Kind::Icon});
  // The browser build's home-screen icons: the tile at Android's sizes, and the scene over the
  // whole square, which a phone cuts to its own shape (Android's maskable icons, iOS's).
  for (int size : {192, 512}) {
    cases.push_back({"web_icon_" + std::to_string(size) + ".png", size, size, Kind::Icon});
    cases.push_back({"web_icon_maskable_" + std::to_string(size) + ".png", size, size, Kind::FullSquareIcon});
  }
  cases.push_back({"web_icon_apple_180.png", 180, 180, Kind::FullSquareIcon});
  return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ImageCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.file; }

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads an image as 32-bit RGBA, or nothing.
SurfacePtr loadRgba(const std::string& file) {
  // A missing file and one that cannot be decoded both give null here, and the tests then print
  // IMG_GetError.
  SurfacePtr loaded(IMG_Load((kAssetDir + file).c_str()));
  if (!loaded) return nullptr;
  // The conversion makes a new surface and the loaded one is freed on return. RGBA32 means the
  // bytes lie in the order R, G, B, A on any machine, which pixel() relies on.
  return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Expects a surface from loadRgba and coordinates inside it, as nothing is checked here. Rows are
// stepped by pitch, not by width times 4, because SDL may pad them.
Rgba pixel(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
  const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The mean light of a picture, weighted by coverage: how bright a button's face reads.
double meanLight(SDL_Surface* s) {
  double sum = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Rgba p = pixel(s, x, y);
      // The three weights add up to 1 and the two divisions by 255 scale light and alpha, so
      // opaque white counts 1, white at alpha 128 about 0.5, and a transparent pixel 0 whatever
      // its colour.
      sum += (0.3 * p.r + 0.59 * p.g + 0.11 * p.b) * p.a / (255.0 * 255.0);
    }
  // Divides by every pixel, not just the covered ones, so a wide transparent margin lowers the
  // result.
  return sum / (s->w * s->h);
}

class ImageAsset : public ::testing::TestWithParam<ImageCase> {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
};

TEST_P(ImageAsset, DecodesAtTheSizeTheScreensPlaceIt) {
  const ImageCase& c = GetParam();
  SurfacePtr image = loadRgba(c.file);
  // Stops the test here, since everything below reads the surface. The size checks that follow
  // only record a failure, and the pixel loops use the image's own width and height, so they stay
  // in bounds when the size is wrong.
  ASSERT_NE(image, nullptr) << c.file << ": " << IMG_GetError();
  EXPECT_EQ(image->w, c.width);
  EXPECT_EQ(image->h, c.height);
  // SDL requires the lock before the pixels of some surfaces may be read directly.
  SDL_LockSurface(image.get());
  if (c.kind == Kind::Mask) {
    // Deviating pixels are counted and checked once; a check per pixel could print up to 291840
    // failures for the 768 x 380 mask alone.
    int notWhite = 0;
    for (int y = 0; y < image->h; ++y)
      for (int x = 0; x < image->w; ++x) {
        const Rgba p = pixel(image.get(), x, y);
        notWhite += (p.r != 255 || p.g != 255 || p.b != 255 || p.a != 255) ? 1 : 0;
      }
    EXPECT_EQ(notWhite, 0) << "a mask is white and opaque wherever content shows";
  } else if (c.kind == Kind::Blank) {
    // Only alpha matters here: colour values left under fully transparent pixels do no harm.
    int visible = 0;
    for (int y = 0; y < image->h; ++y)
      for (int x = 0; x < image->w; ++x) visible += pixel(image.get(), x, y).a != 0 ? 1 : 0;
    EXPECT_EQ(visible, 0) << "the blink partner of the outline shows nothing";
  } else if (c.kind == Kind::Icon) {
    // A rounded tile: the desktop's own background shows at the corners; the middle is solid.
    EXPECT_EQ(pixel(image.get(), 0, 0).a, 0);
    // Two opposite corners and the centre stand for the whole tile; the pixels between them are
    // not tested.
    EXPECT_EQ(pixel(image.get(), image->w - 1, image->h - 1).a, 0);
    EXPECT_EQ(pixel(image.get(), image->w / 2, image->h / 2).a, 255);
    EXPECT_GT(meanLight(image.get()), 0.05) << "the icon is not a dark smudge";
  } else if (c.kind == Kind::FullSquareIcon) {
    int seeThrough = 0;
    for (int y = 0; y < image->h; ++y)
      for (int x = 0; x < image->w; ++x) seeThrough += pixel(image.get(), x, y).a != 255 ? 1 : 0;
    EXPECT_EQ(seeThrough, 0) << "a phone cuts the icon's shape itself: the square is opaque to its corners";
    EXPECT_GT(meanLight(image.get()), 0.05) << "the icon is not a dark smudge";
  } else {
    // The bar is low because transparent pixels count as 0 in the mean: opaque white over a little
    // more than 0.5 percent of the canvas is enough to pass.
    EXPECT_GT(meanLight(image.get()), 0.005) << "the picture is not empty";
  }
  SDL_UnlockSurface(image.get());
}

// The last argument names each test after its file, so a failure or a filter shows the image
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Assets, ImageAsset, ::testing::ValuesIn(imageCases()),
                         [](const auto& info) { return testName(info.param.file); });

// The galaxy map's panels and buttons stand over its markers: their faces are solid, so no marker
// shows through. The inset keeps to the face, inside the glow and the chamfered corners.
struct SolidFace {
  std::string file;
  // Pixels left out on each side, not in total: 22 and 10 on the 150 x 56 button leave a tested
  // face of 106 x 36.
  int insetX, insetY;
};

void PrintTo(const SolidFace& c, std::ostream* os) { *os << c.file; }

class SolidFaceAsset : public ::testing::TestWithParam<SolidFace> {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
};

TEST_P(SolidFaceAsset, HidesWhatLiesBeneath) {
  const SolidFace& c = GetParam();
  SurfacePtr image = loadRgba(c.file);
  ASSERT_NE(image, nullptr) << c.file << ": " << IMG_GetError();
  SDL_LockSurface(image.get());
  int seeThrough = 0;
  // Any alpha below 255 counts, even 254. Each inset must stay under half the image's size, or the
  // loops visit no pixel and the test proves nothing.
  for (int y = c.insetY; y < image->h - c.insetY; ++y)
    for (int x = c.insetX; x < image->w - c.insetX; ++x) seeThrough += pixel(image.get(), x, y).a != 255 ? 1 : 0;
  SDL_UnlockSurface(image.get());
  EXPECT_EQ(seeThrough, 0);
}

INSTANTIATE_TEST_SUITE_P(Assets, SolidFaceAsset,
                         ::testing::Values(SolidFace{"ui_buysell_button.png", 22, 10},
                                           SolidFace{"ui_travel_population.png", 20, 20},
                                           SolidFace{"ui_travel_events.png", 20, 20}),
                         [](const auto& info) { return testName(info.param.file); });

// Pairs of looks that must tell apart at a glance: a pressed button lights up (its label turns
// black on it), a selected box or marker is brighter than the plain one.
struct LookPair {
  // The order matters: the second file must be the brighter one.
  std::string plain, lit;
  double minRatio;  // lit mean light over plain mean light
};

void PrintTo(const LookPair& c, std::ostream* os) { *os << c.plain << " / " << c.lit; }

class LookContrast : public ::testing::TestWithParam<LookPair> {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
};

TEST_P(LookContrast, TheSecondLookIsClearlyBrighter) {
  const LookPair& c = GetParam();
  SurfacePtr plain = loadRgba(c.plain), lit = loadRgba(c.lit);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(lit, nullptr);
  // Equal sizes are needed for a fair ratio, because meanLight averages over the whole canvas
  // including its transparent part.
  ASSERT_EQ(plain->w, lit->w);
  ASSERT_EQ(plain->h, lit->h);
  // Written as a product so that a black plain image causes no division by zero. With a ratio of
  // 1.6, a plain mean of 0.20 needs a lit mean above 0.32; two black images fail, as 0 is not
  // above 0.
  EXPECT_GT(meanLight(lit.get()), c.minRatio * meanLight(plain.get()));
}

// The tests are named after the lit file because ui_upgrades_button.png is the plain look of two
// pairs, and test names must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Assets, LookContrast,
    ::testing::Values(LookPair{"mainmenu_button.png", "mainmenu_button_pressed.png", 1.6},
                      LookPair{"ui_system_main_button.png", "ui_system_main_button_pressed.png", 1.6},
                      LookPair{"ui_combat_button.png", "ui_combat_button_pressed.png", 1.5},
                      LookPair{"ui_mission_button.png", "ui_mission_button_pressed.png", 1.5},
                      LookPair{"ui_settings_button.png", "ui_settings_button_pressed.png", 1.1},
                      LookPair{"ui_upgrades_button.png", "ui_upgrades_button_obtained.png", 2.0},
                      LookPair{"ui_upgrades_button.png", "ui_upgrades_button_selected.png", 1.2},
                      LookPair{"ui_upgrades_button_obtained.png", "ui_upgrades_button_obtained_selected.png", 1.05},
                      LookPair{"location_red.png", "location_red_selected.png", 1.2},
                      LookPair{"location_blue.png", "location_blue_selected.png", 1.2},
                      LookPair{"location_brown.png", "location_brown_selected.png", 1.2},
                      LookPair{"location_prototype.png", "location_prototype_selected.png", 1.2},
                      LookPair{"ship_pirate1_shieldnone.png", "ship_pirate1_shieldfull.png", 1.2},
                      LookPair{"ship_police1_shieldnone.png", "ship_police1_shieldfull.png", 1.2},
                      LookPair{"ship_trader1_shieldnone.png", "ship_trader1_shieldfull.png", 1.2}),
    [](const auto& info) { return testName(info.param.lit); });

// ---------------------------------------------------------------------------------------------
// Sounds: short 16-bit PCM WAV files at 44100 Hz, peaking below -1 dBFS, of even loudness.

std::vector<std::uint8_t> readFile(const std::string& path) {
  // Binary mode keeps line-end translation from altering the bytes. A file that cannot be opened
  // gives an empty vector, so callers check the size before they index.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number: the bytes 44 AC 00 00 (hex) give 44100. The top byte is widened to
// unsigned first, since a value of 128 or more shifted by 24 would not fit an int. The caller
// makes sure four bytes are there.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Wav {
  // Stays false until a 16-bit data chunk has been read, so a missing file, a wrong header and
  // another sample width all end the same way.
  bool valid = false;
  int channels = 0, rate = 0, bits = 0, format = 0;
  // Scaled to the range from -1 up to just below 1; several channels would lie interleaved.
  std::vector<double> samples;
};

// Reads a canonical RIFF WAVE file: its fmt chunk and its 16-bit data.
Wav readWav(const std::string& path) {
  const std::vector<std::uint8_t> b = readFile(path);
  Wav w;
  // 44 bytes are the RIFF header (12), a plain fmt chunk (24) and the head of the data chunk (8).
  // The size is tested first, so the two tags are compared only when they exist.
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return w;
  // Walks the chunks after the 12-byte RIFF header, each an id of 4 bytes, a size of 4 bytes and
  // its content. Other chunks are stepped over. The fmt chunk must come before the data, because
  // the data is accepted only once the bit width is known.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
    const std::uint32_t size = le32(b, at + 4);
    if (id == "fmt ") {
      w.format = le16(b, at + 8);
      w.channels = le16(b, at + 10);
      w.rate = static_cast<int>(le32(b, at + 12));
      w.bits = le16(b, at + 22);
    } else if (id == "data" && w.bits == 16) {
      // Bounded by the file's length as well as the stated size, so a chunk that claims too much
      // ends with the file; an odd last byte is dropped.
      for (std::size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<std::int16_t>(le16(b, i)) / 32768.0);
      w.valid = true;
    }
    // RIFF pads chunks of odd size with one byte that the size leaves out: a size of 5 moves on by
    // 14.
    at += 8 + size + (size & 1);
  }
  return w;
}

// Keeps a running sum of squares over the window, adding the newest sample and removing the one
// that drops out, so a single pass finds the loudest stretch.
double loudestRms(const std::vector<double>& x) {
  // 2205 samples are 50 ms only at 44100 Hz with one channel, the format that the test of each
  // sound checks.
  const std::size_t window = 2205;  // 50 ms
  double sum = 0, best = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sum += x[i] * x[i];
    // At index 2205 this removes sample 0, leaving samples 1 to 2205.
    if (i >= window) sum -= x[i - window] * x[i - window];
    best = std::max(best, sum);
  }
  // A sound shorter than the window is averaged over its own length, so its level is not
  // understated.
  return std::sqrt(best / static_cast<double>(std::min(window, x.size())));
}

// Decibels for an amplitude: 0.5 gives about -6. The floor turns silence into -240 instead of
// minus infinity.
double dB(double v) { return 20.0 * std::log10(std::max(v, 1e-12)); }

// Feeds both the test of each file and the loudness comparison, so a sound added here is covered
// by both.
const std::vector<std::string> kSounds = {
    "Beep_TargetLock03.wav", "Beep_TargetTracking02.wav", "Beep_TargetLock02.wav", "Beep_GrenadeBombTimer2.wav",
    "Beeps_Scan01.wav",      "SpaceShuttle_Takeoff.wav",  "Beep_Error05.wav",      "Laser_Impact04.wav",
    "Laser_Impact07.wav",    "Scifi_Passby1.wav",         "Scifi_DoorOpen.wav"};

class SoundAsset : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundAsset, IsAShortCleanPcmWave) {
  const Wav w = readWav(kAssetDir + GetParam());
  ASSERT_TRUE(w.valid) << GetParam() << " is not a 16-bit RIFF WAVE file";
  EXPECT_EQ(w.format, 1) << "PCM";
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 44100);
  // The number of samples equals the number of frames only for one channel, which is checked
  // above.
  const double seconds = static_cast<double>(w.samples.size()) / w.rate;
  EXPECT_GT(seconds, 0.05);
  EXPECT_LT(seconds, 3.0);
  double peak = 0, sum = 0;
  for (double s : w.samples) {
    peak = std::max(peak, std::fabs(s));
    sum += s;
  }
  EXPECT_LE(peak, kMinusOneDb) << "peaks at or below -1 dBFS";
  // The mean of all samples is the constant offset; 0.002 is 0.2 percent of full scale.
  EXPECT_LT(std::fabs(sum / static_cast<double>(w.samples.size())), 0.002) << "no DC offset";
  // Playback begins from silence, so a first sample far from 0 would be heard as a jump; 0.01 is
  // 40 dB below full scale.
  EXPECT_LT(std::fabs(w.samples.front()), 0.01) << "starts without a click";
  EXPECT_LT(std::fabs(w.samples.back()), 0.01) << "ends without a click";
}

INSTANTIATE_TEST_SUITE_P(Assets, SoundAsset, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return testName(info.param); });

// Evenness is a property of the whole set, so all files are measured in one test instead of one
// test each.
TEST(SoundAssets, AllElevenEffectsAreOfEvenLoudness) {
  std::vector<double> levels;
  for (const std::string& file : kSounds) levels.push_back(dB(loudestRms(readWav(kAssetDir + file).samples)));
  const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
  // 6 dB is roughly a factor of two in amplitude between the quietest and the loudest effect.
  EXPECT_LT(*loudest - *quietest, 6.0) << "the loudest 50 ms of each effect lie within 6 dB of each other";
  EXPECT_GT(*quietest, -20.0);
}

// ---------------------------------------------------------------------------------------------
// Music: Ogg Vorbis tracks of at least 90 seconds, peaks at or below -1 dBFS, quiet at both
// ends; the title track comes round seamlessly.

struct MusicCase {
  std::string file;
  // Adds the check that the last sample meets the first; all other checks apply to every track.
  bool loops;
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.file; }

class MusicAsset : public ::testing::TestWithParam<MusicCase> {
 protected:
  // Runs for each track, so every test opens its own audio device. A failed assertion here skips
  // the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    // Asks for 16-bit stereo at 44100 Hz; the mixer converts loaded chunks to the format of the
    // opened device.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
  }
  // Undone in the reverse order of SetUp, with the device closed before the libraries are shut
  // down.
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
};

TEST_P(MusicAsset, IsALongVorbisTrackWithHeadroomAndQuietEnds) {
  const MusicCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = readFile(kAssetDir + c.file);
  // Guards the fixed offsets read next, which reach up to byte 35.
  ASSERT_GT(bytes.size(), 64u) << c.file;
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
  // The first Ogg page has a 27-byte header and one segment length, then the packet starts with a
  // type byte, which puts the codec's name at offset 29.
  EXPECT_EQ(std::string(bytes.begin() + 29, bytes.begin() + 35), "vorbis");

  Mix_Music* music = Mix_LoadMUS((kAssetDir + c.file).c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  // SDL_mixer returns -1 when it cannot tell the duration, which fails this check too.
  EXPECT_GE(Mix_MusicDuration(music), 90.0);
  Mix_FreeMusic(music);

  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // The samples are read as 16-bit integers below, so the test must not go on if the device opened
  // in another format.
  ASSERT_EQ(format, AUDIO_S16SYS);
  // Despite its name this also decodes Ogg files, and it decodes the whole track into memory,
  // where every sample can be looked at.
  Mix_Chunk* chunk = Mix_LoadWAV((kAssetDir + c.file).c_str());
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  const auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  // alen counts bytes and a sample has two. The count covers all channels: 90 seconds of stereo at
  // 44100 Hz are 7938000 samples.
  const std::size_t count = chunk->alen / 2;
  EXPECT_GE(static_cast<double>(count) / channels / rate, 90.0);
  double peak = 0;
  for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(pcm[i] / 32768.0));
  EXPECT_LE(peak, kMinusOneDb) << "peaks at or below -1 dBFS";
  const double first = std::fabs(pcm[0] / 32768.0), last = std::fabs(pcm[count - 1] / 32768.0);
  EXPECT_LT(first, 0.01) << "starts without a click";
  EXPECT_LT(last, 0.01) << "ends without a click";
  if (c.loops) {
    // Stricter than the two end checks together: ends at 0.008 and -0.008 pass those, but lie
    // 0.016 apart and fail here.
    EXPECT_LT(std::fabs(pcm[count - 1] - pcm[0]) / 32768.0, 0.01) << "the end runs into the start";
  }
  Mix_FreeChunk(chunk);
}

INSTANTIATE_TEST_SUITE_P(Assets, MusicAsset,
                         ::testing::Values(MusicCase{"music_SpheresAndStars.ogg", true},
                                           MusicCase{"music_AutoPilot.ogg", false},
                                           MusicCase{"music_CropTop.ogg", false}, MusicCase{"music_InSpace.ogg", false},
                                           MusicCase{"music_SoulFly.ogg", false},
                                           MusicCase{"music_Teriaki.ogg", false}),
                         [](const auto& info) { return testName(info.param.file); });

}  // namespace
}  // namespace quorvane
