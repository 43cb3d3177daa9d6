// Star fields, nebulae, suns and planets, painted per pixel into a float picture.
#include "tools/assetgen/space.h"

#include <algorithm>

namespace quorvane::assetgen {

namespace {

// The scale runs opposite to physical temperature: 0 gives blue-white stars, 1 orange ones.
Rgb starColor(double temperature) {
  return ramp(
      {{0.0, {0.62, 0.76, 1.0}}, {0.45, {0.92, 0.96, 1.0}}, {0.75, {1.0, 0.96, 0.88}}, {1.0, {1.0, 0.78, 0.55}}},
      temperature);
}

// Nebula light and dust at one pixel, in picture-width units.
Rgb nebulaAt(const Noise& n, const SpaceLook& look, double u, double v) {
  // qx and qy are two noise fields, the second sampled at an offset so that they differ. They bend
  // the coordinates of d below, which pulls the clouds into filaments instead of round blobs.
  const double qx = n.fbm(u, v, 1.7, 4);
  const double qy = n.fbm(u + 5.2, v + 1.3, 1.7, 4);
  const double d = n.fbm(u + 1.5 * qx, v + 1.5 * qy, 2.9, 6);
  // Sampled at 0.4 of the scale, so it varies slowly and decides which large areas hold nebula at
  // all.
  const double big = n.fbm(u * 0.4 + 9.0, v * 0.4 + 3.0, 4.1, 3) * 0.5 + 0.5;
  // Raising nebulaCover lowers both thresholds: at 0 the gas appears between 0.62 and 0.95 of
  // `big`, at 1 already between 0.12 and 0.45.
  const double cover = smoothstep(0.62 - look.nebulaCover * 0.5, 0.95 - look.nebulaCover * 0.5, big);
  const double density = std::pow(smoothstep(-0.35, 0.85, d), 1.7) * cover;
  const double dust = smoothstep(0.45, 0.8, n.fbm(u * 1.9 + 3.0, v * 1.9 + 7.0, 0.9, 5) * 0.5 + 0.5);
  // Reuses qy, so the colour changes follow the same folds that shape the gas.
  const Rgb hue = mix(look.nebulaA, look.nebulaB, clamp01(0.5 + 1.1 * qy));
  // Cubing confines the whitish core to the thickest gas: density 1 gives a factor of 0.5, density
  // 0.5 only 0.06.
  const Rgb core = mix(hue, Rgb{1, 1, 1}, 0.35) * (std::pow(density, 3.0) * 0.5);
  // Dust takes away up to 60% of the light, and is weighted by cover so it acts where there is
  // nebula.
  return (hue * density + core) * (look.nebulaStrength * (1.0 - 0.6 * dust * cover));
}

double bandDistance(const SpaceLook& look, double x, double y, double h) {
  // Perpendicular distance from the line through (bandX, bandY) at bandAngle. Positions are in
  // pixels and the result in picture heights; at angle 0 it is simply |y - bandY| / h.
  return std::fabs((x - look.bandX) * std::sin(look.bandAngle) - (y - look.bandY) * std::cos(look.bandAngle)) / h;
}

void paintStar(Picture& pic, double x, double y, double brightness, Rgb color, bool spikes) {
  pic.splat(x, y, 0.55 + 0.5 * brightness, color * (1.4 * brightness));
  if (!spikes) return;
  // Two wide, very faint splats give the bright stars a glow around the core.
  pic.splat(x, y, 4.5, color * 0.05);
  pic.splat(x, y, 12.0, color * 0.008);
  const int length = static_cast<int>(18 + 30 * brightness);
  // Arms grow with brightness, up to 48 pixels, and fade to about 2% of their starting strength at
  // the tip. They begin at 2 because the core already covers the centre.
  for (int k = 2; k < length; ++k) {
    const double fall = std::exp(-4.0 * k / length) * 0.35 * brightness;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      pic.splat(x + dx * k, y + dy * k, 0.6, color * fall);
  }
}

void paintStars(Picture& pic, const SpaceLook& look) {
  // The seed fixes the whole field, but stars share one random sequence: adding or removing a draw
  // anywhere moves the stars after it.
  Rng rng(look.seed * 7919 + 13);
  const int w = pic.width(), h = pic.height();
  for (int i = 0; i < look.dimStars; ++i) {
    double x = rng.range(0, w), y = rng.range(0, h);
    // At full strength about 45% of the dim stars are moved from their uniform position into the
    // band. Without a band the chance is not drawn at all.
    if (look.bandStrength > 0 && rng.chance(0.45 * look.bandStrength)) {
      // `along` spans more than the picture so that a slanted band still reaches the edges; some
      // of these stars land outside it.
      const double along = rng.range(-1.2, 1.2) * w, across = rng.gauss() * 0.07 * h;
      // Rotates the pair onto the line that bandDistance() measures from, so the stars gather
      // where the haze is.
      x = look.bandX + along * std::cos(look.bandAngle) - across * std::sin(look.bandAngle);
      y = look.bandY + along * std::sin(look.bandAngle) + across * std::cos(look.bandAngle);
    }
    // The fifth power makes most stars faint: a middling draw of 0.5 gives about 0.12, while the
    // top of the range is 0.85.
    const double b = 0.10 + 0.75 * std::pow(rng.uniform(), 5.0);
    paintStar(pic, x, y, b, starColor(rng.uniform()), false);
  }
  for (int i = 0; i < look.brightStars; ++i) {
    // The 20 pixel margin keeps the cores of spiked stars off the border, and needs a picture more
    // than 40 pixels wide and high.
    const double x = rng.range(20, w - 20), y = rng.range(20, h - 20);
    paintStar(pic, x, y, rng.range(0.55, 1.0), starColor(rng.range(0.1, 0.9)), true);
  }
}

}  // namespace

// Sets each pixel's colour and alpha outright, so it has to come before paintSun() and
// paintPlanet(), which build on what is already in the picture.
void paintSpace(Picture& pic, const SpaceLook& look) {
  const Noise noise(look.seed);
  const int w = pic.width(), h = pic.height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Both axes are divided by the width, so the noise is not stretched in a picture that isn't
      // square.
      const double u = x * look.nebulaScale / w, v = y * look.nebulaScale / w;
      Rgb c = mix(look.baseTop, look.baseBottom, static_cast<double>(y) / h);
      c = c + nebulaAt(noise, look, u, v);
      if (look.bandStrength > 0) {
        const double d = bandDistance(look, x, y, h);
        // A Gaussian across the band: full on its centre line, about 61% at a tenth of the picture
        // height away.
        const double haze = std::exp(-(d * d) / 0.02) * look.bandStrength;
        const double grain = 0.6 + 0.4 * noise.fbm(u * 3 + 1, v * 3 + 2, 5.5, 4);
        c = c + mix(look.nebulaA, Rgb{0.9, 0.85, 0.8}, 0.5) * (0.30 * haze * grain);
      }
      pic.rgb(x, y) = c;
      pic.alpha(x, y) = 1.0;
    }
  }
  // Must follow the loop, which would otherwise overwrite the stars.
  paintStars(pic, look);
}

