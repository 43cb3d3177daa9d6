#pragma once
// The galaxy map: every star system as a tappable marker with its name, the navigation range
// around the current system, and what the scanner shows of the selected system. The player picks
// a system in range and confirms it with "jump" or a second tap, which starts the journey. It is
// the scene of the event "openTravel".
//
//   registerTravelEvent();  // start-up
//   addEvent(Scene::openTravel);  // "travel" on the system main screen, through its tutorial
//   ...                      // tap "Corvi", then "jump": the jump queues
//                            // "openCombat" {"Corvi", 20} and closes the map
//
// The map's geometry, range and gesture maths are in travel/travel_rules.h.
#include <functional>
#include <string>

#include "travel/travel_rules.h"

namespace quorvane {

// Whether an active mission names the system among its targets (its label shows green).
bool travelIsMissionTarget(const std::string& systemName);

// The jump to `destination`, up to the moment the map closes: the first-jump tutorial lines,
// one more jump, the travel cue, shields and hull restored, the inspection forgotten, one galaxy
// tick and the journey's first step "openCombat" {destination, 20} queued.
void travelPrepareJump(const std::string& destination);

// ---------------------------------------------------------------------------------------------
// The screen

// The handler of "openTravel": builds the map.
void openTravel();
// Registers openTravel with the scene queue (once at program start). The map puts the scene
// background away while it shows its own backdrop, through navigation().hideBackground and
// restoreBackground.
void registerTravelEvent();
// Removes everything the map shows, switches multitouch off, restores the background and
// completes "openTravel". Does nothing while the map is not shown.
void closeTravel();

// The view of the map on screen, for tests and tools; nothing while the map is closed.
const MapView* travelView();

}  // namespace quorvane
