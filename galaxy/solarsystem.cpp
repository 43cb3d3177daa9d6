#include "galaxy/solarsystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "galaxy/solarsystem_catalogue.h"
#include "platform/console.h"
#include "platform/random.h"
#include "state/amounts.h"
#include "state/cargo.h"
#include "state/economic_events.h"
#include "state/namedtable_json.h"
#include "state/strictjson.h"

namespace quorvane {

NamedTable<SystemRecord> systemList;

// ---- Catalogue values --------------------------------------------------------------------------

bool CatalogueValue::is(std::string_view text) const {
  const std::string* mine = this->text();
  return mine && *mine == text;
}

const std::string* CatalogueValue::text() const { return std::get_if<std::string>(&value_); }

std::optional<int> CatalogueValue::wholeNumber() const {
  const double* number = std::get_if<double>(&value_);
  if (!number || !std::isfinite(*number) || std::trunc(*number) != *number) return std::nullopt;
  if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*number);
}

// Numbers print as the shortest of fixed or exponent notation with 14 significant digits: 7, 2.5, 1e+20.
std::string CatalogueValue::toString() const {
  if (const std::string* t = text()) return *t;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.14g", std::get<double>(value_));
  return buffer;
}

// ---- Creation ----------------------------------------------------------------------------------

namespace {

constexpr std::array<std::string_view, 4> systemColors = {"red", "blue", "brown", "green"};
// A random availability is one of the five traded levels, never "Not Traded".
constexpr std::array<std::string_view, 5> randomAvailabilities = {"Rare", "Wanted", "Neutral", "Not Wanted",
                                                                  "Plentiful"};

constexpr std::string_view kRandom = "random";

// The entry at a 1-based position drawn from the shared generator. A forced test draw may lie
// outside the list; it is held to the nearest end rather than read past it.
template <class List>
std::string pickAt(const List& list, int position) {
  int last = static_cast<int>(std::size(list));
  return std::string(list[static_cast<std::size_t>(std::clamp(position, 1, last) - 1)]);
}

// "Low", "Moderate" or "High": a random population is never "None" or "Swarms".
std::string resolvePopulation(const std::string& setting) {
  return setting == kRandom ? pickAt(populationLevels, platform::randomInt(2, 4)) : setting;
}

std::string resolveColor(const std::string& setting) {
  return setting == kRandom ? pickAt(systemColors, platform::randomInt(1, 4)) : setting;
}

std::string describeCargo(const std::string& value, const std::string& systemName, const std::string& cargoName) {
  return "(" + value + ") to system: '" + systemName + "' and cargo: '" + cargoName +
         "' during system creation (solarsystem)";
}

std::string resolveAvailability(const CatalogueValue& setting, const std::string& systemName,
                                const std::string& cargoName) {
  if (setting.is(kRandom)) return pickAt(randomAvailabilities, platform::randomInt(1, 5));
  if (const std::string* level = setting.text(); level && findAvailabilityLevel(*level)) return *level;
  platform::consoleError("Attempted to add an invalid cargo availability " +
                         describeCargo(setting.toString(), systemName, cargoName));
  return std::string(kNotTraded);
}

// A stock is a count of units: a negative number is as invalid as a fraction.
int resolveStock(const CatalogueValue& setting, const MarketEntry& entry, const std::string& systemName,
                 const std::string& cargoName) {
  if (setting.is(kRandom)) return platform::randomInt(1, 20);
  if (setting.is("default")) return cargoGetStockBaseline(cargoName, entry.availability);
  if (auto units = setting.wholeNumber(); units && *units >= 0) return *units;
  platform::consoleError("Attempted to add an invalid cargo quantity " +
                         describeCargo(setting.toString(), systemName, cargoName));
  return 0;
}

int resolveDuration(const CatalogueValue& setting, const std::string& systemName) {
  if (setting.is(kRandom)) return platform::randomInt(2, 10);
  if (setting.is("always")) return kAlwaysDuration;
  if (auto jumps = setting.wholeNumber()) return *jumps;
  platform::consoleError("Attempted to add an invalid event duration (" + setting.toString() + ") to system: '" +
                         systemName + "' during system creation (solarsystem)");
  return 0;
}

// The level is settled first, so that "default" stock takes the baseline of the level just given.
void addMarketEntry(SystemRecord& system, const std::string& systemName, const CargoSetting& setting) {
  MarketEntry& entry = system.cargoList[setting.cargoName];
  entry = MarketEntry{};
  entry.availability = resolveAvailability(setting.availability, systemName, setting.cargoName);
  entry.inStock = resolveStock(setting.stock, entry, systemName, setting.cargoName);
}

}  // namespace