void paintSun(Picture& pic, double x, double y, double radius, Rgb color, double strength) {
  // At 14 radii the wide halo is down to about 1% of `strength`, faint enough to end the box
  // there. A sun far outside the picture leaves the clipped box empty.
  const int reach = static_cast<int>(radius * 14);
  const int x0 = std::max(0, static_cast<int>(x) - reach), x1 = std::min(pic.width(), static_cast<int>(x) + reach);
  const int y0 = std::max(0, static_cast<int>(y) - reach), y1 = std::min(pic.height(), static_cast<int>(y) + reach);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      const double dx = px + 0.5 - x, dy = py + 0.5 - y;
      const double d = std::sqrt(dx * dx + dy * dy) / radius;
      // The absolute value of cos(3a) peaks six times per turn, giving six rays; the 12th power
      // narrows them and 0.4 turns them off the axes.
      const double rays = 1.0 + 0.45 * std::pow(std::fabs(std::cos(3.0 * std::atan2(dy, dx) + 0.4)), 12.0);
      const double core = std::exp(-d * d * 2.0) * 1.6;
      // A tight halo carries the rays, and a wider, weaker one without rays softens the outer
      // glow.
      const double halo = 0.35 * std::exp(-d / 2.2) * rays + 0.07 * std::exp(-d / 7.0);
      pic.add(px, py, (mix(color, Rgb{1, 1, 1}, 0.6) * core + color * halo) * strength);
    }
  }
}

