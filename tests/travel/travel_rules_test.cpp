// The galaxy map's rules without a screen: map positions and the range, marker art, mission
// targets, the scanner texts, what a jump changes, and the drag and pinch maths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/eventmanager.h"
#include "platform/console.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_queue.h"
#include "travel/travel.h"
#include "travel/travel_rules.h"

namespace quorvane::testing {
namespace {

using Lines = std::vector<std::string>;

// The rules under test read the game's global records (player, systemList, missionList,
// eventQueue), so each test overwrites what it needs; the fixture builds them anew from a fixed
// seed before the next one.
class TravelRules : public GameFixture {
 protected:
  // A system placed at a stored galaxy position, for distances the catalogue does not have.
  static void placeSystem(const std::string& name, double galPosX, double galPosY) {
    // The names passed here are new to the table, so this relies on operator[] adding an entry,
    // where at() is for systems that must already exist.
    SystemRecord& system = systemList[name];
    // Stored positions are catalogue units divided by 2.5, so one stored unit is 300 map units:
    // (1.2, 1.6) is catalogue (3, 4) and map (360, 480).
    system.galPosX = galPosX;
    system.galPosY = galPosY;
  }
};

// ---------------------------------------------------------------------------------------------
// Positions and the range

TEST_F(TravelRules, MapPositionsAre120UnitsPerCatalogueUnit) {
  // Corvi is compared with a tolerance because its stored position is scaled twice on the way to
  // map units; Sol lies at the origin, where no rounding can arise.
  const MapPoint corvi = travelMapPosition(systemList.at("Corvi"));  // catalogue (1, 2)
  EXPECT_NEAR(corvi.x, 120, 1e-9);
  EXPECT_NEAR(corvi.y, 240, 1e-9);
  EXPECT_EQ(travelMapPosition(systemList.at("Sol")), (MapPoint{0, 0}));
}

TEST_F(TravelRules, RangeGrowsWithTheNavigationUpgrade) {
  // Levels 4 and 5 sit on either side of the upper step, and 0 and 1 on either side of the lower
  // one, so a step moved by one level fails here.
  const std::pair<int, double> cases[] = {{0, 400}, {1, 600}, {4, 600}, {5, 800}};
  for (const auto& [level, range] : cases) {
    player.upgradeNavigation = level;
    EXPECT_EQ(travelRange(), range) << "navigation level " << level;
  }
}

// The start is part of the case because travelInRange takes just the destination and reads the
// start from player.location.
struct RangeCase {
  const char* from;
  const char* to;
  int navigation;
  bool inRange;
};

TEST_F(TravelRules, RangeCheckInMapUnits) {
  placeSystem("On The Edge", 1.2, 1.6);         // catalogue (3, 4): 600 map units from Sol
  // 1.6004 * 300 is 480.12, which puts the system about 600.1 map units from Sol: enough to be
  // refused at range 600.
  placeSystem("Just Beyond", 1.2, 1.6004);      // a fraction of a unit further
  // A distance equal to the range counts as in range. 16.0 / 15 has no exact binary value, so this
  // also pins that rounding does not push the 400 case over the limit.
  placeSystem("Edge Of Four", 16.0 / 15, 0.8);  // 320, 240: 400 map units from Sol
  const RangeCase cases[] = {
      {"Sol", "Corvi", 0, true},    // about 268
      {"Sol", "Cas", 0, true},      // about 379
      {"Sol", "Pegasi", 0, false},  // about 433
      {"Corvi", "Pegasi", 0, true},     {"Sol", "Pegasi", 1, true},      {"Sol", "Sol", 0, true},
      {"Sol", "Edge Of Four", 0, true}, {"Sol", "On The Edge", 1, true}, {"Sol", "Just Beyond", 1, false},
      {"Sol", "On The Edge", 0, false},
  };
  for (const RangeCase& c : cases) {
    // Both inputs are set for every case, so no result depends on the case before it.
    player.location = c.from;
    player.upgradeNavigation = c.navigation;
    EXPECT_EQ(travelInRange(c.to), c.inRange) << c.from << " to " << c.to << " at navigation " << c.navigation;
  }
}

// The destination and the current location are looked up separately, and each failure has its own
// message. Comparing the whole list of lines also proves that each refused check prints exactly
// one.
TEST_F(TravelRules, UnknownSystemsAreOutOfRangeWithAnErrorLine) {
  platform::ConsoleCapture console;
  EXPECT_FALSE(travelInRange("Nowhere"));
  player.location = "Lost";
  EXPECT_FALSE(travelInRange("Sol"));
  EXPECT_EQ(console.lines(), (Lines{"ERROR: Unknown system (Nowhere) in the range check (travel)",
                                    "ERROR: Unknown system (Lost) as the location in the range check (travel)"}));
}

// ---------------------------------------------------------------------------------------------
// Markers, labels and panels

TEST(TravelMarkers, ImagePairsByColour) {
  // Green and purple have no art of their own and share the prototype pair.
  const std::vector<std::pair<const char*, MarkerImages>> cases = {
      {"red", {"location_red.png", "location_red_selected.png"}},
      {"blue", {"location_blue.png", "location_blue_selected.png"}},
      {"brown", {"location_brown.png", "location_brown_selected.png"}},
      {"green", {"location_prototype.png", "location_prototype_selected.png"}},
      {"purple", {"location_prototype.png", "location_prototype_selected.png"}},
  };
  for (const auto& [color, images] : cases) {
    SCOPED_TRACE(color);
    EXPECT_EQ(travelMarkerImages(color).normal, images.normal);
    EXPECT_EQ(travelMarkerImages(color).selected, images.selected);
  }
}

TEST_F(TravelRules, OnlyActiveMissionsMarkTheirTargets) {
  auto& missions = missionList;
  // The lambda below indexes from begin() without a bounds check, so the test must stop here if
  // there are fewer than three missions.
  ASSERT_GE(missions.size(), 3u);
  auto mission = [&](std::size_t i) -> MissionRecord& { return (missions.begin() + static_cast<long>(i))->second; };
  // Clears whatever the new game activated, so that no other mission can mark one of the systems
  // checked below.
  for (auto& [name, record] : missions) record.missionStatus = kMissionInactive;
  mission(0).targetSystems = {"Cas"};
  // Corvi stands second in the list, so a check that looked at the first target alone would fail.
  mission(1).targetSystems = {"Vega", "Corvi"};
  mission(1).missionStatus = kMissionActive;
  mission(2).targetSystems = {"Pegasi"};
  mission(2).missionStatus = kMissionCompleted;
  EXPECT_TRUE(travelIsMissionTarget("Corvi"));
  EXPECT_TRUE(travelIsMissionTarget("Vega"));
  EXPECT_FALSE(travelIsMissionTarget("Cas")) << "inactive";
  EXPECT_FALSE(travelIsMissionTarget("Pegasi")) << "completed";
  EXPECT_FALSE(travelIsMissionTarget("Sol"));
}

TEST_F(TravelRules, ScannerTexts) {
  SystemRecord system;
  system.police = "High";
  system.pirates = "None";
  system.traders = "Swarms";
  EXPECT_EQ(travelPopulationText(system), "Police: High\nPirates: None\nTraders: Swarms");
  EXPECT_EQ(travelEventsText(system), "Events:\n- None");
  // The events are expected in the order they were added, not alphabetically, and without their
  // durations.
  system.eventList["NeedRobots"].duration = 3;
  system.eventList["Have Spice"].duration = 9999999;
  EXPECT_EQ(travelEventsText(system), "Events:\n- NeedRobots\n- Have Spice") << "keys exactly as stored";
}

// ---------------------------------------------------------------------------------------------
// The jump

TEST_F(TravelRules, AJumpRepairsTheShipCountsTheJumpAndTicksTheGalaxyOnce) {
  player.upgradeShields = 3;
  player.shields = 4;
  player.hull = 12;
  player.jumps = 6;
  player.hasBeenInspected = true;
  // With the tutorial already seen, the jump queues no dialog lines, and openCombat can be
  // expected alone in the queue.
  player.tutorialEnterCombat = true;
  systemList.at("Sol").eventList = {};
  systemList.at("Sol").eventList["Need Water"].duration = 5;
  systemList.at("Sol").eventList["Have Water"].duration = 5;
  // Drops anything queued earlier, since the queue is compared as a whole below.
  eventQueue.clear();
  travelPrepareJump("Corvi");
  EXPECT_EQ(player.jumps, 7);
  EXPECT_EQ(player.shields, playerGetShieldsMax());
  EXPECT_GT(player.shields, 100) << "the upgraded maximum, not the base 100";
  EXPECT_EQ(player.hull, 100);
  EXPECT_FALSE(player.hasBeenInspected);
  EXPECT_EQ(systemList.at("Sol").eventList.at("Need Water").duration, 4) << "one tick";
  EXPECT_EQ(player.location, "Sol") << "the destination becomes the location only on arrival";
  ASSERT_EQ(queuedNames(), Lines{"openCombat"});
  EXPECT_EQ(eventQueue.front().text(0), "Corvi");
  EXPECT_EQ(eventQueue.front().number(1), 20);
}

// The tutorial flag is set when the lines are queued, not when they are shown: no event is
// processed here, yet the second jump leaves them out. Both jumps are counted.
TEST_F(TravelRules, TheFirstJumpQueuesTheOldTradersLinesBeforeTheJourneyOnce) {
  eventQueue.clear();
  travelPrepareJump("Cas");
  EXPECT_EQ(queuedNames(), (Lines{"dialogSay", "dialogSay", "dialogSay", "dialogSay", "openCombat"}));
  EXPECT_TRUE(player.tutorialEnterCombat);
  eventQueue.clear();
  travelPrepareJump("Cas");
  EXPECT_EQ(queuedNames(), Lines{"openCombat"});
  EXPECT_EQ(player.jumps, 2);
}

// ---------------------------------------------------------------------------------------------
// Drag and pinch

GestureTouch touch(int id, GesturePhase phase, MapPoint start, MapPoint pos) { return {id, phase, start, pos}; }
GestureTouch began(int id, MapPoint at) { return touch(id, GesturePhase::Began, at, at); }

// The gesture maths works on a MapView value alone, so these tests need neither the game's records
// nor the toolkit. Touches must be fed in order, Began before Moved and Ended, because the view
// keeps the state of the gesture between calls.
class MapGesture : public ::testing::Test {
 protected:
  // A map point is shown at (point + offset) * scale. Centring (120, 240) on screen point (640,
  // 400) at scale 1 therefore gives the offset (520, 160) that the tests below count from.
  MapView view = mapViewCentredOn({120, 240});  // Corvi's map position

