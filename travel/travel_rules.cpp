// The galaxy map's rules: where systems lie on the map, which are in range, what the markers and
// the scanner panels show, what a jump changes, and how drags and pinches move the view.
#include <algorithm>
#include <cmath>

#include "travel/travel_rules.h"

#include "platform/console.h"
#include "state/ledger.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {

// Positions are stored at 0.4 of the catalogue's grid, so a system lying exactly on the range in
// catalogue units comes out a rounding error away from it; equality must still count.
constexpr double kRangeTolerance = 1e-6;

constexpr double kWheelZoomPerNotch = 1.1;

struct ColorMarker {
  const char* color;
  MarkerImages images;
};
const ColorMarker kColorMarkers[] = {
    {"red", {"location_red.png", "location_red_selected.png"}},
    {"blue", {"location_blue.png", "location_blue_selected.png"}},
    {"brown", {"location_brown.png", "location_brown_selected.png"}},
};
const MarkerImages kOtherColorMarker{"location_prototype.png", "location_prototype_selected.png"};

const SystemRecord* findSystem(const std::string& name, const char* purpose) {
  auto found = systemList.find(name);
  if (found != systemList.end()) return &found->second;
  platform::consoleError("Unknown system (" + name + ") " + purpose + " (travel)");
  return nullptr;
}

}  // namespace

MapPoint travelMapPosition(const SystemRecord& system) {
  return {system.galPosX * kMapUnitsPerGalaxyUnit, system.galPosY * kMapUnitsPerGalaxyUnit};
}

double travelMapDistance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

double travelRange() { return 100.0 * (player.travelRange + playerGetNavigationRange()); }

bool travelInRange(const std::string& systemName) {
  const SystemRecord* target = findSystem(systemName, "in the range check");
  const SystemRecord* here = findSystem(player.location, "as the location in the range check");
  if (!target || !here) return false;
  return travelMapDistance(travelMapPosition(*target), travelMapPosition(*here)) <= travelRange() + kRangeTolerance;
}

MarkerImages travelMarkerImages(const std::string& color) {
  for (const ColorMarker& entry : kColorMarkers)
    if (color == entry.color) return entry.images;
  return kOtherColorMarker;
}

std::string travelPopulationText(const SystemRecord& system) {
  return "Police: " + system.police + "\nPirates: " + system.pirates + "\nTraders: " + system.traders;
}

std::string travelEventsText(const SystemRecord& system) {
  std::string text = "Events:";
  for (const auto& [key, event] : system.eventList) text += "\n- " + key;
  return system.eventList.empty() ? text + "\n- None" : text;
}

// ---------------------------------------------------------------------------------------------
// Drag and pinch

namespace {

double clampScale(double scale) { return std::clamp(scale, kMapMinScale, kMapMaxScale); }

// One finger of the gesture other than `id`, at its last recorded point.
std::optional<MapPoint> otherTouch(const MapView& view, int id) {
  for (const auto& [other, point] : view.touches)
    if (other != id) return point;
  return std::nullopt;
}

GestureStep touchBegan(MapView& view, int id, MapPoint pos) {
  if (!view.holdsGesture) {
    view.holdsGesture = true;
    view.touches = {{id, pos}};
    return GestureStep::Started;
  }
  if (!view.pinchDistance) {
    const std::optional<MapPoint> other = otherTouch(view, id);
    if (other && travelMapDistance(pos, *other) > 0) view.pinchDistance = travelMapDistance(pos, *other);
  }
  view.touches[id] = pos;
  return GestureStep::Updated;
}

GestureStep touchMoved(MapView& view, const GestureTouch& touch) {
  const MapPoint pos = touch.pos;
  const std::optional<MapPoint> other = otherTouch(view, touch.id);
  if (view.pinchDistance && other) {
    view.liveScale = clampScale(travelMapDistance(pos, *other) / *view.pinchDistance * view.baseScale);
    // A pinch that follows a drag zooms the map where the drag left it: the gesture's end keeps
    // the dragged offset, so showing the older one meanwhile would jump the map back and forth.
    view.shownOffset = view.liveOffset;
  } else if (!view.pinchDistance) {
    view.liveOffset = {view.offset.x + (pos.x - touch.start.x) / view.baseScale,
                       view.offset.y + (pos.y - touch.start.y) / view.baseScale};
    view.shownOffset = view.liveOffset;
  }
  view.touches[touch.id] = pos;
  return GestureStep::Updated;
}

GestureStep gestureEnded(MapView& view) {
  view.holdsGesture = false;
  view.baseScale = view.liveScale;
  view.offset = view.liveOffset;
  view.shownOffset = view.offset;
  view.pinchDistance.reset();
  view.touches.clear();
  return GestureStep::Ended;
}

}  // namespace

MapView mapViewCentredOn(MapPoint current) {
  MapView view;
  view.offset = {kMapHome.x - current.x, kMapHome.y - current.y};
  view.liveOffset = view.offset;
  view.shownOffset = view.offset;
  return view;
}

MapPoint mapViewScreenPoint(const MapView& view, MapPoint map) {
  return {(view.shownOffset.x + map.x) * view.liveScale, (view.shownOffset.y + map.y) * view.liveScale};
}

double mapViewMarkerScale(const MapView& view) { return std::min(view.liveScale, 1.0); }

GestureStep mapViewTouch(MapView& view, const GestureTouch& touch) {
  if (touch.phase == GesturePhase::Began) return touchBegan(view, touch.id, touch.pos);
  // Only the gesture's own fingers count: one left down from an ended gesture does nothing.
  if (!view.holdsGesture || view.touches.count(touch.id) == 0) return GestureStep::Ignored;
  if (touch.phase == GesturePhase::Moved) return touchMoved(view, touch);
  return gestureEnded(view);
}

bool mapViewWheel(MapView& view, double notches, MapPoint pivot) {
  if (view.holdsGesture || notches == 0) return false;
  const double scale = clampScale(view.liveScale * std::pow(kWheelZoomPerNotch, notches));
  const MapPoint under{pivot.x / view.liveScale - view.offset.x, pivot.y / view.liveScale - view.offset.y};
  view.offset = {pivot.x / scale - under.x, pivot.y / scale - under.y};
  view.liveOffset = view.offset;
  view.shownOffset = view.offset;
  view.baseScale = scale;
  view.liveScale = scale;
  return true;
}

void travelRefitForJump() {
  ledgerCount(player.jumps);
  player.shields = playerGetShieldsMax();
  player.hull = kFullHull;
  player.hasBeenInspected = false;
}

}  // namespace quorvane