namespace {

// In picture space x points right, y down and z towards the viewer, with the planet as the unit
// sphere.
struct Vec3 {
  double x, y, z;
};

// Needs a vector of non-zero length, as it divides by that length.
Vec3 normalised(Vec3 v) {
  const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}

double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The point of the surface texture under a point of the visible sphere.
Vec3 toSurface(const PlanetLook& look, Vec3 n) {
  // Three turns in a fixed order: lean about x, tilt about z, then spin about y. Spin comes last
  // so that it rolls the surface around its own axis; done earlier, it would swing the poles as
  // well.
  const double cl = std::cos(look.lean), sl = std::sin(look.lean);
  n = {n.x, n.y * cl - n.z * sl, n.y * sl + n.z * cl};
  const double ct = std::cos(look.tilt), st = std::sin(look.tilt);
  const Vec3 t{n.x * ct - n.y * st, n.x * st + n.y * ct, n.z};
  const double cs = std::cos(look.spin), ss = std::sin(look.spin);
  return {t.x * cs + t.z * ss, t.y, -t.x * ss + t.z * cs};
}

// A density of 0 means no ring at this pixel. `front` tells paintPlanet() whether to lay the ring
// over the planet or beneath it.
struct RingSample {
  double density = 0;
  Rgb color;
  bool front = false;
};

RingSample ringAt(const PlanetLook& look, const Noise& noise, double dx, double dy, Vec3 light) {
  const RingLook& r = look.rings;
  RingSample s;
  // An outer radius of 0 or less switches the rings off.
  if (r.outer <= 0) return s;
  const double cr = std::cos(-r.roll), sr = std::sin(-r.roll);
  const double u = dx * cr - dy * sr, v = dx * sr + dy * cr;
  // Undoes the squash of the tilted ring, so rr is the true distance in planet radii: with flatten
  // 0.3, a point at v = 0.45 lies at 1.5. flatten must be above 0, and at most 1 for the square
  // root further down.
  const double rr = std::sqrt(u * u + (v / r.flatten) * (v / r.flatten));
  if (rr < r.inner || rr > r.outer) return s;
  const double t = (rr - r.inner) / (r.outer - r.inner);
  const double edges = smoothstep(0.0, 0.04, t) * smoothstep(1.0, 0.93, t);
  const double bands = 0.55 + 0.45 * noise.fbm(rr * 9.0, 0.5, 3.3, 4);
  // A dark division at 62% of the way out, where 85% of the density is taken away.
  const double gap = 1.0 - 0.85 * std::exp(-std::pow((t - 0.62) / 0.025, 2.0));
  s.density = clamp01(r.opacity * edges * bands * gap);
  s.front = v > 0;
  // The ring point in space (the ring plane leans towards the viewer below the planet), and
  // whether the planet stands between it and the sun.
  const Vec3 p{u, v, (v / r.flatten) * std::sqrt(1.0 - r.flatten * r.flatten)};
  // The light gets the same turn as the ring point, so the two can be compared.
  const Vec3 l{light.x * cr - light.y * sr, light.x * sr + light.y * cr, light.z};
  // A ray from the ring point to the sun, tested against the unit sphere. b < 0 means the planet
  // lies sunward and b * b - c > 0 that the ray hits it. With p = (2, 0, 0) and l = (-1, 0, 0), b
  // = -2 and c = 3, so the test value is 1 and the point is in shadow.
  const double b = dot(p, l), c = dot(p, p) - 1.0;
  const double inShadow = (b < 0 && b * b - c > 0) ? smoothstep(0.0, 0.02, b * b - c) : 0.0;
  s.color = r.color * ((0.7 + 0.5 * noise.at(rr * 23.0, 1.7)) * (1.0 - 0.8 * inShadow));
  return s;
}

// Layers light in the order it is stacked: ground and glint, clouds over them, then dusk, town
// lights and air. Lighting uses the normal as seen, while the surface and clouds use the rotated
// point.
Rgb planetColor(const PlanetLook& look, const Noise& noise, Vec3 n, Vec3 light) {
  const double ndl = dot(n, light);
  const Vec3 p = toSurface(look, n);
  // Called without a check, unlike the clouds below, so a look has to supply a surface.
  const SurfaceSample s = look.surface(noise, p.x, p.y, p.z);
  // The 0.04 lets daylight reach slightly past the terminator: at ndl = 0 the value is still about
  // 0.06.
  const double diff = std::pow(clamp01((ndl + 0.04) / 1.04), 0.85);
  Rgb lit = s.albedo * (diff + look.ambient);
  // The viewer is along +z, so adding 1 to the light's z gives the direction halfway between light
  // and viewer.
  const Vec3 halfway = normalised({light.x, light.y, light.z + 1.0});
  const double highlight = s.specular * std::pow(std::max(0.0, dot(n, halfway)), 50.0) * (diff > 0 ? 0.55 : 0.0);
  lit = lit + Rgb{1.0, 0.96, 0.88} * highlight;
  double cover = 0;
  if (look.clouds) {
    cover = look.clouds(noise, p.x, p.y, p.z);
    // Clouds cover the glint as well as the ground, and `cover` is kept so that they dim the town
    // lights too.
    lit = mix(lit, look.cloudColor * (diff * 1.02 + look.ambient), cover);
  }
  // A narrow band around the terminator, brightest just on its lit side and strengthened towards
  // the limb below.
  const double dusk = std::exp(-std::pow((ndl - 0.02) / 0.09, 2.0));
  lit = lit + look.duskColor * (dusk * 0.09 * look.atmosphereStrength * (0.3 + 0.7 * (1.0 - n.z)));
  // Fully night below -0.12 and fully day above 0.06, so towns come on gradually through dusk.
  const double night = 1.0 - smoothstep(-0.12, 0.06, ndl);
  lit = lit + look.nightLightColor * (s.lights * night * (1.0 - cover) * 0.85);
  // n.z is 1 at the disc's centre and near 0 at the limb, so the power keeps this haze at the
  // edge; the second factor removes it deep in the night.
  const double rim = std::pow(1.0 - n.z, 2.6) * smoothstep(-0.35, 0.55, ndl);
  lit = lit + look.atmosphere * (rim * 0.85 * look.atmosphereStrength + 0.04 * diff * look.atmosphereStrength);
  return lit;
}

// The glow of the atmosphere beyond the limb, brightest on the lit side.
Rgb haloAt(const PlanetLook& look, double dx, double dy, double d, Vec3 light) {
  const double outside = (d - 1.0) / look.haloWidth;
  if (outside <= 0) return {};
  // The small constant prevents a division by zero when the light points straight along z.
  // `facing` is then 0 and the glow is even all round.
  const double l2 = std::sqrt(light.x * light.x + light.y * light.y) + 1e-9;
  const double facing = (dx / d * light.x + dy / d * light.y) / l2;
  const double lit = 0.12 + 0.88 * smoothstep(-0.6, 0.8, facing);
  return look.atmosphere * (look.atmosphereStrength * 0.55 * std::exp(-outside * 1.6) * lit);
}

}  // namespace