  void move(int id, MapPoint start, MapPoint to) { mapViewTouch(view, touch(id, GesturePhase::Moved, start, to)); }
  GestureStep end(int id, MapPoint start, MapPoint at) {
    return mapViewTouch(view, touch(id, GesturePhase::Ended, start, at));
  }
  // Two fingers on a horizontal line through y 300, from `from` apart to `to` apart.
  void pinch(double from, double to, bool lift = true) {
    // Finger 1 stays put and finger 2 does all the moving: for 200 to 300 they start at x 540 and
    // 740, and finger 2 goes to 840.
    const MapPoint a{640 - from / 2, 300}, b{640 + from / 2, 300};
    mapViewTouch(view, began(1, a));
    mapViewTouch(view, began(2, b));
    move(2, b, {a.x + to, 300});
    // Lifting finger 1 is enough to commit the scale; finger 2 is left down on purpose. With lift
    // false the pinch stays in progress for the caller to examine or end.
    if (lift) end(1, a, a);
  }
};

TEST_F(MapGesture, OpensAtScaleOneWithTheCurrentSystemAt640By400) {
  EXPECT_EQ(view.baseScale, 1);
  EXPECT_EQ(view.liveScale, 1);
  EXPECT_EQ(mapViewScreenPoint(view, {120, 240}), (MapPoint{640, 400}));
  EXPECT_EQ(view.liveOffset, view.offset);
}

// While the finger moves, just the shown position changes; the end of the touch adds the travel to
// the offset, here (520 + 50, 160 - 20).
TEST_F(MapGesture, ADragPansByTheFingersTravelDividedByTheScale) {
  EXPECT_EQ(mapViewTouch(view, began(0, {100, 100})), GestureStep::Started);
  move(0, {100, 100}, {150, 80});
  EXPECT_EQ(mapViewScreenPoint(view, {120, 240}), (MapPoint{690, 380})) << "the map follows the finger";
  EXPECT_EQ(view.offset, (MapPoint{520, 160})) << "committed only at the end";
  EXPECT_EQ(end(0, {100, 100}, {150, 80}), GestureStep::Ended);
  EXPECT_EQ(view.offset, (MapPoint{570, 140}));

  // Both scales are set by hand to stand for a finished zoom. The drag then adds 50 / 0.5 = 100 to
  // the offset, from 570 to 670.
  view.baseScale = view.liveScale = 0.5;
  mapViewTouch(view, began(0, {0, 0}));
  move(0, {0, 0}, {50, 0});
  end(0, {0, 0}, {50, 0});
  EXPECT_EQ(view.offset, (MapPoint{670, 140})) << "at half size, 50 screen units are 100 map units";
}

TEST_F(MapGesture, ATapOnTheBackdropThenADragMovesOnFromWhereTheMapWas) {
  mapViewTouch(view, began(0, {300, 300}));
  end(0, {300, 300}, {300, 300});
  mapViewTouch(view, began(0, {300, 300}));
  move(0, {300, 300}, {310, 300});
  EXPECT_EQ(mapViewScreenPoint(view, {120, 240}), (MapPoint{650, 400})) << "no jump back to an older offset";
}

TEST_F(MapGesture, APinchScalesByTheRatioOfFingerDistancesWithinTheLimits) {
  // 100 to 1000 is a ratio of 10 and 500 to 10 one of 0.02; they stop at the limits 2 and 0.2.
  const std::vector<std::pair<std::pair<double, double>, double>> cases = {
      {{200, 300}, 1.5}, {{200, 100}, 0.5}, {{100, 1000}, 2}, {{500, 10}, 0.2}, {{200, 200}, 1}};
  for (const auto& [distances, scale] : cases) {
    // A new view for each case, because a pinch multiplies the scale the previous one left.
    view = mapViewCentredOn({120, 240});
    pinch(distances.first, distances.second);
    EXPECT_DOUBLE_EQ(view.baseScale, scale) << distances.first << " to " << distances.second;
    EXPECT_FALSE(view.holdsGesture);
  }
}

// Ratios multiply: 1.5 * 240 / 200 = 1.8, then 1.8 * 3 = 5.4, which is cut to 2.
TEST_F(MapGesture, ASecondPinchStartsFromTheScaleTheFirstLeft) {
  pinch(200, 300);
  pinch(200, 240);
  EXPECT_DOUBLE_EQ(view.baseScale, 1.8);
  pinch(100, 300);
  EXPECT_DOUBLE_EQ(view.baseScale, 2) << "clamped";
}

// The offset stays as it was while the scale doubles, so Corvi goes from (640, 400) to (1280,
// 800).
TEST_F(MapGesture, ThePinchZoomsAboutTheScreensTopLeftCorner) {
  pinch(200, 400, false);
  EXPECT_EQ(mapViewScreenPoint(view, {120, 240}), (MapPoint{1280, 800}));
  EXPECT_EQ(mapViewMarkerScale(view), 1) << "markers never above natural size";
  // Finger 1 is still down from the unfinished pinch; ending it commits scale 2, and the next
  // pinch gives 2 * 50 / 200 = 0.5.
  end(1, {540, 300}, {540, 300});
  pinch(200, 50);
  EXPECT_DOUBLE_EQ(mapViewMarkerScale(view), 0.5);
}

TEST_F(MapGesture, LiftingOneFingerEndsTheWholeGestureAndTheOtherFingerDoesNothing) {
  pinch(200, 300);  // finger 1 lifted, finger 2 still down
  const MapView after = view;
  move(2, {740, 300}, {900, 500});
  EXPECT_EQ(end(2, {740, 300}, {900, 500}), GestureStep::Ignored);
  EXPECT_EQ(view.liveScale, after.liveScale);
  EXPECT_EQ(view.offset, after.offset);

  // A finger left down stays out of the next gesture too.
  pinch(200, 300);
  mapViewTouch(view, began(3, {100, 100}));
  move(2, {740, 300}, {900, 500});
  EXPECT_EQ(view.shownOffset, view.offset) << "the leftover finger does not drag";
  move(3, {100, 100}, {110, 100});
  // The second pinch reached 1.5 * 1.5 = 2.25 and was cut to 2, so 10 screen units shift the map
  // by 5.
  EXPECT_EQ(view.shownOffset.x, view.offset.x + 10 / view.baseScale);
}

// The pinch helper lifts finger 1; this covers the other order. The list of touches must be empty
// although finger 1 has not been lifted.
TEST_F(MapGesture, EndingTheSecondFingerEndsTheGestureToo) {
  mapViewTouch(view, began(1, {100, 100}));
  mapViewTouch(view, began(2, {300, 100}));
  EXPECT_EQ(end(2, {300, 100}, {300, 100}), GestureStep::Ended);
  EXPECT_FALSE(view.holdsGesture);
  EXPECT_FALSE(view.pinchDistance);
  EXPECT_TRUE(view.touches.empty());
}

// A starting distance of zero cannot serve as the divisor of a ratio, so no pinch begins and the
// second finger drags the map.
TEST_F(MapGesture, TwoFingersOnOnePointDragInsteadOfPinching) {
  mapViewTouch(view, began(1, {100, 100}));
  mapViewTouch(view, began(2, {100, 100}));
  EXPECT_FALSE(view.pinchDistance);
  move(2, {100, 100}, {140, 100});
  EXPECT_EQ(view.liveScale, 1);
  EXPECT_EQ(view.shownOffset.x, view.offset.x + 40);
}

TEST_F(MapGesture, APinchAfterADragZoomsTheMapWhereTheDragLeftItWithoutAJump) {
  mapViewTouch(view, began(1, {100, 100}));
  move(1, {100, 100}, {130, 100});
  const MapPoint dragged = view.shownOffset;
  EXPECT_EQ(dragged.x, 520 + 30);
  mapViewTouch(view, began(2, {330, 100}));
  // The pinch is measured from where finger 1 is now, x 130, not from where it began: 200 apart
  // grows to 300, hence 1.5.
  move(2, {330, 100}, {430, 100});
  EXPECT_EQ(view.shownOffset, dragged) << "no snap back to the offset before the drag";
  EXPECT_DOUBLE_EQ(view.liveScale, 1.5);
  const MapPoint corviDuringThePinch = mapViewScreenPoint(view, {120, 240});
  end(2, {330, 100}, {430, 100});
  EXPECT_EQ(view.offset, dragged) << "the drag before the pinch is kept";
  EXPECT_EQ(mapViewScreenPoint(view, {120, 240}), corviDuringThePinch) << "lifting the fingers moves nothing";
}

TEST_F(MapGesture, TheWheelZoomsAboutItsPivotWithinTheSameLimits) {
  const MapPoint pivot{640, 362.5};
  // The map point under the pivot at scale 1. Unlike a pinch, the wheel must change the offset
  // along with the scale to keep this point in place.
  const MapPoint mapUnder{pivot.x - view.offset.x, pivot.y - view.offset.y};
  EXPECT_TRUE(mapViewWheel(view, 1, pivot));
  EXPECT_DOUBLE_EQ(view.liveScale, 1.1);
  EXPECT_NEAR(mapViewScreenPoint(view, mapUnder).x, pivot.x, 1e-9);
  EXPECT_NEAR(mapViewScreenPoint(view, mapUnder).y, pivot.y, 1e-9);
  // Far more steps than the limits allow, in both directions. The wheel has no end phase, so it
  // sets the live and the base scale at once.
  mapViewWheel(view, 40, pivot);
  EXPECT_EQ(view.liveScale, 2);
  EXPECT_EQ(view.baseScale, 2);
  mapViewWheel(view, -80, pivot);
  EXPECT_EQ(view.liveScale, 0.2);
  mapViewTouch(view, began(0, {10, 10}));
  EXPECT_FALSE(mapViewWheel(view, 3, pivot)) << "not while a finger holds the map";
  EXPECT_EQ(view.liveScale, 0.2);
}

}  // namespace
}  // namespace quorvane::testing
