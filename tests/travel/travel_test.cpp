// The galaxy map as a player uses it: what it shows on opening, select-then-confirm, "jump" and
// "back", the scanner panels by level, and dragging, pinching and the wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "flow/background.h"
#include "flow/eventmanager.h"
#include "hub/menu_system_main.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/touch.h"
#include "tests/support/cues.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_queue.h"
#include "travel/travel.h"

namespace quorvane::testing {
namespace {

using platform::Image;
using platform::Text;
using Lines = std::vector<std::string>;

constexpr const char* kScanCue = "Beeps_Scan01.wav";
constexpr const char* kTravelCue = "SpaceShuttle_Takeoff.wav";
constexpr const char* kErrorCue = "Beep_Error05.wav";
constexpr const char* kBackdrop = "background_prototype_space.jpg";
constexpr const char* kSolBackground = "background_planet_blue.jpg";

// Defaulted equality compares all three fields, so one EXPECT_EQ on a vector of legs checks the
// scenes, their order and what they carried.
struct Leg {
  std::string scene;
  std::string text;
  int number = 0;
  bool operator==(const Leg&) const = default;
};

class TravelScreen : public GameFixture {
 protected:
  TravelScreen() {
    loadAudioTitleScreen();
    loadAudio();
    // With this tutorial marked as seen, a confirmed jump goes straight to openCombat. The test of
    // the first jump sets it back to false to get the dialogs.
    player.tutorialEnterCombat = true;
    // Recorders take the place of the two scenes the map can leave to, so a test sees the
    // departure without opening another screen. Leaving to the system screen carries a name and no
    // number, which the tests expect to read as 0.
    for (Scene scene : {Scene::openCombat, Scene::setSystemMain})
      registerEventHandler(scene, [this](const SceneEvent& e) { left.push_back({e.name, e.text(0), e.number(1)}); });
  }
  ~TravelScreen() override {
    // A test may end with the map still open. It is closed here with nothing but an openTravel
    // entry in the queue, whatever the test queued before.
    if (travelView()) {
      eventQueue.clear();
      addEvent(Scene::openTravel);
      closeTravel();
    }
    registerEventHandler(Scene::openCombat, {});
  }

  // The map over Sol's background, as "travel" leaves it.
  void openMap() {
    // The background goes in first so that the map has something to put away and to bring back.
    // One processEvent is expected to carry through both entries.
    addEvent(Scene::setBackground, {kSolBackground});
    addEvent(Scene::openTravel);
    processEvent();
  }

  // A marker is recognised by its two frames, frame 2 being the selected look. Giving another
  // image on this screen two frames would make it count as a marker and break the size check in
  // the opening test.
  static std::vector<Image*> markers() {
    std::vector<Image*> found;
    for (Image* image : objectsIn<Image>())
      if (image->frameCount() == 2) found.push_back(image);
    return found;
  }
  // Takes the first text that matches in full, and gives nullptr when there is none; most callers
  // use the result unchecked.
  static Text* label(const std::string& name) {
    for (Text* text : objectsIn<Text>())
      if (text->text() == name) return text;
    return nullptr;
  }
  // Where the system's marker is drawn, from the view and the system's map position.
  static platform::Vec2 markerPoint(const std::string& name) {
    if (!travelView()) {
      // ADD_FAILURE records the failure and goes on, which a function returning a value needs: the
      // fatal ASSERT and FAIL macros work only in functions returning void.
      ADD_FAILURE() << "the map is not shown";
      return {};
    }
    const MapPoint p = mapViewScreenPoint(*travelView(), travelMapPosition(systemList.at(name)));
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
  }
  // Markers carry no name, so one is found by comparing its position with where the view puts the
  // system. As markerPoint reads the current view, this still works after a pan or a zoom. The
  // tolerance of 0.01 absorbs float rounding.
  static Image* marker(const std::string& name) {
    const platform::Vec2 at = markerPoint(name);
    for (Image* image : markers())
      if (std::abs(image->position().x - at.x) < 0.01f && std::abs(image->position().y - at.y) < 0.01f) return image;
    return nullptr;
  }
  void tapSystem(const std::string& name) { app.tapAt(markerPoint(name)); }
  std::vector<std::string> selectedSystems() {
    std::vector<std::string> names;
    // With the map closed nothing is selected. Returning early keeps markerPoint from reporting a
    // failure for that legitimate state.
    if (!travelView()) return names;
    for (const auto& [name, system] : systemList)
      if (const Image* m = marker(name); m && m->frame() == 2) names.push_back(name);
    return names;
  }
  // The range circle is taken to be the first circle on the stage. It is looked up again on each
  // call, so a reopened map gives its own circle.
  static platform::Circle& rangeCircle() { return *objectsIn<platform::Circle>().at(0); }

