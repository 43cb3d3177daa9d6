#pragma once
// The ship management screen: the hold by group of goods, the mission log of the active missions
// and quests, and the ship's status (credits, the level of each upgrade line, the insurance and
// the standing with police, pirates and traders). Touching a good or a mission shows its
// description. It is the scene of the event "setShipManagement" and changes nothing in the game.
//
//   registerShipManagementEvent();          // once at program start
//   addEvent(Scene::setShipManagement, {});      // the system screen's "ship" button
//
// The pure rules below (which rows the lists hold, what the status text says) run without a screen.
#include <array>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace quorvane {

// Builds the screen from the hold, the mission table and the player record, once.
void setShipManagement();
// Removes the whole screen (harmless when it is not shown), then completes "setShipManagement".
void unloadShipManagement();
void registerShipManagementEvent();

// ---------------------------------------------------------------------------------------------
// Rules

// One row of a list: a category row (a label only) or an item row, whose touch opens the message
// popup with the title and text given.
struct ShipRow {
  platform::RowKind kind = platform::RowKind::Item;
  std::string label;
  std::string infoTitle{};
  std::string infoText{};
  bool operator==(const ShipRow&) const = default;
};

// The hold by group: for each group holding anything, its category row, then a row "Spice: 12" for
// each good of the group held. A good of several groups is listed under each.
std::vector<ShipRow> shipCargoRows();
// The mission log: "Missions" and the active storyline missions, then "Quests" and the active
// quests; a category only when it has a mission.
std::vector<ShipRow> shipMissionRows();

// "Mark I" for level 0 up to "Mark VI" for level 5; any other level prints an "ERROR: " line and
// gives an empty name.
std::string getMark(int level);
// "None" for 0, "Basic" for 1, "Adv." for any other level.
std::string shipInsuranceName(int level);

// A standing's names, read against the bounds -300, -100, -20, 100 and 300 from the lowest up:
// the first bound the trust does not exceed gives its name, a trust above them all the last.
using StandingNames = std::array<const char*, 6>;
inline constexpr std::array<int, 5> kStandingBounds = {-300, -100, -20, 100, 300};
inline constexpr StandingNames kPoliceStandings = {"Hostile", "Hostile", "Untrusted", "Neutral", "Trusted", "Admired"};
inline constexpr StandingNames kPirateStandings = {"Coward", "Target", "Neutral", "Neutral", "Hated", "Feared"};
inline constexpr StandingNames kTraderStandings = {"Feared", "Untrusted", "Neutral", "Neutral", "Trusted", "Admired"};
std::string shipStanding(const StandingNames& names, int trust);

// The status text, line by line: credits, the hardware and the reputation.
std::string shipStatusText();

}  // namespace quorvane
