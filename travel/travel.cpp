// The galaxy map screen: markers, labels and the range circle placed from the view, taps that
// select and confirm, the scanner panels, "jump" and "back", and the backdrop's drag and pinch.
#include "travel/travel.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "flow/navigation.h"
#include "flow/tutorials.h"
#include "hub/screen_layout.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "platform/touch.h"
#include "state/playerStats.h"

namespace quorvane {

using namespace quorvane::platform;

// ---------------------------------------------------------------------------------------------
// Mission targets and the jump

bool travelIsMissionTarget(const std::string& systemName) {
  return std::any_of(missionList.begin(), missionList.end(), [&](const auto& entry) {
    const MissionRecord& mission = entry.second;
    return mission.missionStatus == kMissionActive &&
           std::find(mission.targetSystems.begin(), mission.targetSystems.end(), systemName) !=
               mission.targetSystems.end();
  });
}

void travelPrepareJump(const std::string& destination) {
  tutorialEnterCombat();
  travelRefitForJump();
  playTravel();
  systemsIncrement();
  addEvent(Scene::openCombat, {destination, kJourneyDistance});
}

// ---------------------------------------------------------------------------------------------
// The screen

namespace {

// Placement: the backdrop is a background picture (1280 by 768, top at -20); the scanner panels
// sit where the shared layout puts their frames; the buttons along the bottom right.
constexpr Vec2 kBackdrop{0, -20};
constexpr Vec2 kPopulationPanel{layout::kTravelPopulation.x, layout::kTravelPopulation.y};
constexpr Vec2 kEventsPanel{layout::kTravelEvents.x, layout::kTravelEvents.y};
constexpr auto kPanelTextInset = static_cast<float>(layout::kTravelPanelInset);
constexpr float kPanelFontSize = 25;
constexpr Vec2 kBackButton{1180, 680};
constexpr Vec2 kJumpButton{1010, 680};
constexpr float kButtonFontSize = 30;
constexpr float kLabelGap = 55;  // from the marker's centre to its label, at natural size
constexpr float kLabelFontSize = 20;
constexpr Color kLabelGreen{90, 235, 100, 255};
constexpr Color kCircleFill{40, 190, 180, 56};
constexpr Color kCircleOutline{170, 250, 245, 200};
constexpr float kCircleOutlineWidth = 2;

struct Marker {
  std::string identifier;
  bool isSelected = false;
  MapPoint galPos;
  ImagePtr image;  // frame 1 normal, frame 2 selected
  TextPtr label;
  std::set<int> touches;  // touches that began on this marker and have not ended
};

// What the map keeps besides its root: the objects it moves or replaces, and the view.
struct TravelParts {
  ImagePtr backdrop;
  CirclePtr rangeCircle;
  std::vector<Marker> markers;
  GroupPtr populationPanel;
  GroupPtr eventsPanel;
  ButtonPtr jumpButton;
  MapPoint home;  // the current system's map position
  MapView view;
};
ScreenRoot<TravelParts> screen;

void placeView() {
  const MapView& view = screen->view;
  const auto markerScale = static_cast<float>(mapViewMarkerScale(view));
  for (Marker& marker : screen->markers) {
    const MapPoint at = mapViewScreenPoint(view, marker.galPos);
    marker.image->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    marker.image->setScale(markerScale);
    marker.label->setPosition(static_cast<float>(at.x) + kLabelGap * markerScale, static_cast<float>(at.y));
    marker.label->setScale(markerScale);
  }
  const MapPoint centre = mapViewScreenPoint(view, screen->home);
  screen->rangeCircle->setPosition(static_cast<float>(centre.x), static_cast<float>(centre.y));
  screen->rangeCircle->setRadius(static_cast<float>(travelRange() * view.liveScale));
}

void removeScreen() {
  if (!screen.shown()) return;
  releaseTouchCapture();
  setMultitouch(false);
  screen.unload();
}

ButtonPtr mapButton(const std::string& label, Vec2 at, std::function<void()> onPress,
                    std::optional<Shortcut> shortcut = std::nullopt) {
  ButtonOptions options;
  options.shortcut = shortcut;
  options.image = "ui_buysell_button.png";
  options.label = label;
  options.fontSize = kButtonFontSize;
  options.x = at.x;
  options.y = at.y;
  options.actOnPress = true;
  options.onPress = std::move(onPress);
  return newButton(options, screen.root());
}

// ---------------------------------------------------------------------------------------------
// Leaving

void leaveToSystemMain() {
  playButtonCancel();
  addEvent(Scene::setSystemMain, {player.location});
  closeTravel();
}

void jumpTo(std::string destination) {
  travelPrepareJump(destination);
  closeTravel();
}

// ---------------------------------------------------------------------------------------------
// The scanner panels

bool onBackdropTouch(const TouchEvent& event);

GroupPtr scannerPanel(const std::string& frame, Vec2 at, const std::string& text) {
  GroupPtr panel = newGroup(screen.root());
  ImagePtr image = newImage(frame, at.x, at.y, panel.get());
  // The panels are part of the map surface: a drag that starts on one still pans.
  image->setTouchHandler(onBackdropTouch);
  image->setTouchSurface(true);  // the markers' touch zones reach over it, as over the map
  newText(text, {.font = "Tektrron", .size = kPanelFontSize}, at.x + kPanelTextInset, at.y + kPanelTextInset,
          panel.get());
  return panel;
}

void removeScannerPanels() {
  remove(screen->populationPanel);
  remove(screen->eventsPanel);
}

void showScannerPanels(const SystemRecord& system) {
  if (player.upgradeScanning >= kScanLevelPopulation) {
    remove(screen->populationPanel);
    screen->populationPanel = scannerPanel("ui_travel_population.png", kPopulationPanel, travelPopulationText(system));
  }
  if (player.upgradeScanning >= kScanLevelEvents) {
    remove(screen->eventsPanel);
    screen->eventsPanel = scannerPanel("ui_travel_events.png", kEventsPanel, travelEventsText(system));
  }
}

// ---------------------------------------------------------------------------------------------
// Tapping a marker

void setSelected(Marker& marker, bool selected) {
  marker.isSelected = selected;
  marker.image->setFrame(selected ? 2 : 1);
}

void selectInRange(Marker& marker) {
  setSelected(marker, true);
  playScan();
  remove(screen->jumpButton);
  const std::string name = marker.identifier;
  if (name != player.location) screen->jumpButton = mapButton("jump", kJumpButton, [name] { jumpTo(name); });
  showScannerPanels(systemList.at(name));
}

void refuseOutOfRange(Marker& marker) {
  playTravelError();
  setSelected(marker, false);
  removeScannerPanels();
  // Nothing stays selected, so no "jump" stays to a system the map no longer shows as chosen.
  remove(screen->jumpButton);
}

void tapMarker(std::size_t index) {
  for (std::size_t i = 0; i < screen->markers.size(); ++i)
    if (i != index) setSelected(screen->markers[i], false);
  Marker& marker = screen->markers[index];
  if (marker.isSelected) {
    if (marker.identifier == player.location) return leaveToSystemMain();
    return jumpTo(marker.identifier);
  }
  if (travelInRange(marker.identifier)) return selectInRange(marker);
  refuseOutOfRange(marker);
}

// A touch that begins on a marker stays with it until it ends and never pans the map.
bool onMarkerTouch(std::size_t index, const TouchEvent& event) {
  if (!screen.shown()) return false;
  Marker& marker = screen->markers[index];
  switch (event.phase) {
    case TouchPhase::Began:
      setFocus(*marker.image, event.id);
      marker.touches.insert(event.id);
      return true;
    case TouchPhase::Moved: return marker.touches.count(event.id) != 0;
    default:
      if (marker.touches.erase(event.id) == 0) return false;
      tapMarker(index);
      return true;
  }
}

void addMarker(const std::string& name, const SystemRecord& system) {
  Group* root = screen.root();
  const MarkerImages images = travelMarkerImages(system.color);
  Marker marker;
  marker.identifier = name;
  marker.galPos = travelMapPosition(system);
  marker.image = newImageFrames({images.normal, images.selected}, 0, 0, root);
  marker.image->setAnchor(0.5f, 0.5f);
  const std::size_t index = screen->markers.size();
  marker.image->setTouchHandler([index](const TouchEvent& event) { return onMarkerTouch(index, event); });
  const Color color = travelIsMissionTarget(name) ? kLabelGreen : kAccentCyan;
  marker.label = newText(name, {.font = "Tektrron", .size = kLabelFontSize, .color = color}, 0, 0, root);
  marker.label->setAnchor(0, 0.5f);
  screen->markers.push_back(std::move(marker));
}

// ---------------------------------------------------------------------------------------------
// Drag and pinch on the backdrop

GestureTouch gestureTouchOf(const TouchEvent& event) {
  const GesturePhase phase = event.phase == TouchPhase::Began   ? GesturePhase::Began
                             : event.phase == TouchPhase::Moved ? GesturePhase::Moved
                                                                : GesturePhase::Ended;
  return {event.id, phase, {event.start.x, event.start.y}, {event.pos.x, event.pos.y}};
}

bool onBackdropTouch(const TouchEvent& event) {
  if (!screen.shown()) return false;
  switch (mapViewTouch(screen->view, gestureTouchOf(event))) {
    case GestureStep::Started:
      // The first finger holds the backdrop, and every finger after it lands here too.
      setFocus(*screen->backdrop, event.id);
      captureTouches(*screen->backdrop);
      break;
    case GestureStep::Ended: releaseTouchCapture(); break;
    default: break;
  }
  placeView();
  return true;
}

// Desktops have no second finger: the wheel zooms about the middle of the screen.
bool onBackdropWheel(float deltaY) {
  if (!screen.shown() || !mapViewWheel(screen->view, deltaY, {kScreenWidth / 2, kScreenHeight / 2})) return false;
  placeView();
  return true;
}

MapPoint homePosition() {
  auto here = systemList.find(player.location);
  if (here != systemList.end()) return travelMapPosition(here->second);
  consoleError("Unknown location (" + player.location + ") in openTravel (travel)");
  return {};
}

}  // namespace

void openTravel() {
  removeScreen();
  runHandOff(navigation().hideBackground);
  TravelParts& parts = screen.build();
  Group* root = screen.root();
  parts.backdrop = newImage("background_prototype_space.jpg", kBackdrop.x, kBackdrop.y, root);
  parts.backdrop->setTouchHandler(onBackdropTouch);
  parts.backdrop->setTouchSurface(true);  // a touch near a marker goes to the marker
  parts.backdrop->setWheelHandler(onBackdropWheel);
  parts.home = homePosition();
  parts.view = mapViewCentredOn(parts.home);
  parts.rangeCircle = newCircle(0, 0, 0, root);
  parts.rangeCircle->setFill(kCircleFill);
  parts.rangeCircle->setStroke(kCircleOutline, kCircleOutlineWidth);
  for (const auto& [name, system] : systemList) addMarker(name, system);
  setMultitouch(true);
  mapButton("back", kBackButton, leaveToSystemMain, Shortcut::back);  // Escape leaves the map too
  placeView();
}

void registerTravelEvent() {
  registerEventHandler(Scene::openTravel, [](const SceneEvent&) { openTravel(); });
}

void closeTravel() {
  if (!screen.shown()) return;
  removeScreen();
  runHandOff(navigation().restoreBackground);
  eventCompleted(Scene::openTravel);
}

const MapView* travelView() { return screen.shown() ? &screen->view : nullptr; }

}  // namespace quorvane