void addSystem(const std::string& systemName, const std::string& systemDescription, const std::string& systemColor,
               double posX, double posY, const std::vector<CargoSetting>& systemCargo, const std::string& systemPolice,
               const std::string& systemPirates, const std::string& systemTraders,
               const std::vector<EventSetting>& systemEvents) {
  if (systemList.contains(systemName)) {
    platform::consoleError("Attempted to add an existing system (" + systemName +
                           ") to the systemList table. (solarsystem)");
    return;
  }
  SystemRecord& system = systemList[systemName];
  system.Description = systemDescription;
  system.galPosX = posX * 0.4;
  system.galPosY = posY * 0.4;
  // The draws are taken in this order: police, pirates, traders, colour, each market entry
  // (level, then stock), each event's duration.
  system.police = resolvePopulation(systemPolice);
  system.pirates = resolvePopulation(systemPirates);
  system.traders = resolvePopulation(systemTraders);
  system.color = resolveColor(systemColor);
  system.cargoList.reserve(systemCargo.size());
  for (const CargoSetting& setting : systemCargo) addMarketEntry(system, systemName, setting);
  for (const EventSetting& setting : systemEvents)
    system.eventList[setting.eventKey].duration = resolveDuration(setting.duration, systemName);
}

void populateSystems() {
  systemList.clear();
  systemList.reserve(galaxyCatalogue.size());
  for (const GalaxyCatalogueEntry& entry : galaxyCatalogue)
    addSystem(std::string(entry.name), std::string(entry.description), std::string(entry.color), entry.x, entry.y,
              marketOf(entry.market), std::string(entry.police), std::string(entry.pirates), std::string(entry.traders),
              entry.events);
}

// ---- The jump tick -----------------------------------------------------------------------------

namespace {

// How a stock drifts at each jump: down by 10 while above its level's target, up by `rise` while
// below. "Not Traded" (and any unknown level) does not drift.
struct StockDrift {
  std::string_view level;
  int target;
  int rise;
};
constexpr int kDriftFall = 10;
constexpr std::array<StockDrift, 5> stockDrifts{{
    {"Plentiful", 35, 5},
    {"Not Wanted", 25, 5},
    {"Neutral", 15, 5},
    {"Wanted", 5, 5},
    {"Rare", 0, 0},  // a rare good is never restocked
}};

constexpr std::size_t kEventsWanted = 2;

void driftStock(MarketEntry& entry) {
  auto drift = std::find_if(stockDrifts.begin(), stockDrifts.end(),
                            [&](const StockDrift& d) { return d.level == entry.availability; });
  if (drift != stockDrifts.end()) {
    if (entry.inStock > drift->target)
      entry.inStock -= kDriftFall;
    else if (entry.inStock < drift->target)
      entry.inStock += drift->rise;
  }
  entry.inStock = std::max(entry.inStock, 0);
}

// Lowers every duration by 1 and drops the events that have run out. An event at 1 or less is
// dropped without the subtraction, which would overflow for the lowest whole number.
void countDownEvents(NamedTable<EventEntry>& events) {
  events.eraseIf([](const std::string&, const EventEntry& e) { return e.duration <= 1; });
  for (auto& [key, event] : events) event.duration -= 1;
}

// Two draws, the key and then the duration. A key the system already has gets the new duration.
void addRandomEvent(NamedTable<EventEntry>& events) {
  const std::vector<std::string_view>& keys = drawnEventKeys();  // numbered 1 to 23 for the draw
  std::string key = pickAt(keys, platform::randomInt(1, static_cast<int>(keys.size())));
  int duration = platform::randomInt(2, 10);
  events[key].duration = duration;
}

}  // namespace

void systemsIncrement() {
  for (auto& [name, system] : systemList) {
    for (auto& [good, entry] : system.cargoList) driftStock(entry);
    countDownEvents(system.eventList);
    if (system.eventList.size() < kEventsWanted) addRandomEvent(system.eventList);
  }
}

// ---- Saved game --------------------------------------------------------------------------------

