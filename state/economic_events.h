#pragma once
// The economic events a system can have ("Need Water", "Have Spice", ...), in one table: what
// each does to the local prices of the goods it covers, the line the system screen shows for it,
// and whether a jump may draw it. The price rule, the system screen, the jump tick, the save's
// checks and the autopilot all read this table.
#include <string_view>
#include <vector>

namespace quorvane {

struct EconomicEvent {
  std::string_view key;  // as saved in a system's "eventList"
  // A "Need" event raises the event factor of the goods it covers by 0.5, a "Have" event lowers
  // it by 0.5.
  double effect;
  std::vector<std::string_view> goods;
  bool drawn;             // a jump may give a system this event
  std::string_view line;  // the system screen's line
};

// The 24 events, in the order of their draw (the drawn ones numbered 1 to 23).
extern const std::vector<EconomicEvent> economicEvents;

// The event of that key, or nullptr.
const EconomicEvent* findEconomicEvent(std::string_view key);

// The keys a jump draws a new event from, in the table's order.
const std::vector<std::string_view>& drawnEventKeys();

}  // namespace quorvane
