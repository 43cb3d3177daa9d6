#include "state/cargo_price.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "galaxy/solarsystem.h"
#include "platform/console.h"
#include "state/cargo.h"
#include "state/economic_events.h"

namespace quorvane {

namespace {

bool covers(const EconomicEvent& event, std::string_view cargoName) {
  return std::find(event.goods.begin(), event.goods.end(), cargoName) != event.goods.end();
}

double eventFactor(const SystemRecord& system, std::string_view cargoName) {
  double factor = 1.0;
  for (const auto& [key, entry] : system.eventList) {
    const EconomicEvent* event = findEconomicEvent(key);
    if (!event)
      platform::consoleError("Invalid event type (" + key + ") in cargoGetSystemPrice (cargo)");
    else if (covers(*event, cargoName))
      factor += event->effect;
  }
  return factor;
}

// "Not Traded", an unknown level and a good the market does not list all price at factor 1.
double availabilityFactor(const SystemRecord& system, std::string_view cargoName) {
  const MarketEntry* entry = system.cargoList.get(cargoName);
  const AvailabilityLevel* level = entry ? findAvailabilityLevel(entry->availability) : nullptr;
  return level ? level->priceFactor : 1.0;
}

}  // namespace

int cargoGetSystemPrice(std::string_view systemName, std::string_view cargoName) {
  const CargoRecord* cargo = cargoTypes.get(cargoName);
  if (!cargo)
    platform::consoleError("Invalid cargo type (" + std::string(cargoName) + ") in cargoGetSystemPrice (cargo)");
  const SystemRecord* system = systemList.get(systemName);
  if (!system)
    platform::consoleError("Invalid system (" + std::string(systemName) + ") in cargoGetSystemPrice (cargo)");
  if (!cargo || !system) return cargo ? cargo->price : 0;
  double events = eventFactor(*system, cargoName);
  double price = cargo->price * availabilityFactor(*system, cargoName) * events;
  // A price read from a save file may be as large as an int holds; its local price is held to the
  // int range rather than converted out of it.
  return static_cast<int>(std::min(std::floor(price), static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace quorvane