namespace {

// What the rules let a saved system hold: its values from the catalogue (a position inside the
// catalogue's grid, one of the four colours, population levels), a market of the 13 trade goods,
// and at most two events the price rule knows (the jump tick tops a system up to two, never more).
constexpr std::size_t kMostEvents = 2;

bool withinCatalogueGrid(double position, double GalaxyCatalogueEntry::*axis) {
  auto [lowest, highest] = std::minmax_element(galaxyCatalogue.begin(), galaxyCatalogue.end(),
                                               [&](const auto& a, const auto& b) { return a.*axis < b.*axis; });
  return position >= (*lowest).*axis * 0.4 && position <= (*highest).*axis * 0.4;
}

template <class List>
void requireOneOf(const std::string& key, const std::string& value, const List& list) {
  if (std::find(std::begin(list), std::end(list), value) == std::end(list))
    throw SaveFormatError("field \"" + key + "\" holds an unknown value");
}

void requireTradeGoods(const NamedTable<MarketEntry>& market) {
  for (const std::string& good : droppableList)
    if (!market.contains(good)) throw SaveFormatError("field \"cargoList\" has no \"" + good + "\"");
  if (market.size() != droppableList.size()) throw SaveFormatError("field \"cargoList\" holds a good no market trades");
}

void requireKnownEvents(const NamedTable<EventEntry>& events) {
  if (events.size() > kMostEvents) throw SaveFormatError("field \"eventList\" holds more than two events");
  for (const auto& [key, event] : events)
    if (!findEconomicEvent(key)) throw SaveFormatError("field \"eventList\" holds an unknown event");
}

void requireReachable(const SystemRecord& s) {
  requireSavedText("Description", s.Description);
  if (!withinCatalogueGrid(s.galPosX, &GalaxyCatalogueEntry::x) ||
      !withinCatalogueGrid(s.galPosY, &GalaxyCatalogueEntry::y))
    throw SaveFormatError("the system lies outside the galaxy");
  requireOneOf("color", s.color, systemColors);
  requireOneOf("police", s.police, populationLevels);
  requireOneOf("pirates", s.pirates, populationLevels);
  requireOneOf("traders", s.traders, populationLevels);
  requireTradeGoods(s.cargoList);
  requireKnownEvents(s.eventList);
}

template <class Record, class Visit>
void forEachField(Record& s, Visit&& visit) {
  visit("Description", s.Description);
  visit("galPosX", s.galPosX);
  visit("galPosY", s.galPosY);
  visit("color", s.color);
  visit("hasVisited", s.hasVisited);
  visit("cargoList", s.cargoList);
  visit("police", s.police);
  visit("pirates", s.pirates);
  visit("traders", s.traders);
  visit("eventList", s.eventList);
}

}  // namespace

void to_json(nlohmann::json& j, const MarketEntry& m) {
  j = nlohmann::json{{"inStock", m.inStock}, {"availability", m.availability}};
}

void from_json(const nlohmann::json& j, MarketEntry& m) {
  MarketEntry parsed;
  readField(j, "inStock", parsed.inStock);
  readField(j, "availability", parsed.availability);
  requireRange("inStock", parsed.inStock, 0, kStockCeiling);
  if (!findAvailabilityLevel(parsed.availability))
    throw SaveFormatError("field \"availability\" is not an availability level");
  m = parsed;
}

void to_json(nlohmann::json& j, const EventEntry& e) { j = nlohmann::json{{"duration", e.duration}}; }

// The jump tick drops every event that has run down to 0, and none starts longer than "always".
void from_json(const nlohmann::json& j, EventEntry& e) {
  EventEntry parsed;
  readField(j, "duration", parsed.duration);
  requireRange("duration", parsed.duration, 1, kAlwaysDuration);
  e = parsed;
}

void to_json(nlohmann::json& j, const SystemRecord& s) {
  j = nlohmann::json::object();
  forEachField(s, [&](const char* key, const auto& value) { j[key] = value; });
}

void from_json(const nlohmann::json& j, SystemRecord& s) {
  SystemRecord parsed;
  forEachField(parsed, [&](const char* key, auto& value) { readField(j, key, value); });
  requireReachable(parsed);
  s = parsed;
}

namespace {

struct ColorBackground {
  std::string_view color;
  std::string_view image;
};
constexpr std::array<ColorBackground, 3> kColorBackgrounds{{
    {"red", "background_planet_red.jpg"},
    {"blue", "background_planet_blue.jpg"},
    {"brown", "background_planet_yellow.jpg"},
}};
constexpr std::string_view kFallbackBackground = "background_planet1.jpg";

}  // namespace

std::string backgroundForColor(std::string_view color) {
  auto found = std::find_if(kColorBackgrounds.begin(), kColorBackgrounds.end(),
                            [&](const ColorBackground& rule) { return rule.color == color; });
  return std::string(found == kColorBackgrounds.end() ? kFallbackBackground : found->image);
}

std::string systemBackground(std::string_view systemName) {
  const SystemRecord* system = systemList.get(systemName);
  if (!system) {
    platform::consoleError("Unknown system (" + std::string(systemName) + ") in systemBackground (solarsystem)");
    return backgroundForColor("");
  }
  return backgroundForColor(system->color);
}

void systemsPutInCatalogueOrder(NamedTable<SystemRecord>& galaxy) {
  std::vector<std::string_view> names;
  for (const GalaxyCatalogueEntry& entry : galaxyCatalogue) names.push_back(entry.name);
  galaxy.arrange(names);
  for (auto& [name, system] : galaxy) system.cargoList.arrange(marketOrder);
}

void systemsRequireCompleteGalaxy(const NamedTable<SystemRecord>& galaxy) {
  for (const GalaxyCatalogueEntry& entry : galaxyCatalogue)
    if (!galaxy.contains(entry.name)) throw SaveFormatError("the galaxy has no \"" + std::string(entry.name) + "\"");
  for (const auto& [name, system] : galaxy)
    if (std::none_of(galaxyCatalogue.begin(), galaxyCatalogue.end(), [&name = name](const GalaxyCatalogueEntry& entry) {
          return entry.name == name;
        }))  // clang 14 cannot capture a binding
      throw SaveFormatError("the galaxy holds a system the game does not know (\"" + name + "\")");
}

}  // namespace quorvane
