// Shots of the galaxy map: at scale 1 with a system selected under a full scanner (both panels)
// and an active mission's target named in green, and zoomed out to 0.2 and in to 2.
#include <cstdint>
#include <string>

#include "flow/eventmanager.h"
#include "flow/main.h"
#include "flow/newgame.h"
#include "galaxy/solarsystem.h"
#include "missions/missions.h"
#include "platform/display.h"
#include "platform/touch.h"
#include "state/playerStats.h"
#include "tools/screenshots/shots.h"
#include "travel/travel.h"

namespace quorvane::tools {

namespace {

using namespace platform;

// A new game at Sol with a full scanner, the navigation upgrade's first level and the mission
// that leads back to Sol under way.
void mapGame() {
  startModules();
  newGameRecords(1'700'000'000);
  player.upgradeScanning = 5;
  player.upgradeNavigation = 1;
  for (auto& [name, mission] : missionList)
    if (mission.targetSystems == std::vector<std::string>{"Sol"}) mission.missionStatus = kMissionActive;
  addEvent(Scene::openTravel);
  processEvent();
}

void tapSystem(const std::string& name) {
  const MapPoint at = mapViewScreenPoint(*travelView(), travelMapPosition(systemList.at(name)));
  const Vec2 point{static_cast<float>(at.x), static_cast<float>(at.y)};
  dispatchTouch(0, TouchPhase::Began, point);
  dispatchTouch(0, TouchPhase::Ended, point);
}

// A finger dragging the map from an empty point until the system stands at a point of the screen.
void dragSystemTo(const std::string& name, Vec2 to) {
  const MapPoint at = mapViewScreenPoint(*travelView(), travelMapPosition(systemList.at(name)));
  const Vec2 start{400, 560};
  const Vec2 end{start.x + to.x - static_cast<float>(at.x), start.y + to.y - static_cast<float>(at.y)};
  dispatchTouch(0, TouchPhase::Began, start);
  dispatchTouch(0, TouchPhase::Moved, end);
  dispatchTouch(0, TouchPhase::Ended, end);
}

// The mouse wheel over the empty bottom left of the map.
void zoom(float notches) { dispatchWheel({60, 700}, notches); }

const ShotRegistration kTravelMap{{"travel_map", [] {
                                     mapGame();
                                     tapSystem("Corvi");
                                   }}};

const ShotRegistration kTravelMapZoomedOut{{"travel_map_zoomed_out", [] {
                                              mapGame();
                                              zoom(-30);
                                              tapSystem("Cas");
                                            }}};

const ShotRegistration kTravelMapZoomedIn{{"travel_map_zoomed_in", [] {
                                             mapGame();
                                             zoom(30);
                                             tapSystem("Sol");
                                           }}};

// Sol dragged under the "jump" button for Corvi: the button is drawn over the marker.
const ShotRegistration kTravelMapMarkerUnderJump{{"travel_map_marker_under_jump", [] {
                                                    mapGame();
                                                    tapSystem("Corvi");
                                                    dragSystemTo("Sol", {1010, 680});
                                                  }}};

// Cas dragged under the population panel: the panel is drawn over the marker.
const ShotRegistration kTravelMapMarkerUnderPanel{{"travel_map_marker_under_panel", [] {
                                                     mapGame();
                                                     tapSystem("Corvi");
                                                     dragSystemTo("Cas", {150, 70});
                                                   }}};

}  // namespace

}  // namespace quorvane::tools
