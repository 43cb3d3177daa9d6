#pragma once
// The asset generator's shared pieces: deterministic randomness and noise, a float picture for
// per-pixel painting, cairo surfaces with blur and file writers, sample buffers with WAV and Ogg
// writers, and the list of assets each part of the generator contributes.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::assetgen {

inline constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Randomness: a small fixed generator (splitmix64), so the same seed gives the same assets on
// every machine and every run.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();                    // [0, 1)
  double range(double lo, double hi);  // [lo, hi)
  int intRange(int lo, int hi);        // inclusive
  double gauss();                      // mean 0, deviation 1
  bool chance(double p) { return uniform() < p; }

 private:
  std::uint64_t state_;
};

// Gradient noise in two and three dimensions, about -1..1, with fractal sums.
class Noise {
 public:
  explicit Noise(std::uint64_t seed);
  double at(double x, double y) const;
  double at(double x, double y, double z) const;
  // Fractal sums: octaves of halving amplitude and doubling frequency, normalised to about -1..1.
  double fbm(double x, double y, int octaves) const;
  double fbm(double x, double y, double z, int octaves) const;
  // Ridged sums (sharp crests, for canyons and mountain chains), 0..1.
  double ridged(double x, double y, double z, int octaves) const;

 private:
  std::vector<int> perm_;
};

double smoothstep(double edge0, double edge1, double x);
double clamp01(double x);
double mix(double a, double b, double t);

// ---------------------------------------------------------------------------------------------
// Colours and the house palette.
struct Rgb {
  double r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Rgb mix(Rgb a, Rgb b, double t);
Rgb rgb255(int r, int g, int b);
// A colour ramp: stops at positions 0..1, interpolated linearly.
struct RampStop {
  double at;
  Rgb color;
};
Rgb ramp(const std::vector<RampStop>& stops, double t);

namespace palette {
inline const Rgb kCyan = {149 / 255.0, 252 / 255.0, 246 / 255.0};
inline const Rgb kDeepSpace = {4 / 255.0, 8 / 255.0, 20 / 255.0};
inline const Rgb kNavy = {10 / 255.0, 24 / 255.0, 48 / 255.0};
inline const Rgb kAmber = {255 / 255.0, 184 / 255.0, 64 / 255.0};
}  // namespace palette

// ---------------------------------------------------------------------------------------------
// A picture of float RGBA pixels (straight alpha), painted per pixel and then handed to cairo.
class Picture {
 public:
  Picture(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  Rgb& rgb(int x, int y) { return rgb_[static_cast<std::size_t>(y) * w_ + x]; }
  double& alpha(int x, int y) { return alpha_[static_cast<std::size_t>(y) * w_ + x]; }
  void fill(Rgb color, double alpha = 1.0);
  // Adds light (additive, for stars and glows), clipped to the picture.
  void add(int x, int y, Rgb light);
  // Lays colour over a pixel with the given coverage (straight "over").
  void over(int x, int y, Rgb color, double coverage);
  // Adds a soft round splat of light with a gaussian profile of the given radius.
  void splat(double cx, double cy, double radius, Rgb light);

 private:
  int w_, h_;
  std::vector<Rgb> rgb_;
  std::vector<double> alpha_;
};

// ---------------------------------------------------------------------------------------------
// Cairo surfaces.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface newSurface(int width, int height);  // ARGB32, fully transparent
Context newContext(const Surface& surface);
int surfaceWidth(const Surface& s);
int surfaceHeight(const Surface& s);
// Tone-maps a picture into a new surface, with a fine deterministic dither against banding.
Surface pictureToSurface(const Picture& picture, std::uint64_t ditherSeed);
// A Gaussian-like blur (three box passes) of every channel, in place.
void blur(const Surface& surface, double radius);
// Paints `source` onto `cr` at (x, y) with the given opacity.
void paintSurface(cairo_t* cr, const Surface& source, double x, double y, double alpha = 1.0);
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

void writePng(const Surface& surface, const std::string& path);
void writeJpeg(const Surface& surface, const std::string& path, int quality);
Surface readPng(const std::string& path);
Surface readJpeg(const std::string& path);

// ---------------------------------------------------------------------------------------------
// Sound: interleaved float samples at 44100 Hz.
inline constexpr int kSampleRate = 44100;
struct Sound {
  int channels = 1;
  std::vector<float> samples;
  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};
double peakOf(const Sound& sound);
void scaleTo(Sound& sound, double peak);  // scales so the largest sample is `peak`
void writeWav(const Sound& sound, const std::string& path);
void writeOgg(const Sound& sound, const std::string& path, float quality);

// ---------------------------------------------------------------------------------------------
// Assets: each part of the generator lists what it makes. `cost` orders the work (largest first)
// so the threads finish together.
struct Asset {
  std::string name;
  int cost = 1;
  std::function<void(const std::string& path)> make;
};
std::vector<Asset> backgroundAssets();
std::vector<Asset> panelAssets();
std::vector<Asset> buttonAssets();
std::vector<Asset> shipAssets();
std::vector<Asset> soundAssets();
std::vector<Asset> musicAssets();
// The application icon, "icon_<size>.png" at each size of the desktop's icon theme.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
// The browser build's home-screen icons, "web_icon_<size>.png" (the tile) and
// "web_icon_maskable_<size>.png" (the scene over the whole square) at Android's sizes, and
// "web_icon_apple_180.png" (the whole square, at iOS's size).
inline constexpr int kWebTileIconSizes[] = {192, 512};
inline constexpr int kWebMaskableIconSizes[] = {192, 512};
std::vector<Asset> iconAssets();

// Writes one PNG showing every image in `assetDir` on a checkerboard with its name.
void writeContactSheet(const std::string& assetDir, const std::vector<std::string>& names, const std::string& outPath);
// Writes one PNG per screen, composed from the assets in `assetDir` at the layout's places.
void writeMockups(const std::string& assetDir, const std::string& outDir);

}  // namespace quorvane::assetgen
