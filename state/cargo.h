#pragma once
// The cargo catalogue and the hold, the availability levels and economic events of the markets, and
// the local price and baseline stock rules.
//
// `cargoTypes` is at the same time the list of every good in the game and the ship's hold: each
// good's record carries its fixed properties and the units the player carries. There is no separate
// inventory.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "state/namedtable.h"

namespace quorvane {

// One good. The member names are also the keys of "cargoTypes.json"; the group flags are named after
// their groups.
struct CargoRecord {
  int quantity = 0;     // units in the hold
  int averagePaid = 0;  // credits paid per unit held, averaged over purchases, rounded down
  std::string desc;
  int price = 0;  // galactic average price; 0 for quest goods
  bool Essentials = false;
  bool Industrial = false;
  bool Technology = false;
  bool Luxury = false;
  bool Entertainment = false;
  bool Illegal = false;  // contraband for the police
  bool War = false;
  bool Quest = false;  // exists only for missions; no market lists it

  bool operator==(const CargoRecord&) const = default;
};

// The one catalogue of the program, keyed by the good's name (also its display name), in catalogue
// order: the 13 trade goods, then the 3 quest goods.
extern NamedTable<CargoRecord> cargoTypes;

// The trade goods in the fixed order used wherever a rule walks them in order or picks one at random
// by position. The first three are the illegal goods.
inline const std::vector<std::string> droppableList = {"Drones",  "Biotics",  "Firearms",   "Robots",     "Spice",
                                                       "Water",   "Diamonds", "Microchips", "Food Packs", "Metal Ore",
                                                       "GameBox", "Medicine", "Machinery"};

// Empties the catalogue and fills it with the 16 goods, nothing held.
void initCargo();

// Hold queries; all read-only.
int cargoGetQuantity(std::string_view cargoName);
int cargoGetTotal();  // units of every good, quest goods included
// playerGetCargoSize() minus cargoGetTotal(); below 0 when quest goods overfill a shrunken hold.
int cargoGetRemainingSpace();
int cargoGetQuantityGroup(std::string_view groupName);   // units held of goods in that group
std::vector<std::string> cargoGetItemTypes();            // all 16 goods, in catalogue order
std::vector<std::string> cargoGetStockItemTypesOwned();  // trade goods held, in droppableList order
std::vector<std::string> cargoGetGroupTypes();           // the eight group names
bool cargoIsTypeOfGroup(std::string_view cargoType, std::string_view cargoGroup);

// An availability level of a good in a system, with its price factor and the stock a system starts
// with for the "default" stock keyword.
struct AvailabilityLevel {
  std::string_view name;
  double priceFactor;
  int baselineStock;
};
inline constexpr std::string_view kNotTraded = "Not Traded";
inline constexpr std::array<AvailabilityLevel, 6> availabilityLevels{{
    {"Not Traded", 1.0, 0},
    {"Rare", 1.4, 5},
    {"Wanted", 1.2, 10},
    {"Neutral", 1.0, 15},
    {"Not Wanted", 0.8, 20},
    {"Plentiful", 0.6, 25},
}};
// The level of that name, or nullptr.
const AvailabilityLevel* findAvailabilityLevel(std::string_view name);

// The baseline stock of an availability level; the good's name is used only in the error line.
int cargoGetStockBaseline(std::string_view cargoName, std::string_view availability);

// "cargoTypes.json" holds the whole catalogue as one object keyed by the good's name (see
// namedtable.h). from_json is strict: a missing field, a wrong type, a count or price out of its
// range or a description no game writes throws and leaves `c` unchanged.
void to_json(nlohmann::json& j, const CargoRecord& c);
void from_json(const nlohmann::json& j, CargoRecord& c);
// Throws SaveFormatError unless the catalogue holds exactly the 16 goods, each with its own group
// flags (a saved catalogue replaces the built one whole, so a good missing from the file would be
// missing from the game).
void cargoRequireCompleteCatalogue(const NamedTable<CargoRecord>& catalogue);
// Puts the goods in catalogue order, the order of a new game's catalogue (cargoGetItemTypes gives
// it); a saved catalogue comes back keyed alphabetically.
void cargoPutInCatalogueOrder(NamedTable<CargoRecord>& catalogue);
// Throws SaveFormatError unless the hold fits a ship whose hold is holdSize: at most that many
// units, or, with no trade goods aboard (after an insured loss), quest goods up to largestHold.
void cargoRequireHoldWithin(const NamedTable<CargoRecord>& catalogue, int holdSize, int largestHold);

}  // namespace quorvane
