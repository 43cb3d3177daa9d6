#pragma once
// The galaxy map's rules, without a screen: where systems lie on the map, which are in reach of
// a jump, what their markers and the scanner panels show, and how a drag, a pinch or the mouse
// wheel moves the view.
//
//   travelInRange("Corvi");                     // from Sol in a new game: true (268 of 400)
//   MapView view = mapViewCentredOn(travelMapPosition(systemList.at(player.location)));
//   mapViewTouch(view, {1, GesturePhase::Began, p, p});   // a finger down on the backdrop
#include <map>
#include <optional>
#include <string>

#include "galaxy/solarsystem.h"

namespace quorvane {

// ---------------------------------------------------------------------------------------------
// Map geometry and the range

// A point of the map, in map units: 300 per stored galaxy unit, so 120 per catalogue unit.
struct MapPoint {
  double x = 0, y = 0;
  bool operator==(const MapPoint&) const = default;
};

inline constexpr double kMapUnitsPerGalaxyUnit = 300;
inline constexpr int kJourneyDistance = 20;  // AU still to fly when a journey starts

MapPoint travelMapPosition(const SystemRecord& system);
double travelMapDistance(MapPoint a, MapPoint b);
// The jump range in map units: 100 per unit of base range plus the navigation upgrade's range.
double travelRange();
// Whether the named system is within range of the player's location (equality is in range).
// An unknown system, or an unknown location, is out of range after an "ERROR: " line.
bool travelInRange(const std::string& systemName);

// What a jump does to the ship before the galaxy ticks: one more jump counted, the shields full,
// the hull repaired, and the inspection flag cleared for the journey ahead.
void travelRefitForJump();

// The marker picture of a system's colour: its normal and its selected frame.
struct MarkerImages {
  std::string normal;
  std::string selected;
};
MarkerImages travelMarkerImages(const std::string& color);

// The scanner's panels: the three populations (scanning level 1 and up) and the economic events
// (level 5), the keys exactly as stored.
inline constexpr int kScanLevelPopulation = 1;
inline constexpr int kScanLevelEvents = 5;
std::string travelPopulationText(const SystemRecord& system);
std::string travelEventsText(const SystemRecord& system);

// ---------------------------------------------------------------------------------------------
// Drag and pinch

inline constexpr double kMapMinScale = 0.2;
inline constexpr double kMapMaxScale = 2;
// Where the map puts the current system when it opens.
inline constexpr MapPoint kMapHome{640, 400};

// How the map is looked at: pan offset and zoom, with the gesture under way.
struct MapView {
  MapPoint offset;       // at the end of the last gesture
  MapPoint liveOffset;   // shown during a drag
  double baseScale = 1;  // at the end of the last gesture
  double liveScale = 1;  // shown now, within kMapMinScale..kMapMaxScale
  bool holdsGesture = false;
  std::map<int, MapPoint> touches;      // the gesture's fingers at their last recorded points
  std::optional<double> pinchDistance;  // while a pinch is under way
  MapPoint shownOffset;                 // the offset the markers were last placed with
};

// The view of a freshly opened map: scale 1, the current system at kMapHome.
MapView mapViewCentredOn(MapPoint current);
// Where a map point is drawn on the screen for the view as last placed.
MapPoint mapViewScreenPoint(const MapView& view, MapPoint map);
// Markers and labels are never drawn above their natural size; the range circle is.
double mapViewMarkerScale(const MapView& view);

// One phase of a touch on the backdrop, in screen units; a cancelled touch counts as ended.
enum class GesturePhase { Began, Moved, Ended };
struct GestureTouch {
  int id = 0;
  GesturePhase phase = GesturePhase::Began;
  MapPoint start;  // where the touch began
  MapPoint pos;    // where it is now
};

// What a touch did to the gesture, so the screen knows what to hold and redraw.
enum class GestureStep { Ignored, Started, Updated, Ended };
// One touch phase reaching the backdrop. The first touch starts a gesture that takes every touch;
// a second touch starts a pinch; lifting any finger of the gesture ends all of it. Fingers left
// down from an ended gesture are ignored for good.
GestureStep mapViewTouch(MapView& view, const GestureTouch& touch);
// A mouse-wheel turn (desktops have no second finger): zooms by a tenth per notch about the
// screen point `pivot`, within the same limits. Ignored while a gesture is under way.
bool mapViewWheel(MapView& view, double notches, MapPoint pivot);

}  // namespace quorvane
