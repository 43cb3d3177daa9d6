// The galaxy map as the pilot reads it: the systems' markers and labels, the range circle, and one
// chart of every system seen, kept from map to map, with the fewest-jumps routes on it.
#include "tools/autopilot/pilot.h"

#include <algorithm>
#include <cstdint>

namespace quorvane::autopilot {

using namespace platform;
using driver::ShownText;

namespace {

bool greenLabel(const Text& label) {
  const Color c = label.style().color;
  return c.g > 200 && c.b < 160 && c.r < 160;
}

bool isCircle(const DisplayObject& object) { return dynamic_cast<const Circle*>(&object) != nullptr; }

}  // namespace

// Each system label with the marker left of it on its line.
std::vector<MarkerSeen> Pilot::markersShown() const {
  std::vector<DisplayObject*> markers = driver::allShown(stage(), isMarker);
  std::vector<MarkerSeen> found;
  for (const ShownText& text : driver::shownTexts(stage())) {
    const Rect label = text.object->screenBounds();
    const float y = label.y + label.h / 2;
    const DisplayObject* nearest = nullptr;
    float best = 200;
    for (const DisplayObject* marker : markers) {
      const Vec2 c = driver::centreOf(*marker);
      const float gap = label.x - c.x;
      if (std::fabs(c.y - y) < 3 && gap > 0 && gap < best) {
        best = gap;
        nearest = marker;
      }
    }
    if (nearest) found.push_back({text.text, nearest, greenLabel(*text.object)});
  }
  return found;
}

std::optional<RangeCircle> Pilot::rangeCircle() const {
  DisplayObject* circle = driver::findShown(stage(), isCircle);
  if (!circle) return std::nullopt;
  const Rect r = circle->screenBounds();
  return RangeCircle{{r.x + r.w / 2, r.y + r.h / 2}, r.w / 2};
}

// The whole galaxy on the screen: the wheel zooms out about the middle.
void Pilot::zoomOut() { wheel({kScreenWidth / 2, kScreenHeight / 2}, -15); }

// Every system's place on one chart, kept from map to map: a view is fitted to the chart by two
// systems it shows that the chart knows (the map only pans and zooms). The first view starts it.
void Pilot::chartMarkers(const std::vector<MarkerSeen>& markers) {
  std::vector<std::pair<Vec2, Vec2>> known;  // screen, chart
  for (const MarkerSeen& seen : markers)
    if (auto place = chart_.find(seen.system); place != chart_.end())
      known.push_back({driver::centreOf(*seen.marker), place->second});
  float scale = 1;
  Vec2 origin{0, 0};
  if (!chart_.empty()) {
    const auto far = std::find_if(known.begin(), known.end(),
                                  [&known](const auto& k) { return distance(k.first, known.front().first) > 20; });
    if (known.empty() || far == known.end()) return;  // nothing to fit by
    scale = distance(far->second, known.front().second) / distance(far->first, known.front().first);
    origin = {known.front().second.x - known.front().first.x * scale,
              known.front().second.y - known.front().first.y * scale};
  }
  chartScale_ = scale;
  for (const MarkerSeen& seen : markers) {
    const Vec2 at = driver::centreOf(*seen.marker);
    chart_[seen.system] = {origin.x + at.x * scale, origin.y + at.y * scale};
  }
}

// A point of the map's backdrop away from every marker and button, where a drag pans.
std::optional<Vec2> Pilot::emptyBackdropPoint() const {
  const std::vector<DisplayObject*> markers = driver::allShown(stage(), isMarker);
  for (float y = 150; y < 560; y += 37)
    for (float x = 150; x < 1130; x += 41) {
      const bool clear = std::none_of(markers.begin(), markers.end(), [&](DisplayObject* m) {
        return distance(driver::centreOf(*m), {x, y}) < 60;
      });
      if (clear) return Vec2{x, y};
    }
  return std::nullopt;
}

// Pans the zoomed-out map around its edges once, charting what comes into view.
void Pilot::surveyGalaxy() {
  surveyed_ = true;
  const Vec2 moves[] = {{500, 0}, {0, 300}, {-500, 0}, {-500, 0}, {0, -300}, {0, -300}, {500, 0}, {500, 0}};
  for (Vec2 move : moves) {
    const auto from = emptyBackdropPoint();
    if (!from) break;
    driver::dragAt(*from, {from->x + move.x, from->y + move.y});
    afterAction();
    chartMarkers(markersShown());
  }
}

// The jumps of the fewest-jumps route on the chart from here to the system; empty without one.
std::vector<std::string> Pilot::routeTo(const std::string& target) const {
  if (!chart_.count(target) || !chart_.count(here_) || chartRange_ <= 0) return {};
  std::map<std::string, std::string> cameFrom{{here_, here_}};
  std::vector<std::string> frontier{here_};
  for (std::size_t i = 0; i < frontier.size(); ++i) {
    const std::string at = frontier[i];
    if (at == target) break;
    for (const auto& [system, place] : chart_)
      if (!cameFrom.count(system) && distance(place, chart_.at(at)) < chartRange_ * 0.98f) {
        cameFrom[system] = at;
        frontier.push_back(system);
      }
  }
  if (!cameFrom.count(target)) return {};
  std::vector<std::string> route;
  for (std::string step = target; step != here_; step = cameFrom.at(step)) route.insert(route.begin(), step);
  return route;
}

// The first jump of the shortest route to the nearest of the targets.
std::optional<std::string> Pilot::firstHopTowards(const std::vector<std::string>& targets) const {
  std::optional<std::string> towards;
  std::size_t fewest = SIZE_MAX;
  for (const std::string& target : targets)
    if (const auto route = routeTo(target); !route.empty() && route.size() < fewest) {
      fewest = route.size();
      towards = route.front();
    }
  return towards;
}

// Every system on the chart but this one.
std::vector<std::string> Pilot::chartedSystems() const {
  std::vector<std::string> systems;
  for (const auto& [system, place] : chart_)
    if (system != here_) systems.push_back(system);
  return systems;
}

}  // namespace quorvane::autopilot