void paintPlanet(Picture& pic, const PlanetLook& look) {
  const Noise noise(look.seed);
  const Vec3 light = normalised({look.lightX, look.lightY, look.lightZ});
  // Far enough for the halo or the rings, whichever is larger. After five halo widths the glow has
  // fallen to e^-8, so the cut is invisible.
  const double reach = look.radius * std::max(1.0 + look.haloWidth * 5.0, look.rings.outer + 0.05);
  const int x0 = std::max(0, static_cast<int>(look.cx - reach)),
            x1 = std::min(pic.width(), static_cast<int>(look.cx + reach) + 1);
  const int y0 = std::max(0, static_cast<int>(look.cy - reach)),
            y1 = std::min(pic.height(), static_cast<int>(look.cy + reach) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Pixel centres, measured in planet radii, so the limb is at d = 1.
      const double dx = (x + 0.5 - look.cx) / look.radius, dy = (y + 0.5 - look.cy) / look.radius;
      const double d = std::sqrt(dx * dx + dy * dy);
      Rgb c = pic.rgb(x, y);
      const RingSample ring = ringAt(look, noise, dx, dy, light);
      // Layers go from back to front: far half of the ring, planet, halo, then near half of the
      // ring. Another order would put the far side over the disc.
      if (ring.density > 0 && !ring.front) c = mix(c, ring.color, ring.density);
      // Softens the limb across one pixel: 0.5 exactly at d = 1, and 0.3 for d = 1.002 on a planet
      // of radius 100.
      const double coverage = clamp01((1.0 - d) * look.radius + 0.5);
      if (coverage > 0) {
        // Edge pixels may have d slightly above 1, where the square root below would fail. The
        // clamp keeps n.z at about 0.03 or more.
        const double dd = std::min(d, 0.9995);
        const Vec3 n{dx * dd / std::max(d, 1e-9), dy * dd / std::max(d, 1e-9), std::sqrt(1.0 - dd * dd)};
        c = mix(c, planetColor(look, noise, n, light), coverage);
      }
      if (d > 0) c = c + haloAt(look, dx, dy, d, light);
      if (ring.density > 0 && ring.front) c = mix(c, ring.color, ring.density);
      pic.rgb(x, y) = c;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Surfaces. Points are on the unit sphere; y is the spin axis.

namespace {

// An earth-like world: seas below `sea`, coasts, plains, forests, highlands and snow, dry
// regions and polar caps; towns light up its night side.
struct TerrainLook {
  // Compared with raw noise, so a lower value means more land: kLush uses -0.12, kTerran 0.06.
  double sea;
  // Water stops are keyed by depth below `sea` and land stops by height above it, so moving `sea`
  // keeps the shore colours at the shore.
  std::vector<RampStop> water;
  std::vector<RampStop> land;
  Rgb dryLand;
  double dryness;
};

SurfaceSample terrain(const Noise& n, double x, double y, double z, const TerrainLook& look) {
  const double warp = 0.45 * n.fbm(x * 1.2 + 10, y * 1.2, z * 1.2, 3);
  // The same warp is added on one axis and subtracted on another, which shears the coasts into
  // less regular shapes.
  const double e = n.fbm(x * 1.7 + warp, y * 1.7 - warp, z * 1.7, 7);
  SurfaceSample s;
  if (e < look.sea) {
    s.albedo = ramp(look.water, look.sea - e);
    s.specular = 1.0;
  } else {
    const double h = e - look.sea;
    s.albedo = ramp(look.land, h);
    const double dry = smoothstep(0.15, 0.45, n.fbm(x * 2.3 + 20, y * 2.3, z * 2.3, 4));
    // Dry regions fade out between heights 0.3 and 0.5, leaving highlands and snow in their own
    // colours.
    s.albedo = mix(s.albedo, look.dryLand, dry * (1.0 - smoothstep(0.3, 0.5, h)) * look.dryness);
    const double regions = smoothstep(0.5, 0.75, n.at(x * 9 + 4, y * 9, z * 9) * 0.5 + 0.5);
    const double towns = smoothstep(0.62, 0.8, n.at(x * 95, y * 95, z * 95) * 0.5 + 0.5);
    // Light needs a populated region and a fine speck within it, on land above the shoreline and
    // below the highlands.
    s.lights = regions * towns * smoothstep(0.0, 0.02, h) * (1.0 - smoothstep(0.25, 0.4, h));
  }
  // y is the sine of the latitude, so ice sets in at roughly 53 to 62 degrees. The noise frays its
  // edge.
  const double cap = smoothstep(0.80, 0.88, std::fabs(y) + 0.07 * n.fbm(x * 6, y * 6, z * 6, 3));
  s.albedo = mix(s.albedo, Rgb{0.90, 0.94, 0.98}, cap);
  // Ice over the sea keeps 30% of the water's gloss.
  s.specular *= 1.0 - cap * 0.7;
  return s;
}

// Values follow the field order of TerrainLook. Snow at 0.62 above a sea of 0.06 needs a noise
// value of about 0.68.
const TerrainLook kTerran = {0.06,
                             {{0.0, {0.10, 0.36, 0.42}}, {0.08, {0.04, 0.20, 0.36}}, {0.5, {0.02, 0.07, 0.20}}},
                             {{0.0, {0.60, 0.56, 0.40}},
                              {0.025, {0.24, 0.44, 0.17}},
                              {0.18, {0.12, 0.30, 0.11}},
                              {0.36, {0.42, 0.36, 0.22}},
                              {0.52, {0.44, 0.40, 0.38}},
                              {0.62, {0.92, 0.94, 0.96}}},
                             {0.64, 0.52, 0.32},
                             0.85};

// A jungle world: most of it land, green from coast to mountain, with shallow jade seas.
const TerrainLook kLush = {-0.12,
                           {{0.0, {0.16, 0.48, 0.40}}, {0.08, {0.06, 0.30, 0.30}}, {0.5, {0.02, 0.12, 0.16}}},
                           {{0.0, {0.52, 0.56, 0.34}},
                            {0.03, {0.26, 0.50, 0.16}},
                            {0.2, {0.12, 0.36, 0.10}},
                            {0.42, {0.20, 0.40, 0.14}},
                            {0.6, {0.40, 0.42, 0.30}},
                            {0.72, {0.88, 0.92, 0.90}}},
                           {0.46, 0.50, 0.22},
                           0.6};

}  // namespace

SurfaceSample terranSurface(const Noise& n, double x, double y, double z) { return terrain(n, x, y, z, kTerran); }

SurfaceSample lushSurface(const Noise& n, double x, double y, double z) { return terrain(n, x, y, z, kLush); }

SurfaceSample desertSurface(const Noise& n, double x, double y, double z) {
  const double e = n.fbm(x * 2.0, y * 2.0, z * 2.0, 6) * 0.5 + 0.5;
  const double r = n.ridged(x * 2.6 + 4, y * 2.6, z * 2.6, 5);
  SurfaceSample s;
  s.albedo = ramp({{0.0, {0.30, 0.08, 0.05}},
                   {0.38, {0.58, 0.20, 0.09}},
                   {0.62, {0.76, 0.38, 0.18}},
                   {0.85, {0.86, 0.60, 0.42}},
                   {1.0, {0.92, 0.78, 0.62}}},
                  e + 0.08 * n.fbm(x * 14, y * 14, z * 14, 3));
  const double canyon = smoothstep(0.70, 0.92, r);
  // Multiplies instead of painting a fixed colour, so canyon floors keep the tint of the sand
  // around them, darker and redder.
  s.albedo = mix(s.albedo, s.albedo * Rgb{0.45, 0.32, 0.30}, canyon);
  const double cap = smoothstep(0.90, 0.95, std::fabs(y) + 0.04 * n.fbm(x * 8, y * 8, z * 8, 2));
  s.albedo = mix(s.albedo, Rgb{0.92, 0.88, 0.86}, cap);
  return s;
}

SurfaceSample oceanSurface(const Noise& n, double x, double y, double z) {
  const double warp = 0.5 * n.fbm(x * 1.4 + 3, y * 1.4, z * 1.4, 3);
  const double e = n.fbm(x * 1.9 + warp, y * 1.9, z * 1.9 - warp, 6);
  // A high sea level leaves just the tallest noise peaks as islands.
  const double sea = 0.30;
  SurfaceSample s;
  if (e < sea) {
    s.albedo = ramp(
        {{0.0, {0.10, 0.55, 0.66}}, {0.07, {0.05, 0.30, 0.56}}, {0.4, {0.02, 0.10, 0.34}}, {0.9, {0.01, 0.05, 0.20}}},
        sea - e);
    s.specular = 1.0;
  } else {
    s.albedo = ramp({{0.0, {0.70, 0.68, 0.55}}, {0.03, {0.22, 0.40, 0.30}}, {0.2, {0.38, 0.40, 0.36}}}, e - sea);
    s.lights = smoothstep(0.62, 0.8, n.at(x * 95, y * 95, z * 95) * 0.5 + 0.5);
  }
  const double cap = smoothstep(0.70, 0.80, std::fabs(y) + 0.08 * n.fbm(x * 5, y * 5, z * 5, 3));
  s.albedo = mix(s.albedo, Rgb{0.86, 0.93, 1.0}, cap);
  // Full ice loses all gloss here, unlike the caps in terrain().
  s.specular *= 1.0 - cap;
  return s;
}

SurfaceSample gasGiantSurface(const Noise& n, double x, double y, double z) {
  // y is scaled three times as much as x and z, which draws the turbulence out along the bands.
  const double turbulence = n.fbm(x * 3, y * 9, z * 3, 5);
  // The bands follow this disturbed latitude instead of y itself, which makes their edges wavy.
  const double lat = y + 0.045 * turbulence + 0.012 * n.fbm(x * 14, y * 34, z * 14, 3);
  const double bands = 0.5 + 0.5 * std::sin(lat * 23.0 + 1.2 * n.at(0.3, lat * 5.0, 0.7));
  const double fine = 0.5 + 0.5 * std::sin(lat * 61.0 + 2.0 * turbulence);
  // The slowest of the three waves picks the colour, within 0.05 to 0.95 of the ramp; the two
  // faster ones merely darken it.
  const double t = 0.5 + 0.45 * std::sin(lat * 8.3 + 0.9 * turbulence + 0.6);
  Rgb c = ramp({{0.0, {0.46, 0.29, 0.16}},
                {0.3, {0.72, 0.52, 0.30}},
                {0.55, {0.88, 0.74, 0.50}},
                {0.8, {0.80, 0.60, 0.26}},
                {1.0, {0.94, 0.87, 0.70}}},
               t);
  c = c * (0.78 + 0.22 * bands) * (0.93 + 0.07 * fine);
  // A great storm: a swirl of rust in the southern bands.
  const double lon = std::atan2(x, z);
  // Offsets from the storm's centre in units of its size, wider than tall. The jump of atan2 at
  // the far side of the planet is many units away, where the storm's weight is practically nil.
  const double sx = (lon - 0.35) / 0.30, sy = (y + 0.30) / 0.11;
  const double storm = std::exp(-(sx * sx + sy * sy) * 1.4);
  // The phase grows with radius and turns with angle, which gives two spiral arms. The factor 2
  // must stay a whole number, or a seam would show where atan2 wraps.
  const double swirl = 0.5 + 0.5 * std::sin(std::sqrt(sx * sx + sy * sy) * 9.0 - std::atan2(sy, sx) * 2.0);
  c = mix(c, mix(Rgb{0.78, 0.36, 0.18}, Rgb{0.95, 0.70, 0.50}, swirl), storm * 0.9);
  SurfaceSample s;
  s.albedo = c;
  return s;
}

SurfaceSample rockSurface(const Noise& n, double x, double y, double z) {
  const double base = 0.42 + 0.16 * n.fbm(x * 3, y * 3, z * 3, 5);
  const double craters = smoothstep(0.62, 0.9, n.ridged(x * 5 + 2, y * 5, z * 5, 3));
  // Craters darken the grey by at most 0.14, and fine noise adds grain.
  const double v = base - 0.14 * craters + 0.05 * n.at(x * 30, y * 30, z * 30);
  SurfaceSample s;
  s.albedo = Rgb{v, v * 0.97, v * 0.94};
  return s;
}

SurfaceSample iceSurface(const Noise& n, double x, double y, double z) {
  const double cracks = smoothstep(0.75, 0.95, n.ridged(x * 4, y * 4, z * 4, 4));
  const double tone = 0.80 + 0.12 * n.fbm(x * 2.5, y * 2.5, z * 2.5, 4);
  SurfaceSample s;
  // Cracks are tinted blue at 80% so the ice still shows through them.
  s.albedo = mix(Rgb{tone * 0.86, tone * 0.94, tone}, Rgb{0.45, 0.62, 0.78}, cracks * 0.8);
  s.specular = 0.3;
  return s;
}

double earthClouds(const Noise& n, double x, double y, double z) {
  const double w = n.fbm(x * 1.5 + 5, y * 1.5, z * 1.5, 3);
  // The warp moves x and z in opposite directions, curling the cloud banks.
  const double c = n.fbm(x * 2.6 + 0.8 * w, y * 2.4, z * 2.6 - 0.8 * w, 7);
  return smoothstep(0.05, 0.45, c) * 0.92;
}

double stormClouds(const Noise& n, double x, double y, double z) {
  // Two separate warp fields, used below at 1.4 instead of 0.8, give more violent swirls than
  // earthClouds(), and the lower threshold gives more cover.
  const double wx = n.fbm(x * 1.3 + 1, y * 1.3, z * 1.3, 3), wz = n.fbm(x * 1.3, y * 1.3 + 4, z * 1.3, 3);
  const double c = n.fbm(x * 2.4 + 1.4 * wx, y * 2.6, z * 2.4 + 1.4 * wz, 7);
  return smoothstep(0.0, 0.4, c) * 0.95;
}

double thinClouds(const Noise& n, double x, double y, double z) {
  // The higher scale on y flattens the clouds into streaks, and the cap of 0.3 keeps them
  // translucent.
  return smoothstep(0.25, 0.7, n.fbm(x * 2.0 + 7, y * 4.0, z * 2.0, 4)) * 0.3;
}

}  // namespace quorvane::assetgen
