#pragma once
// The tutorials: the old trader who sold the player the ship explains each area the first time
// the player enters it. Each tutorial queues its dialog lines in front of the screen the caller
// queues next, once per game, guarded by a flag of the player record that is saved with the game.
#include <string>

namespace quorvane {

// Each queues its lines and sets its flag when the flag is false; otherwise does nothing.
// The caller queues the target screen afterwards.
void tutorialIntro();        // before the first system main screen of a new game
void tutorialEnterMarket();  // before the market
void tutorialEnterTech();    // before the tech center
void tutorialEnterShip();    // before the ship management screen
void tutorialEnterCombat();  // before the first step of the first journey

// "travel" on the system main screen. Queues the galaxy map itself: straight away once its
// tutorial has been seen; with the two travel lines first once the market, the tech center and
// the ship management screen have all been visited; otherwise a reminder naming the areas still
// unvisited, followed by the system main screen again.
void tutorialEnterTravel();

// The reminder line for the given unvisited areas (at least one of them true).
std::string travelReminderText(bool marketUnvisited, bool techUnvisited, bool shipUnvisited);

}  // namespace quorvane
