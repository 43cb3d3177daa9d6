#pragma once
// The star systems: the system table `systemList`, the creation of a system from a catalogue entry,
// the galaxy catalogue, and the jump tick that moves markets and events on every jump.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "state/namedtable.h"

namespace quorvane {

// One good in a system's market.
struct MarketEntry {
  int inStock = 0;                          // units for sale
  std::string availability = "Not Traded";  // an availability level (state/cargo.h)

  bool operator==(const MarketEntry&) const = default;
};

// One economic event of a system; the key of its entry names the event.
struct EventEntry {
  int duration = 0;  // jumps the event still lasts

  bool operator==(const EventEntry&) const = default;
};

// Population levels of police, pirate and trader ships, lowest first.
inline const std::vector<std::string> populationLevels = {"None", "Low", "Moderate", "High", "Swarms"};

// One star system. The member names are also the keys of "systemList.json" (note the capital D).
struct SystemRecord {
  std::string Description;
  double galPosX = 0;  // map position: the catalogue coordinate × 0.4
  double galPosY = 0;  // downwards positive on screen
  std::string color;   // "red", "blue", "brown" or "green": background and map marker art
  bool hasVisited = false;
  NamedTable<MarketEntry> cargoList;  // keyed by the good's name
  std::string police;
  std::string pirates;
  std::string traders;
  NamedTable<EventEntry> eventList;  // keyed by the event key

  bool operator==(const SystemRecord&) const = default;
};

// The one system table of the program, keyed by the system's name, in catalogue order.
extern NamedTable<SystemRecord> systemList;

// A value of the galaxy catalogue as addSystem takes it: a text (a keyword such as "random",
// "default" or "always", a level or a colour) or a number. A text that spells a number is a text.
class CatalogueValue {
 public:
  CatalogueValue(const char* text) : value_(std::string(text)) {}
  CatalogueValue(std::string text) : value_(std::move(text)) {}
  CatalogueValue(int number) : value_(static_cast<double>(number)) {}
  CatalogueValue(double number) : value_(number) {}

  bool is(std::string_view text) const;  // exactly this text
  const std::string* text() const;       // the text, or nullptr for a number
  // The number when it has no fractional part and fits a whole-number field.
  std::optional<int> wholeNumber() const;
  std::string toString() const;  // as the error lines show it

 private:
  std::variant<std::string, double> value_;
};

// One market setting of the catalogue: a good, its stock ("random", "default" or a whole number) and its
// availability ("random" or one of the six levels).
struct CargoSetting {
  std::string cargoName;
  CatalogueValue stock;
  CatalogueValue availability;
};

// One starting event: its key and its duration ("random", "always" or a whole number).
struct EventSetting {
  std::string eventKey;
  CatalogueValue duration;
};

// The stored duration of an event created "always": it never runs out in a game.
inline constexpr int kAlwaysDuration = 9999999;

// Adds one system to `systemList`, resolving every "random" and "default" with the shared generator.
// Colour and populations are a value or "random"; positions are catalogue coordinates.
void addSystem(const std::string& systemName, const std::string& systemDescription, const std::string& systemColor,
               double posX, double posY, const std::vector<CargoSetting>& systemCargo, const std::string& systemPolice,
               const std::string& systemPirates, const std::string& systemTraders,
               const std::vector<EventSetting>& systemEvents);

// Empties `systemList` and builds the 50 systems of the galaxy catalogue, in catalogue order.
void populateSystems();

// The jump tick: moves every market's stock towards its level's target, counts events down and
// gives each system with fewer than two events a new random one.
void systemsIncrement();

// The colour background rule: the picture behind a system's screens, by the system's colour;
// "background_planet1.jpg" for any colour the rule does not name.
std::string backgroundForColor(std::string_view color);
// The background picture of the named system, by its colour.
std::string systemBackground(std::string_view systemName);

// "systemList.json" holds the whole table as one object keyed by the system's name (see
// namedtable.h). from_json is strict: a missing field, a wrong type or a value no game can reach
// (a negative stock, an unknown level, colour or event, a duration of 0, a market without all 13
// trade goods, ...) throws and leaves the record unchanged.
void to_json(nlohmann::json& j, const MarketEntry& m);
void from_json(const nlohmann::json& j, MarketEntry& m);
void to_json(nlohmann::json& j, const EventEntry& e);
void from_json(const nlohmann::json& j, EventEntry& e);
void to_json(nlohmann::json& j, const SystemRecord& s);
void from_json(const nlohmann::json& j, SystemRecord& s);
// Throws SaveFormatError unless the table holds exactly the systems of the galaxy catalogue (a
// game never adds or removes one).
void systemsRequireCompleteGalaxy(const NamedTable<SystemRecord>& galaxy);
// Puts the systems in catalogue order and each market in market order, the orders a new galaxy
// has and every walk of the table follows (the jump tick's draws, the map). A saved table comes
// back keyed alphabetically. The events keep the order read: no rule depends on it.
void systemsPutInCatalogueOrder(NamedTable<SystemRecord>& galaxy);

}  // namespace quorvane
