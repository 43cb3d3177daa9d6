#pragma once
// The galaxy map: every star system as a tappable marker with its name, the navigation range
// around the current system, and what the scanner shows of the selected system. The player picks
// a system in range and confirms it with "jump" or a second tap, which starts the journey. It is
// the scene of the event "openTravel".
//
//   registerTravelEvent();   // once at program start
//   addEvent("openTravel");  // "travel" on the system main screen, through its tutorial
//   ...                      // tap "Corvi", then "jump": the jump queues
//                            // "openCombat" {"Corvi", 20} and closes the map
//
// The rules below (range, map geometry, marker art, panel texts, the jump's changes to the game
// and the drag and pinch maths) run without a screen.
#include <map>
#include <optional>
#include <string>

#include "galaxy/solarsystem.h"
#include "platform/display.h"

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

// The marker picture of a system's colour: its normal and its selected frame.
struct MarkerImages {
  std::string normal;
  std::string selected;
};
MarkerImages travelMarkerImages(const std::string& color);

// Whether an active mission names the system among its targets (its label shows green).
bool travelIsMissionTarget(const std::string& systemName);

// The scanner's panels: the three populations (scanning level 1 and up) and the economic events
// (level 5), the keys exactly as stored.
inline constexpr int kScanLevelPopulation = 1;
inline constexpr int kScanLevelEvents = 5;
std::string travelPopulationText(const SystemRecord& system);
std::string travelEventsText(const SystemRecord& system);

// The jump to `destination`, up to the moment the map closes: the first-jump tutorial lines,
// one more jump, the travel cue, shields and hull restored, the inspection forgotten, one galaxy
// tick and the journey's first step "openCombat" {destination, 20} queued.
void travelPrepareJump(const std::string& destination);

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
  std::map<int, MapPoint> touches;     // the gesture's fingers at their last recorded points
  std::optional<double> pinchDistance;  // while a pinch is under way
  MapPoint shownOffset;  // the offset the markers were last placed with
};

// The view of a freshly opened map: scale 1, the current system at kMapHome.
MapView mapViewCentredOn(MapPoint current);
// Where a map point is drawn on the screen for the view as last placed.
MapPoint mapViewScreenPoint(const MapView& view, MapPoint map);
// Markers and labels are never drawn above their natural size; the range circle is.
double mapViewMarkerScale(const MapView& view);

// What a touch on the backdrop did to the gesture, so the screen knows what to hold and redraw.
enum class GestureStep { Ignored, Started, Updated, Ended };
// One touch phase reaching the backdrop. The first touch starts a gesture that takes every touch;
// a second touch starts a pinch; lifting any finger of the gesture ends all of it. Fingers left
// down from an ended gesture are ignored for good.
GestureStep mapViewTouch(MapView& view, const platform::TouchEvent& event);
// A mouse-wheel turn (desktops have no second finger): zooms by a tenth per notch about the
// screen point `pivot`, within the same limits. Ignored while a gesture is under way.
bool mapViewWheel(MapView& view, double notches, MapPoint pivot);

// ---------------------------------------------------------------------------------------------
// The screen

// The handler of "openTravel": builds the map. registerTravelEvent registers it with the queue.
void openTravel();
void registerTravelEvent();
// Removes everything the map shows, switches multitouch off, restores the background and
// completes "openTravel". Does nothing while the map is not shown.
void closeTravel();

// The view of the map on screen, for tests and tools; nothing while the map is closed.
const MapView* travelView();

}  // namespace quorvane