  // A point of the backdrop at least 60 units from every marker and clear of panels and buttons,
  // with room to its right for a second finger.
  static platform::Vec2 emptyPoint() {
    // Scans rows from the top, left to right, and returns the first clear point, so the result
    // depends on the current pan and zoom. A marker is 80 units wide at scale one, so a point over
    // 60 away is clear of its sides. Only the first finger's point is checked: a second finger
    // joins the gesture even on a marker.
    for (float y = 200; y < 600; y += 10)
      for (float x = 100; x < 600; x += 10) {
        bool clear = true;
        for (Image* m : markers()) clear = clear && std::hypot(m->position().x - x, m->position().y - y) > 60;
        if (clear) return {x, y};
      }
    ADD_FAILURE() << "no empty point on the map";
    return {};
  }

  std::vector<Leg> left;  // the scenes the map left to
};

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(TravelScreen, OpensOnItsOwnBackdropWithEverySystemCentredOnTheCurrentOne) {
  openMap();
  EXPECT_TRUE(app.showsImage(kBackdrop));
  EXPECT_FALSE(app.showsImage(kSolBackground)) << "the scene background is put away";
  EXPECT_EQ(markers().size(), systemList.size());
  EXPECT_EQ(systemList.size(), 50u);
  for (const auto& [name, system] : systemList) {
    SCOPED_TRACE(name);
    ASSERT_NE(marker(name), nullptr);
    EXPECT_EQ(marker(name)->fileName(), travelMarkerImages(system.color).normal);
    ASSERT_NE(label(name), nullptr);
    // The label sits 55 units right of the marker's position. Exact equality is fine at scale one;
    // after a pinch the offset shrinks with the marker and is compared as floats.
    EXPECT_EQ(label(name)->position().x, marker(name)->position().x + 55);
    EXPECT_EQ(label(name)->position().y, marker(name)->position().y);
  }
  // Sol is the player's location here, so it takes the centre. The drag and zoom tests reckon from
  // this 640, 400 and from the circle's radius of 400.
  EXPECT_EQ(marker("Sol")->position().x, 640);
  EXPECT_EQ(marker("Sol")->position().y, 400);
  EXPECT_EQ(marker("Sol")->fileName(), "location_blue.png");
  EXPECT_EQ(rangeCircle().radius(), 400);
  EXPECT_EQ(rangeCircle().position().x, 640);
  EXPECT_TRUE(app.showsText("back"));
  EXPECT_FALSE(app.showsText("jump"));
  EXPECT_EQ(app.findTextContaining("Multitouch"), nullptr) << "desktops zoom with the wheel instead";
  // Multitouch is on while the map is open; the confirm test checks that closing the map turns it
  // off again.
  EXPECT_TRUE(platform::multitouch());
  EXPECT_TRUE(selectedSystems().empty());
}

TEST_F(TravelScreen, ActiveMissionTargetsAreNamedInGreenAndTheRestInCyan) {
  // Clearing all the missions first leaves one active mission, so the colours below come from it
  // alone. The second mission has a target but stays inactive, which shows that the status counts
  // and not just the target list.
  for (auto& [name, mission] : missionList) mission.missionStatus = kMissionInactive;
  MissionRecord& mission = missionList.begin()->second;
  mission.missionStatus = kMissionActive;
  mission.targetSystems = {"Corvi"};
  (missionList.begin() + 1)->second.targetSystems = {"Cas"};  // inactive
  openMap();
  const platform::Color green = label("Corvi")->style().color;
  EXPECT_NE(green, platform::kAccentCyan);
  // Tests the hue without fixing a shade: green must exceed twice the red and twice the blue. A
  // colour of 40, 200, 60 passes (200 > 80 and 200 > 120), while a pure cyan fails because its
  // blue equals its green.
  EXPECT_GT(green.g, 2 * green.r);
  EXPECT_GT(green.g, 2 * green.b);
  EXPECT_EQ(label("Cas")->style().color, platform::kAccentCyan);
  EXPECT_EQ(label("Sol")->style().color, platform::kAccentCyan);
}

// ---------------------------------------------------------------------------------------------
// Select, confirm, back

TEST_F(TravelScreen, AFirstTapSelectsASystemInRangeAndOffersTheJump) {
  openMap();
  EXPECT_EQ(cueOf([&] { tapSystem("Corvi"); }), kScanCue);
  EXPECT_EQ(selectedSystems(), Lines{"Corvi"});
  EXPECT_TRUE(app.showsText("jump"));
  EXPECT_EQ(cueOf([&] { tapSystem("Cas"); }), kScanCue);
  EXPECT_EQ(selectedSystems(), Lines{"Cas"}) << "one selection at a time";
  EXPECT_TRUE(left.empty());
}

struct ConfirmCase {
  const char* name;
  bool byButton;
};

TEST_F(TravelScreen, ConfirmingJumpsOnADamagedShipAndClosesTheMap) {
  for (const ConfirmCase c : {ConfirmCase{"jump button", true}, ConfirmCase{"second tap", false}}) {
    SCOPED_TRACE(c.name);
    left.clear();
    eventQueue.clear();
    // Shields, hull and the inspection flag start away from their expected end values, so a jump
    // that left them untouched would fail.
    player.upgradeShields = 2;
    player.shields = 3;
    player.hull = 20;
    player.hasBeenInspected = true;
    // The player is not reset between the two cases, so the count is compared with its value
    // before this jump rather than with a fixed number.
    const int jumps = player.jumps;
    openMap();
    tapSystem("Corvi");
    const std::string cue = cueOf([&] { c.byButton ? app.tap("jump") : tapSystem("Corvi"); });
    EXPECT_EQ(cue, kTravelCue);
    EXPECT_EQ(left, (std::vector<Leg>{{"openCombat", "Corvi", 20}}));
    EXPECT_EQ(player.jumps, jumps + 1);
    EXPECT_EQ(player.shields, playerGetShieldsMax());
    EXPECT_EQ(player.hull, 100);
    EXPECT_FALSE(player.hasBeenInspected);
    // Confirming does not move the player: the destination travels as the text of the openCombat
    // event, and the location still names the system left behind.
    EXPECT_EQ(player.location, "Sol");
    EXPECT_EQ(travelView(), nullptr);
    EXPECT_TRUE(markers().empty());
    EXPECT_FALSE(app.showsImage(kBackdrop));
    EXPECT_TRUE(app.showsImage(kSolBackground)) << "the scene background is back";
    EXPECT_FALSE(platform::multitouch());
  }
}

TEST_F(TravelScreen, TheCurrentSystemSelectsWithoutAJumpAndASecondTapGoesBack) {
  // Level one brings up the population panel, which shows that the current system is really
  // selected although no "jump" is offered.
  player.upgradeScanning = 1;
  openMap();
  tapSystem("Sol");
  EXPECT_EQ(selectedSystems(), Lines{"Sol"});
  EXPECT_TRUE(app.showsImage("ui_travel_population.png"));
  EXPECT_FALSE(app.showsText("jump"));
  const int jumps = player.jumps;
  // The second tap does what "back" does, with the same cue and the same scene, and the jump
  // counter stays as it was.
  EXPECT_EQ(cueOf([&] { tapSystem("Sol"); }), kCancelCue);
  EXPECT_EQ(left, (std::vector<Leg>{{"setSystemMain", "Sol", 0}}));
  EXPECT_EQ(player.jumps, jumps);
  EXPECT_EQ(travelView(), nullptr);
}

TEST_F(TravelScreen, BackActsOnPressAndReturnsToTheSystemMainScreen) {
  openMap();
  tapSystem("Corvi");
  const DisplayObject* back = app.findText("back");
  ASSERT_NE(back, nullptr);
  std::string cue = cueOf([&] { app.pressAt(app.centreOf(*back)); });
  EXPECT_EQ(cue, kCancelCue);
  EXPECT_EQ(left, (std::vector<Leg>{{"setSystemMain", "Sol", 0}})) << "before the finger is lifted";
  EXPECT_EQ(travelView(), nullptr);
  // The finger lifts after the map is gone. This late release must not add a second departure.
  app.releaseAt({1180, 680});
  EXPECT_EQ(left.size(), 1u);
}

TEST_F(TravelScreen, ASystemOutOfRangeIsRefusedAndClearsTheSelectionAndPanels) {
  // At level five both panels are up for Corvi, so their removal by the refusal can be seen.
  player.upgradeScanning = 5;
  openMap();
  tapSystem("Corvi");
  ASSERT_TRUE(app.showsImage("ui_travel_events.png"));
  EXPECT_EQ(cueOf([&] { tapSystem("Pegasi"); }), kErrorCue);
  EXPECT_TRUE(selectedSystems().empty());
  EXPECT_FALSE(app.showsImage("ui_travel_population.png"));
  EXPECT_FALSE(app.showsImage("ui_travel_events.png"));
  EXPECT_FALSE(app.showsText("jump"));
  // A refused system never becomes the selection, so this tap is judged as a first tap again
  // instead of confirming.
  tapSystem("Pegasi");
  EXPECT_TRUE(left.empty()) << "a second tap on a refused system does not jump";
}

// ---------------------------------------------------------------------------------------------
// The scanner

struct ScanCase {
  int level;
  bool population;
  bool events;
};

TEST_F(TravelScreen, TheScannerShowsPopulationsFromLevelOneAndEventsAtFive) {
  SystemRecord& corvi = systemList.at("Corvi");
  // Three different values, so that a swapped line in the panel's text would show.
  corvi.police = "High";
  corvi.pirates = "None";
  corvi.traders = "Swarms";
  corvi.eventList = {};
  SystemRecord& cas = systemList.at("Cas");
  cas.eventList = {};
  cas.eventList["NeedRobots"].duration = 4;
  // Levels on both sides of each threshold: 0 and 1 around the populations, 4 and 5 around the
  // events.
  for (const ScanCase c :
       {ScanCase{0, false, false}, ScanCase{1, true, false}, ScanCase{4, true, false}, ScanCase{5, true, true}}) {
    SCOPED_TRACE("scanning level " + std::to_string(c.level));
    eventQueue.clear();
    player.upgradeScanning = c.level;
    openMap();
    tapSystem("Corvi");
    EXPECT_EQ(app.showsImage("ui_travel_population.png"), c.population);
    EXPECT_EQ(app.showsText("Police: High\nPirates: None\nTraders: Swarms"), c.population);
    EXPECT_EQ(app.showsImage("ui_travel_events.png"), c.events);
    EXPECT_EQ(app.showsText("Events:\n- None"), c.events);
    tapSystem("Cas");
    EXPECT_EQ(app.showsText("Events:\n- NeedRobots"), c.events) << "the panel is replaced, the key as stored";
    // Catches a panel left over from Corvi as well: below level five no text with "Events:" may be
    // on the stage after either tap.
    EXPECT_EQ(app.findTextContaining("Events:") != nullptr, c.events);
    closeTravel();
  }
}

// ---------------------------------------------------------------------------------------------
// What stands over the markers

// Every object on the stage in drawing order, back to front.
void listMapDrawingOrder(const platform::Group& group, std::vector<const platform::DisplayObject*>& out) {
  // Walks depth first and lists a group before its contents. A stage of A, a group G holding B and
  // C, then D gives A, G, B, C, D, so a higher index is drawn later and lies on top.
  for (const auto& child : group.children()) {
    out.push_back(child.get());
    if (const auto* inner = dynamic_cast<const platform::Group*>(child.get())) listMapDrawingOrder(*inner, out);
  }
}
// The order is collected anew on each call, so an index is comparable with another only while the
// stage stays unchanged between the calls.
std::ptrdiff_t mapDrawingOrder(const platform::DisplayObject* object) {
  std::vector<const platform::DisplayObject*> order;
  listMapDrawingOrder(platform::stage(), order);
  auto found = std::find(order.begin(), order.end(), object);
  return found == order.end() ? -1 : found - order.begin();
}

// Sol dragged under the "jump" button that a second selection brought up, with both scanner
// panels shown: the buttons and panels are drawn over the marker and its label, and a tap there
// presses "jump", not the marker.
TEST_F(TravelScreen, ButtonsAndPanelsStandOverAMarkerDraggedUnderThem) {
  player.upgradeScanning = 5;
  openMap();
  tapSystem("Cas");
  tapSystem("Corvi");
  const platform::DisplayObject* jump = app.findText("jump");
  ASSERT_NE(jump, nullptr);
  const platform::Vec2 under = app.centreOf(*jump);
  const platform::Vec2 from = emptyPoint(), sol = markerPoint("Sol");
  // The finger travels by the distance from Sol to the button. With Sol at 640, 400 and a button
  // centred at 1000, 680, say, the drag is 360, 280 and puts Sol on the button's centre.
  app.dragAt(from, {from.x + under.x - sol.x, from.y + under.y - sol.y});
  ASSERT_LT(std::hypot(markerPoint("Sol").x - under.x, markerPoint("Sol").y - under.y), 1) << "Sol lies under jump";
  const std::ptrdiff_t solMarker = mapDrawingOrder(marker("Sol")), solLabel = mapDrawingOrder(label("Sol"));
  // An object not on the stage gets -1, which is less than any index and would let the comparisons
  // below pass for a missing marker.
  ASSERT_GE(solMarker, 0);
  // The parents of the two texts are compared, not the texts. A parent comes before its text in
  // the drawing order, so this shows the whole button to be above the marker.
  const std::vector<const platform::DisplayObject*> standingOver = {jump->parent(), app.findText("back")->parent(),
                                                                    app.findImage("ui_travel_population.png"),
                                                                    app.findImage("ui_travel_events.png")};
  for (const platform::DisplayObject* over : standingOver) {
    ASSERT_NE(over, nullptr);
    EXPECT_LT(solMarker, mapDrawingOrder(over));
    EXPECT_LT(solLabel, mapDrawingOrder(over));
  }
  // Had the marker taken this tap, Sol would be selected and nothing would be recorded in `left`.
  app.tapAt(under);
  EXPECT_EQ(left, (std::vector<Leg>{{"openCombat", "Corvi", 20}})) << "the tap pressed jump";
}

// ---------------------------------------------------------------------------------------------
// Drag, pinch and wheel

TEST_F(TravelScreen, DraggingTheBackdropMovesMarkersLabelsAndCircleTogether) {
  openMap();
  const platform::Vec2 from = emptyPoint();
  app.dragAt(from, {from.x + 100, from.y + 50});
  EXPECT_EQ(marker("Sol")->position().x, 740);
  EXPECT_EQ(marker("Sol")->position().y, 450);
  EXPECT_EQ(label("Sol")->position().x, 795);
  EXPECT_EQ(rangeCircle().position().y, 450);
  app.dragAt(from, {from.x - 30, from.y});
  // The second drag adds to the first: 740 - 30 = 710. A drag reckoned from the opening position
  // would give 610.
  EXPECT_EQ(marker("Sol")->position().x, 710) << "the next drag goes on from there";
}

TEST_F(TravelScreen, ATouchThatBeginsOnAMarkerNeverPans) {
  openMap();
  const platform::Vec2 corvi = markerPoint("Corvi");
  // Sol serves as the reference for a pan. The finger lifts 200 units away from Corvi and still
  // selects it, because the touch belongs to the marker it began on.
  app.dragAt(corvi, {corvi.x + 200, corvi.y + 100});
  EXPECT_EQ(marker("Sol")->position().x, 640);
  EXPECT_EQ(selectedSystems(), Lines{"Corvi"}) << "its end is the tap";
}

// Held upright on a phone a marker's touch zone reaches far beyond what it draws (48 points at 0.305
// points a unit). A touch that begins in the zone is the marker's, as one that begins on its
// picture is at any scale: a drag pans nothing and its end selects the marker, and so does a tap.
TEST_F(TravelScreen, HeldUprightATouchInAMarkersZoneActsAsOneOnItsPicture) {
  struct Case {
    const char* name;
    bool upright;
    bool beside;   // begins 20 units left of the picture rather than on it
    float travel;  // how far the finger moves before it lifts
    bool marker;   // the touch is the marker's: no pan, and Corvi selected
  };
  const Case cases[] = {
      {"a drag from the picture at desktop scale", false, false, 200, true},
      {"a drag from beside the picture at desktop scale, on the backdrop", false, true, 200, false},
      {"a drag from the picture held upright", true, false, 200, true},
      {"a drag from the zone held upright", true, true, 200, true},
      {"a tap in the zone held upright", true, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing in the loop sets the window back, so the desktop cases must stay ahead of the
    // upright ones. Upright, 48 points at 0.305 points a unit make a zone about 157 units wide,
    // some 79 to either side of the middle. The point beside the picture is 40 + 20 = 60 units
    // from the middle, so it falls inside.
    if (c.upright) platform::appSetWindowSize(390, 844);
    openMap();
    const platform::Vec2 sol = markerPoint("Sol");
    const Image* corvi = marker("Corvi");
    ASSERT_NE(corvi, nullptr);
    const platform::Rect drawn = corvi->screenBounds();
    platform::Vec2 from = app.centreOf(*corvi);
    if (c.beside) {
      from = {drawn.x - 20, drawn.y + drawn.h / 2};
      // These two checks prove the setup: the point is off the picture, and the toolkit gives it
      // to Corvi exactly when the case says so. Otherwise a case could pass without testing the
      // zone.
      ASSERT_FALSE(drawn.contains(from));
      ASSERT_EQ(platform::controlAt(from) == corvi, c.marker) << "the point lies in Corvi's zone";
    }
    // A travel of 200 moves the finger by 200, 100; a travel of 0 makes the drag a tap.
    app.dragAt(from, {from.x + c.travel, from.y + c.travel / 2});
    if (c.marker) {
      EXPECT_EQ(markerPoint("Sol").x, sol.x) << "the map did not pan";
      EXPECT_EQ(markerPoint("Sol").y, sol.y);
      EXPECT_EQ(selectedSystems(), Lines{"Corvi"}) << "the touch's end selects the marker";
    } else {
      EXPECT_EQ(markerPoint("Sol").x, sol.x + c.travel) << "the backdrop pans";
      EXPECT_TRUE(selectedSystems().empty());
    }
    eventQueue.clear();  // the next case opens the map afresh
    addEvent(Scene::openTravel);
    closeTravel();
  }
}

// Two fingers: the first on the empty backdrop, the second `from` to its right, moved to `to`.
struct Pinch {
  platform::Vec2 first;
  // Both fingers are at the same height, so their distance is the horizontal offset and the zoom
  // asked for is `to` divided by `from`.
  void start(TestApp& app, float from) {
    app.pressAt(first, 1);
    app.pressAt({first.x + from, first.y}, 2);
  }
  void spread(TestApp& app, float to) { app.moveTo({first.x + to, first.y}, 2); }
};

TEST_F(TravelScreen, PinchingZoomsWithinTheLimitsAndMarkersNeverGrowAboveNaturalSize) {
  struct Case {
    float from, to, scale;
  };
  // The ratios are 1.5, 4, 0.5 and 0.05. The second is held to the upper limit of 2 and the last
  // to the lower limit of 0.2.
  for (const Case c : {Case{100, 150, 1.5f}, Case{100, 400, 2}, Case{200, 100, 0.5f}, Case{400, 20, 0.2f}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    eventQueue.clear();
    openMap();
    Pinch pinch{emptyPoint()};
    pinch.start(app, c.from);
    pinch.spread(app, c.to);
    // At a zoom of 1.5 the marker stays 80 units wide while Sol moves to 960; at 0.5 it shrinks to
    // 40 and its label's offset to 27.5.
    const float markerScale = std::min(c.scale, 1.0f);
    EXPECT_FLOAT_EQ(marker("Sol")->screenBounds().w, 80 * markerScale);
    EXPECT_FLOAT_EQ(label("Sol")->scale(), markerScale);
    EXPECT_FLOAT_EQ(label("Sol")->position().x, marker("Sol")->position().x + 55 * markerScale);
    EXPECT_FLOAT_EQ(rangeCircle().radius(), 400 * c.scale) << "the circle grows with the zoom";
    EXPECT_FLOAT_EQ(marker("Sol")->position().x, 640 * c.scale) << "about the top-left corner";
    // Both fingers are lifted before the map closes, so the next case starts with no touch held.
    app.releaseAt({pinch.first.x + c.to, pinch.first.y}, 2);
    app.releaseAt(pinch.first, 1);
    closeTravel();
  }
}

TEST_F(TravelScreen, LiftingOneFingerOfAPinchEndsItAndTheOtherFingerDoesNothing) {
  openMap();
  Pinch pinch{emptyPoint()};
  pinch.start(app, 100);
  pinch.spread(app, 150);
  app.releaseAt(pinch.first, 1);
  // Taken after the pinch to 1.5, which also makes the radius 400 * 1.5 = 600. The moves that
  // follow would zoom or pan the map if the remaining finger still counted.
  const platform::Vec2 sol = marker("Sol")->position();
  pinch.spread(app, 400);
  app.moveTo({pinch.first.x + 400, pinch.first.y + 200}, 2);
  EXPECT_EQ(marker("Sol")->position().x, sol.x);
  EXPECT_EQ(marker("Sol")->position().y, sol.y);
  EXPECT_FLOAT_EQ(rangeCircle().radius(), 600);
  app.releaseAt({pinch.first.x + 400, pinch.first.y + 200}, 2);
  // The empty point is found again because the zoom has moved the markers.
  app.dragAt(emptyPoint(), {emptyPoint().x + 15, emptyPoint().y});
  EXPECT_FLOAT_EQ(marker("Sol")->position().x, sol.x + 15) << "a new touch starts a new gesture";
}

TEST_F(TravelScreen, APinchThatFollowsADragZoomsFromWhereTheDragLeftTheMap) {
  openMap();
  const platform::Vec2 first = emptyPoint();
  app.pressAt(first, 1);
  app.moveTo({first.x + 40, first.y}, 1);
  EXPECT_EQ(marker("Sol")->position().x, 680);
  const platform::Vec2 held{first.x + 40, first.y};
  app.pressAt({held.x + 100, held.y}, 2);
  app.moveTo({held.x + 200, held.y}, 2);
  // The drag took Sol to 640 + 40 = 680, and widening the fingers from 100 to 200 doubles that to
  // 1360. A pinch that forgot the drag would give 1280.
  EXPECT_FLOAT_EQ(marker("Sol")->position().x, 680 * 2) << "the dragged map, twice as large";
  EXPECT_FLOAT_EQ(rangeCircle().position().x, 680 * 2);
  app.releaseAt({held.x + 200, held.y}, 2);
  EXPECT_FLOAT_EQ(marker("Sol")->position().x, 680 * 2) << "lifting the fingers moves nothing";
  app.releaseAt(held, 1);
}

TEST_F(TravelScreen, ACancelledTouchEndsAGestureAndCountsAsATapOnAMarker) {
  openMap();
  const platform::Vec2 first = emptyPoint();
  app.pressAt(first, 1);
  app.pressAt({first.x + 100, first.y}, 2);
  platform::dispatchTouch(2, platform::TouchPhase::Cancelled, {first.x + 100, first.y});
  // Cancelling one finger ends the pinch although the first finger is still down.
  EXPECT_FALSE(travelView()->holdsGesture);
  app.releaseAt(first, 1);
  const platform::Vec2 corvi = markerPoint("Corvi");
  app.pressAt(corvi, 3);
  platform::dispatchTouch(3, platform::TouchPhase::Cancelled, corvi);
  EXPECT_EQ(selectedSystems(), Lines{"Corvi"});
}

TEST_F(TravelScreen, ASecondFingerOnAButtonOrMarkerJoinsTheGesture) {
  player.tutorialEnterCombat = true;
  openMap();
  const platform::Vec2 first = emptyPoint();
  const platform::Vec2 corvi = markerPoint("Corvi");
  app.pressAt(first, 1);
  // "back" acts on the press itself, so without the gesture's claim on this finger the map would
  // close here.
  app.pressAt({1180, 680}, 2);  // on "back"
  app.pressAt(corvi, 3);
  app.releaseAt({1180, 680}, 2);
  app.releaseAt(corvi, 3);
  app.releaseAt(first, 1);
  EXPECT_TRUE(left.empty());
  ASSERT_NE(travelView(), nullptr);
  EXPECT_TRUE(selectedSystems().empty());
  app.tap("back");
  EXPECT_EQ(left.size(), 1u) << "once the gesture is over the buttons work again";
}

TEST_F(TravelScreen, TheWheelZoomsWithinTheSameLimits) {
  openMap();
  // One step is a tenth of the opening scale, 400 to 440. The larger turns below overshoot on
  // purpose and stop at 2 and at 0.2, the limits of the pinch.
  app.wheelAt(emptyPoint(), 1);
  EXPECT_FLOAT_EQ(rangeCircle().radius(), 440);
  app.wheelAt(emptyPoint(), 30);
  EXPECT_FLOAT_EQ(rangeCircle().radius(), 800);
  EXPECT_FLOAT_EQ(marker("Sol")->screenBounds().w, 80);
  app.wheelAt(emptyPoint(), -60);
  EXPECT_FLOAT_EQ(rangeCircle().radius(), 80);
  EXPECT_FLOAT_EQ(marker("Sol")->screenBounds().w, 16);
  tapSystem("Corvi");
  EXPECT_EQ(selectedSystems(), Lines{"Corvi"}) << "markers stay tappable at any zoom";
}

TEST_F(TravelScreen, EveryOpeningStartsCentredAtScaleOne) {
  openMap();
  // Leaves the map zoomed before closing it, so that a scale or position kept from one opening to
  // the next would show.
  app.wheelAt(emptyPoint(), 5);
  app.tap("back");
  eventQueue.clear();
  openMap();
  EXPECT_EQ(marker("Sol")->position().x, 640);
  EXPECT_EQ(rangeCircle().radius(), 400);
}

// ---------------------------------------------------------------------------------------------
// The tutorials around the map

TEST_F(TravelScreen, TheFirstJumpPlaysTheOldTradersLinesBeforeTheJourney) {
  player.tutorialEnterCombat = false;
  openMap();
  tapSystem("Cas");
  app.tap("jump");
  // The departure waits for the dialogs: nothing is recorded until all four have been tapped
  // through.
  EXPECT_TRUE(left.empty());
  EXPECT_TRUE(dialogShown());
  EXPECT_EQ(tapThroughDialogs(), 4);
  EXPECT_EQ(left, (std::vector<Leg>{{"openCombat", "Cas", 20}}));
}

TEST_F(TravelScreen, TravelOnTheSystemScreenPlaysItsTutorialThenOpensTheMap) {
  // Puts the real system screen in place of the recorder, since this test needs its "travel"
  // button.
  registerSystemMainEvent();
  // The other tutorials of the screen count as seen, so the two dialogs tapped through below
  // belong to the travel tutorial.
  player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
  addEvent(Scene::setSystemMain, {player.location});
  processEvent();
  app.tap("travel");
  EXPECT_EQ(tapThroughDialogs(), 2);
  EXPECT_NE(travelView(), nullptr);
  EXPECT_TRUE(app.showsText("back"));
  EXPECT_TRUE(player.tutorialEnterTravel);
}

}  // namespace
}  // namespace quorvane::testing
