#pragma once
// Painting space: star fields, nebulae, suns and lit planets with atmospheres, clouds and rings.
#include <functional>

#include "tools/assetgen/assetgen.h"

namespace quorvane::assetgen {

struct SpaceLook {
  std::uint64_t seed = 1;
  Rgb baseTop = {0.012, 0.025, 0.06};
  Rgb baseBottom = {0.02, 0.04, 0.09};
  Rgb nebulaA = {0.10, 0.45, 0.55};  // two hues the clouds drift between
  Rgb nebulaB = {0.35, 0.15, 0.55};
  double nebulaStrength = 0.9;
  double nebulaScale = 2.6;  // features per picture width
  double nebulaCover = 0.5;  // 0: a few wisps, 1: clouds almost everywhere
  int dimStars = 2400;
  int brightStars = 12;
  // A band of denser stars and haze across the picture (a galaxy's disc), as a line through
  // (bandX, bandY) at bandAngle; bandStrength 0 leaves it out.
  double bandX = 640, bandY = 380, bandAngle = -0.35, bandStrength = 0;
};
void paintSpace(Picture& pic, const SpaceLook& look);

// A sun's glow: a hot core and a wide soft halo with faint rays.
void paintSun(Picture& pic, double x, double y, double radius, Rgb color, double strength);

struct SurfaceSample {
  Rgb albedo = {};
  double specular = 0;  // 0 dry land .. 1 open water
  double lights = 0;    // city lights on the night side, 0..1
};

struct RingLook {
  double inner = 0, outer = 0;  // in planet radii; outer 0: no rings
  double flatten = 0.22;        // minor axis over major axis of the ring ellipse
  double roll = -0.18;          // rotation of the ring plane on the picture, radians
  Rgb color = {0.85, 0.75, 0.6};
  double opacity = 0.8;
};

struct PlanetLook {
  std::uint64_t seed = 1;
  double cx = 640, cy = 400, radius = 300;
  double lightX = -0.72, lightY = -0.45, lightZ = 0.45;  // towards the sun (y grows down)
  double spin = 0.0, tilt = 0.25;                        // orientation of the surface
  double lean = 0.0;  // turns the poles towards (+) or away from the viewer, for horizon views
  std::function<SurfaceSample(const Noise&, double x, double y, double z)> surface = {};
  // Cloud cover 0..1 at a point of the sphere; empty: no clouds.
  std::function<double(const Noise&, double x, double y, double z)> clouds = {};
  Rgb cloudColor = {0.95, 0.97, 1.0};
  Rgb atmosphere = {0.35, 0.65, 1.0};
  double atmosphereStrength = 1.0;
  double haloWidth = 0.06;  // of the radius
  Rgb nightLightColor = {1.0, 0.75, 0.4};
  Rgb duskColor = {1.0, 0.45, 0.2};  // the warm band along the terminator
  double ambient = 0.015;
  RingLook rings = {};
};
void paintPlanet(Picture& pic, const PlanetLook& look);

// Ready-made surfaces.
SurfaceSample terranSurface(const Noise& n, double x, double y, double z);
SurfaceSample lushSurface(const Noise& n, double x, double y, double z);
SurfaceSample desertSurface(const Noise& n, double x, double y, double z);
SurfaceSample oceanSurface(const Noise& n, double x, double y, double z);
SurfaceSample gasGiantSurface(const Noise& n, double x, double y, double z);
SurfaceSample rockSurface(const Noise& n, double x, double y, double z);
SurfaceSample iceSurface(const Noise& n, double x, double y, double z);
double earthClouds(const Noise& n, double x, double y, double z);
double stormClouds(const Noise& n, double x, double y, double z);
double thinClouds(const Noise& n, double x, double y, double z);

}  // namespace quorvane::assetgen
