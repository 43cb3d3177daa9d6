/*
 * Fills the table of goods from the built-in catalogue, answers questions about what is held, and
 * converts and checks that table for the saved game. The hold queries read the shared cargoTypes,
 * which is empty until initCargo or a loaded table fills it. A quantity asked for under an unknown
 * name is reported on the console and answered with 0, while unacceptable saved data throws. On
 * loading, from_json judges one record by itself; the cargoRequire functions judge a whole table
 * handed to them, so one can be checked before it becomes the game's.
 */
#include "state/cargo.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/console.h"
#include "state/amounts.h"
#include "state/cargo_catalogue.h"
#include "state/playerStats.h"
#include "state/strictjson.h"

namespace quorvane {

// Filled at run time by initCargo: a static initialiser in another source file could run before
// cargoCatalogue is built.
NamedTable<CargoRecord> cargoTypes;

namespace {

// A saved good's galactic average price stays far under this (the dearest good costs 1500), so
// that every local price and every trade total is a small number.
constexpr int kBasePriceCeiling = 1'000'000;

// The group flags by name, in the order the groups are listed.
struct CargoGroup {
  std::string_view name;
  // A pointer to member, so one loop can test or set whichever flag a group name stands for.
  bool CargoRecord::*flag;
};
constexpr std::array<CargoGroup, 8> cargoGroups{{
    {"Essentials", &CargoRecord::Essentials},
    {"Industrial", &CargoRecord::Industrial},
    {"Technology", &CargoRecord::Technology},
    {"Luxury", &CargoRecord::Luxury},
    {"Entertainment", &CargoRecord::Entertainment},
    {"Illegal", &CargoRecord::Illegal},
    {"War", &CargoRecord::War},
    {"Quest", &CargoRecord::Quest},
}};

// The match is exact, capitals included. The result points into the constant table and stays
// valid; nullptr means no such group.
const CargoGroup* findGroup(std::string_view name) {
  auto it = std::find_if(cargoGroups.begin(), cargoGroups.end(), [&](const CargoGroup& g) { return g.name == name; });
  return it == cargoGroups.end() ? nullptr : &*it;
}

// Quantity and averagePaid keep their zeros. Drones, for example, come out with price 1500 and the
// Technology, Illegal and War flags set.
CargoRecord recordFrom(const CargoCatalogueEntry& entry) {
  CargoRecord record;
  record.desc = entry.desc;
  record.price = entry.price;
  // Each group named in the catalogue must be spelled as in cargoGroups, because the pointer is
  // followed without a test.
  for (std::string_view group : entry.groups) record.*findGroup(group)->flag = true;
  return record;
}

// A good missing from the catalogue is misuse by the caller; it is reported and counts as none held.
const CargoRecord* findCargo(std::string_view cargoName, std::string_view caller) {
  const CargoRecord* record = cargoTypes.get(cargoName);
  if (!record)
    platform::consoleError("Invalid cargo type (" + std::string(cargoName) + ") in " + std::string(caller) +
                           " (cargo)");
  return record;
}

}  // namespace

void initCargo() {
  // The loop alone would leave behind a good that is not in the catalogue.
  cargoTypes.clear();
  for (const CargoCatalogueEntry& entry : cargoCatalogue) cargoTypes[entry.name] = recordFrom(entry);
}

int cargoGetQuantity(std::string_view cargoName) {
  const CargoRecord* record = findCargo(cargoName, "cargoGetQuantity");
  return record ? record->quantity : 0;
}

namespace {
// Sums are taken wide and saturated: a saved hold may hold any count a file can express.
int saturate(long long value) {
  // Clamping comes before the cast, so a sum of 3000000000 becomes 2147483647 and does not turn
  // negative.
  return static_cast<int>(
      std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int cargoGetTotal() {
  long long total = 0;
  for (const auto& [name, record] : cargoTypes) total += record.quantity;
  return saturate(total);
}

// The subtraction is done in 64 bits, then saturated: a hold of 10 with 14 units aboard gives -4.
int cargoGetRemainingSpace() { return saturate(static_cast<long long>(playerGetCargoSize()) - cargoGetTotal()); }

int cargoGetQuantityGroup(std::string_view groupName) {
  const CargoGroup* group = findGroup(groupName);
  if (!group) {
    platform::consoleError("Invalid cargo group (" + std::string(groupName) + ") in cargoGetQuantityGroup (cargo)");
    return 0;
  }
  long long total = 0;
  // A good counts in every group it belongs to: 5 Drones add 5 to Technology, to Illegal and to
  // War, so the group totals can add up to more than cargoGetTotal.
  for (const auto& [name, record] : cargoTypes)
    if (record.*group->flag) total += record.quantity;
  return saturate(total);
}

std::vector<std::string> cargoGetItemTypes() {
  std::vector<std::string> names;
  for (const auto& [name, record] : cargoTypes) names.push_back(name);
  return names;
}

std::vector<std::string> cargoGetStockItemTypesOwned() {
  std::vector<std::string> owned;
  // Walking droppableList sets the order and leaves out quest goods. The plain get skips an absent
  // name without a console line.
  for (const std::string& name : droppableList) {
    const CargoRecord* record = cargoTypes.get(name);
    if (record && record->quantity > 0) owned.push_back(name);
  }
  return owned;
}

std::vector<std::string> cargoGetGroupTypes() {
  std::vector<std::string> names;
  for (const CargoGroup& group : cargoGroups) names.emplace_back(group.name);
  return names;
}

bool cargoIsTypeOfGroup(std::string_view cargoType, std::string_view cargoGroup) {
  // Both names are looked up before the answer is formed, so a call with two wrong names reports
  // both.
  const CargoRecord* record = findCargo(cargoType, "cargoIsTypeOfGroup");
  const CargoGroup* group = findGroup(cargoGroup);
  if (!group)
    platform::consoleError("Invalid cargo group (" + std::string(cargoGroup) + ") in cargoIsTypeOfGroup (cargo)");
  return record && group && record->*group->flag;
}

// ---- Availability levels -------------------------------------------------------------------

const AvailabilityLevel* findAvailabilityLevel(std::string_view name) {
  auto it = std::find_if(availabilityLevels.begin(), availabilityLevels.end(),
                         [&](const AvailabilityLevel& level) { return level.name == name; });
  return it == availabilityLevels.end() ? nullptr : &*it;
}

int cargoGetStockBaseline(std::string_view cargoName, std::string_view availability) {
  // "Neutral" gives 15. "Not Traded" is a valid level whose stock is 0, so only the console line
  // tells it from an unknown name.
  if (const AvailabilityLevel* level = findAvailabilityLevel(availability)) return level->baselineStock;
  platform::consoleError("Invalid availability (" + std::string(availability) + ") specified for cargo: '" +
                         std::string(cargoName) + "' in cargoGetStockBaseline (cargo)");
  return 0;
}

// ---- Saved game ------------------------------------------------------------------------------

namespace {

// The single list of saved keys, shared by writing and reading. Record is deduced as const for
// to_json and as mutable for from_json; a field left out here would be neither saved nor loaded.
template <class Record, class Visit>
void forEachCargoField(Record& c, Visit&& visit) {
  visit("quantity", c.quantity);
  visit("averagePaid", c.averagePaid);
  visit("desc", c.desc);
  visit("price", c.price);
  visit("Essentials", c.Essentials);
  visit("Industrial", c.Industrial);
  visit("Technology", c.Technology);
  visit("Luxury", c.Luxury);
  visit("Entertainment", c.Entertainment);
  visit("Illegal", c.Illegal);
  visit("War", c.War);
  visit("Quest", c.Quest);
}

}  // namespace

void to_json(nlohmann::json& j, const CargoRecord& c) {
  j = nlohmann::json::object();
  forEachCargoField(c, [&](const char* key, const auto& value) { j[key] = value; });
}

void from_json(const nlohmann::json& j, CargoRecord& c) {
  // Fields are read into a local record and copied to c only after the last check, so a throw on
  // the way leaves c as it was.
  CargoRecord parsed;
  forEachCargoField(parsed, [&](const char* key, auto& value) { readField(j, key, value); });
  requireRange("quantity", parsed.quantity, 0, kCountCeiling);
  requireRange("averagePaid", parsed.averagePaid, 0, kCreditsCeiling);
  requireRange("price", parsed.price, 0, kBasePriceCeiling);
  requireSavedText("desc", parsed.desc);
  c = parsed;
}

void cargoPutInCatalogueOrder(NamedTable<CargoRecord>& catalogue) {
  std::vector<std::string_view> names;
  for (const CargoCatalogueEntry& entry : cargoCatalogue) names.push_back(entry.name);
  catalogue.arrange(names);
}

void cargoRequireCompleteCatalogue(const NamedTable<CargoRecord>& catalogue) {
  for (const CargoCatalogueEntry& entry : cargoCatalogue) {
    const CargoRecord* saved = catalogue.get(entry.name);
    if (!saved) throw SaveFormatError("the cargo catalogue has no \"" + std::string(entry.name) + "\"");
    // Flags are compared with a record rebuilt from the catalogue entry. Price and description are
    // not compared, so a save may carry its own.
    for (const CargoGroup& group : cargoGroups)
      if (saved->*group.flag != recordFrom(entry).*group.flag)
        throw SaveFormatError("\"" + std::string(entry.name) + "\": the group flag \"" + std::string(group.name) +
                              "\" differs from the good's");
  }
  // The loop above has found every known good, so a different size means there are extra ones, and
  // the search below is sure to find one to name.
  if (catalogue.size() != cargoCatalogue.size()) {
    auto unknown = std::find_if(catalogue.begin(), catalogue.end(), [](const auto& item) {
      return std::none_of(cargoCatalogue.begin(), cargoCatalogue.end(),
                          [&](const CargoCatalogueEntry& entry) { return entry.name == item.first; });
    });
    throw SaveFormatError("the cargo catalogue holds a good the game does not know (\"" + unknown->first + "\")");
  }
}

// Every rule that puts goods aboard first makes sure they fit, so the hold is never over its size,
// with one exception: losing an insured ship empties the trade goods and shrinks the hold to the
// smallest one, while quest goods stay aboard, however many.
void cargoRequireHoldWithin(const NamedTable<CargoRecord>& catalogue, int holdSize, int largestHold) {
  long long total = 0, tradeGoods = 0;
  for (const auto& [name, record] : catalogue) {
    total += record.quantity;
    if (!record.Quest) tradeGoods += record.quantity;
  }
  // This limit binds quest goods too. With holdSize 10 and largestHold 40, 12 quest units pass, 12
  // with one trade good among them fail the next test, and 41 of any kind fail here.
  if (total > largestHold)
    throw SaveFormatError("the hold holds " + std::to_string(total) + " units, more than the largest hold");
  if (total > holdSize && tradeGoods > 0)
    throw SaveFormatError("the hold holds " + std::to_string(total) + " units in a hold of " +
                          std::to_string(holdSize));
}

}  // namespace quorvane
