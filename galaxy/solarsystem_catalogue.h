#pragma once
// The galaxy catalogue: the fixed data from which populateSystems builds every game's galaxy.
#include <array>
#include <string_view>
#include <vector>

#include "galaxy/solarsystem.h"

namespace quorvane {

// Which goods a market trades, and how; every good not named by a pattern is "random"/"random".
enum class MarketPattern { standard, sol, inner, alkes, rakis };

struct GalaxyCatalogueEntry {
  std::string_view name;
  std::string_view color;  // a colour or "random"
  double x;                // catalogue coordinates, not yet scaled
  double y;
  std::string_view police;  // a population level or "random"
  std::string_view pirates;
  std::string_view traders;
  MarketPattern market;
  std::vector<EventSetting> events;
  std::string_view description;
};

// The 50 systems in catalogue order, the order in which their random draws are taken.
extern const std::vector<GalaxyCatalogueEntry> galaxyCatalogue;

// The trade goods in the order in which every market lists them (Food Packs first, Firearms last).
extern const std::array<std::string_view, 13> marketOrder;

// The 13 market specifications of a pattern, in market order (Food Packs first, Firearms last).
std::vector<CargoSetting> marketOf(MarketPattern pattern);

}  // namespace quorvane
