// Randomness, noise, colours and the float picture.
#include <algorithm>
#include <numeric>

#include "tools/assetgen/assetgen.h"

namespace quorvane::assetgen {

// Turns a 64-bit seed into repeatable numbers, builds gradient noise on them, and supplies the
// blending helpers and pixel painting the pictures use. The draws all come from next(), which
// moves the state on by one step, so adding, dropping or reordering a draw changes the numbers
// that follow it. Noise uses a generator only while it shuffles its table; after that its methods
// just read the table. Picture keeps colour and alpha in separate arrays, and its per-pixel
// writers ignore positions outside the picture, so shapes may hang over an edge.
std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits are as many as a double holds exactly; scaled by 2^-53 they reach at most 1 -
// 2^-53, so 1 is never returned.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

// Needs hi >= lo, with hi - lo + 1 fitting an int. A range of one value still uses up a draw.
int Rng::intRange(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }

double Rng::gauss() {
  // uniform() can return 0, whose logarithm is infinite; the floor limits results to about 7.4
  // either side of 0.
  const double u = std::max(uniform(), 1e-12);
  return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * kPi * uniform());
}

// ---------------------------------------------------------------------------------------------
// Improved Perlin noise over a seeded permutation.

Noise::Noise(std::uint64_t seed) : perm_(512) {
  std::vector<int> p(256);
  std::iota(p.begin(), p.end(), 0);
  Rng rng(seed);
  // Fisher-Yates shuffle: each step fixes entry i, so the table stays a permutation of 0..255.
  for (int i = 255; i > 0; --i) std::swap(p[i], p[rng.intRange(0, i)]);
  // The table is stored twice so that at() can add a coordinate to an entry without wrapping: the
  // largest index is 255 + 255 + 1 = 511.
  for (int i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

namespace {

// Runs from 0 to 1 with zero slope and curvature at both ends, which hides the seams between noise
// cells.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The low four bits choose a gradient along a cube edge, and the result is its dot product with
// the offset: hash 0 gives x + y, hash 1 gives y - x.
double grad3(int hash, double x, double y, double z) {
  const int h = hash & 15;
  const double u = h < 8 ? x : y;
  const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
  return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

// Rounds down before the cast, since a bare cast would take -0.3 to 0 instead of -1.
int floorInt(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

double Noise::at(double x, double y, double z) const {
  // The mask wraps negative cells too (-1 becomes 255), so the noise repeats every 256 units along
  // each axis.
  const int X = floorInt(x) & 255, Y = floorInt(y) & 255, Z = floorInt(z) & 255;
  x -= std::floor(x);
  y -= std::floor(y);
  z -= std::floor(z);
  const double u = fade(x), v = fade(y), w = fade(z);
  const auto& p = perm_;
  const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
  const int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
  return mix(mix(mix(grad3(p[AA], x, y, z), grad3(p[BA], x - 1, y, z), u),
                 mix(grad3(p[AB], x, y - 1, z), grad3(p[BB], x - 1, y - 1, z), u), v),
             mix(mix(grad3(p[AA + 1], x, y, z - 1), grad3(p[BA + 1], x - 1, y, z - 1), u),
                 mix(grad3(p[AB + 1], x, y - 1, z - 1), grad3(p[BB + 1], x - 1, y - 1, z - 1), u), v),
             w);
}

// Halfway between two lattice planes, so whole-number x and y are not pinned to zero as they would
// be at a whole z.
double Noise::at(double x, double y) const { return at(x, y, 0.5); }

double Noise::fbm(double x, double y, double z, int octaves) const {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * at(x, y, z);
    norm += amp;
    amp *= 0.5;
    // The factor just off 2 and the shifts keep the octaves' lattice points, where the noise is
    // zero, from lining up.
    x = x * 2.03 + 17.1;
    y = y * 2.03 + 5.3;
    z = z * 2.03 + 11.7;
  }
  // Needs at least one octave, or norm is zero. The 1.6 widens the averaged range, and nothing
  // clamps the result.
  return sum / norm * 1.6;
}

double Noise::fbm(double x, double y, int octaves) const { return fbm(x, y, 0.37, octaves); }

double Noise::ridged(double x, double y, double z, int octaves) const {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Folds the noise so that its zero crossings become crests of 1; squaring narrows them, with a
    // noise value of 0.5 giving 0.25.
    const double r = 1.0 - std::fabs(at(x, y, z));
    sum += amp * r * r;
    norm += amp;
    amp *= 0.5;
    x = x * 2.07 + 3.1;
    y = y * 2.07 + 9.4;
    z = z * 2.07 + 1.3;
  }
  return sum / norm;
}

// The edges must differ but may be reversed for a falling curve: smoothstep(170, 0, y) is 1 at y =
// 0 and 0 from 170 on.
double smoothstep(double edge0, double edge1, double x) {
  const double t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

double mix(double a, double b, double t) { return a + (b - a) * t; }

Rgb mix(Rgb a, Rgb b, double t) { return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }

Rgb rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// Needs at least one stop, in ascending order; t outside the stops takes the nearest end colour.
Rgb ramp(const std::vector<RampStop>& stops, double t) {
  if (t <= stops.front().at) return stops.front().color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      // Here t lies above the previous stop, so the divisor is positive even when two stops share
      // a position. Between stops at 0.2 and 0.6, t = 0.3 gives k = 0.25.
      const double k = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      return mix(stops[i - 1].color, stops[i].color, k);
    }
  }
  return stops.back().color;
}

// ---------------------------------------------------------------------------------------------

Picture::Picture(int width, int height)
    : w_(width),
      h_(height),
      rgb_(static_cast<std::size_t>(width) * height),
      alpha_(static_cast<std::size_t>(width) * height, 0.0) {}

void Picture::fill(Rgb color, double alpha) {
  std::fill(rgb_.begin(), rgb_.end(), color);
  std::fill(alpha_.begin(), alpha_.end(), alpha);
}

void Picture::add(int x, int y, Rgb light) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  Rgb& p = rgb(x, y);
  // Alpha stays as it was, and sums may pass 1 until the picture is tone-mapped.
  p = p + light;
}

void Picture::over(int x, int y, Rgb color, double coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
  Rgb& p = rgb(x, y);
  double& a = alpha(x, y);
  const double outA = coverage + a * (1 - coverage);
  if (outA <= 0) return;
  // Straight alpha needs the weighted sum divided by the new alpha: coverage 0.5 over alpha 0.5
  // gives 0.75, with the new colour weighing two thirds.
  p = (color * coverage + p * (a * (1 - coverage))) * (1.0 / outA);
  a = outA;
}

void Picture::splat(double cx, double cy, double radius, Rgb light) {
  // At three radii the light is down to about 1%, so the square's sides cut little; the 0.002 test
  // below trims its corners. The radius must be above zero.
  const int reach = static_cast<int>(std::ceil(radius * 3.0));
  const int x0 = static_cast<int>(std::floor(cx)), y0 = static_cast<int>(std::floor(cy));
  const double inv = 1.0 / (2.0 * radius * radius);
  for (int y = y0 - reach; y <= y0 + reach; ++y) {
    for (int x = x0 - reach; x <= x0 + reach; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double k = std::exp(-(dx * dx + dy * dy) * inv);
      if (k > 0.002) add(x, y, light * k);
    }
  }
}

}  // namespace quorvane::assetgen
