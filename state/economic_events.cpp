/*
 * Holds the table of economic events and answers two questions about it: which row has a given
 * key, and which keys a jump may draw. Both answers come from the one table, so a row added here
 * is found by its key and joins the draw through its flag alone. The table is filled during
 * program start-up, so neither function may be called from another file's static initialiser,
 * which could run before it. The keys are views of string literals and stay valid for the whole
 * run.
 */
#include "state/economic_events.h"

#include <algorithm>

namespace quorvane {

// clang-format off
const std::vector<EconomicEvent> economicEvents = {
    {"NeedRobots", +0.5, {"Robots"}, true,
     "-This system is suffering from a labor shortage."},  // no blank after "Need": saved games rely on this spelling
    {"Need Water", +0.5, {"Water"}, true,
     "-This system is suffering from a drought."},
    {"Need Diamonds", +0.5, {"Diamonds"}, true,
     "-There have been an abundance of marriages in this system."},
    {"Need Microchips", +0.5, {"Microchips"}, true,
     "-The people of this system want to upgrade their computers."},
    {"Need Food Packs", +0.5, {"Food Packs"}, true,
     "-This system is suffering from crop failure."},
    {"Need GameBox", +0.5, {"GameBox"}, true,
     "-Sales of a new video game have spurred demand for GameBoxes."},
    {"Need Medicine", +0.5, {"Medicine"}, true,
     "-A plague has infected this system."},
    {"Need Essentials", +0.5, {"Medicine", "Food Packs", "Water"}, true,
     "-Rumors of a doomsday event have spurred demand for essentials."},
    {"Need Industrial", +0.5, {"Metal Ore", "Robots", "Machinery"}, true,
     "-An industrial revolution has increased demand for supplies."},
    {"Need Technology", +0.5, {"Robots", "Microchips", "GameBox", "Drones"}, true,
     "-A computer virus has destroyed much of this system\u2019s technology."},
    {"Need Luxury", +0.5, {"Spice", "GameBox", "Diamonds"}, true,
     "-A tax refund has given people credits to spend on luxury items."},
    {"Need War", +0.5, {"Metal Ore", "Food Packs", "Medicine", "Firearms", "Drones"}, true,
     "-This system is at war."},
    {"Need Entertainment", +0.5, {"GameBox", "Biotics"}, true,
     "-The people of this system are bored."},
    {"Have Drones", -0.5, {"Drones"}, true,
     "-This system is producing an excess number of drones."},
    {"Have Firearms", -0.5, {"Firearms"}, true,
     "-Weapons makers have produced an abundance of firearms."},
    {"Have Robots", -0.5, {"Robots"}, true,
     "-This system is producing an excess number of robots."},
    {"Have Spice", -0.5, {"Spice"}, false,
     "-The spice must flow."},  // never drawn: spice stays the one desert world's affair
    {"Have Water", -0.5, {"Water"}, true,
     "-New dew collectors have produced extra water."},
    {"Have Diamonds", -0.5, {"Diamonds"}, true,
     "-A recently discovered mine is producing extra diamonds."},
    {"Have Microchips", -0.5, {"Microchips"}, true,
     "-New advances have lessened the price of microchips."},
    {"Have Food Packs", -0.5, {"Food Packs"}, true,
     "-Solar flares have produced record crops."},
    {"Have Metal Ore", -0.5, {"Metal Ore"}, true,
     "-A recently discovered mine is producing extra ore."},
    {"Have GameBox", -0.5, {"GameBox"}, true,
     "-This system is having a sale on GameBoxes."},
    {"Have Medicine", -0.5, {"Medicine"}, true,
     "-Bio-engineering firms have produced new medicines."},
};
// clang-format on

const EconomicEvent* findEconomicEvent(std::string_view key) {
  // The match is exact, blanks and case included: "NeedRobots" finds the first row, "Need Robots"
  // finds none.
  auto it =
      std::find_if(economicEvents.begin(), economicEvents.end(), [&](const EconomicEvent& e) { return e.key == key; });
  // The pointer leads into the table itself, which is const and never grows, so it stays valid
  // while the program runs.
  return it == economicEvents.end() ? nullptr : &*it;
}

const std::vector<std::string_view>& drawnEventKeys() {
  // Built once, on the first call, and shared by later ones. A call before the table is filled
  // would leave this list empty for good.
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> drawn;
    // Skipping a row closes the gap: "Have Water" is row 18 of the table but index 16 here, since
    // "Have Spice" just above it is left out.
    for (const EconomicEvent& event : economicEvents)
      if (event.drawn) drawn.push_back(event.key);
    return drawn;
  }();
  return keys;
}

}  // namespace quorvane
