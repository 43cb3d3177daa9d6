#pragma once
// The system main screen: the hub of the system where the ship lies. It shows the system's name,
// its description with its police, pirate and trader populations and its economic events, and
// leads to the market, the tech center, the ship management screen, the galaxy map and the
// settings. It is the scene of the event "setSystemMain", and every build of it saves the game.
//
//   registerSystemMainEvent();              // once at program start
//   addEvent(Scene::setSystemMain, {player.location});
#include <array>
#include <string>
#include <string_view>

#include "galaxy/solarsystem.h"

namespace quorvane {

inline constexpr std::string_view kNoEventsLine = "-There are no special events in this system.";

// The description area's text: the description, an empty line and the three populations.
std::string systemMainDescriptionText(const SystemRecord& system);
// The events area's text: one line per known event key, each ending in a line break; a key
// outside the table prints an "ERROR: " line and adds nothing; no line at all gives kNoEventsLine.
std::string systemMainEventsText(const SystemRecord& system);

// The handler of the scene event "setSystemMain": builds the screen for the named system, marks
// it visited, offers the auto-ignore options once the player has ignored enough ships, and saves.
void setSystemMain(const std::string& systemName);
// Removes the screen (harmless when it is not shown), then completes "setSystemMain".
void unloadSystemMain();
// Registers setSystemMain with the scene queue.
void registerSystemMainEvent();

}  // namespace quorvane
