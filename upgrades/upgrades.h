#pragma once
// The upgrade catalogue and the rules by which the tech center buys and sells its entries.
//
//   if (auto refusal = upgradeBuy(16).refusal) popupInfo(refusal->title, refusal->message);
//   upgradeIsObtained(16);         // true once "Cargo Mk. II" is aboard
//   upgradeResaleValue(16);        // 8000: four fifths of its cost
//
// Entries are addressed by their catalogue index, 1 to 27: Shields 1-5, Weapons 6-10,
// Navigation 11-15, Cargo 16-20, Scanning 21-25, Insurance 26-27. The levels themselves live in
// the player record; the catalogue is constant and never saved. Each entry is written once, in
// its level's row of the line tables (state/upgrade_lines.h), beside what the level does.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "state/upgrade_lines.h"

namespace quorvane {

inline constexpr int kUpgradeCount = 27;

// The catalogue in index order: upgradeList[i - 1] is the entry of catalogue index i, taken from
// the line tables' rows of levels 1 and up.
extern const std::array<UpgradeEntry, kUpgradeCount> upgradeList;

// The entry of a catalogue index, or nullptr (with an ERROR line naming `caller`) outside 1..27.
const UpgradeEntry* upgradeEntry(int index, std::string_view caller);

// What the entry fetches when sold: four fifths of its cost.
int upgradeResaleValue(int index);

// True when the player's level in the entry's line is at least the entry's level.
bool upgradeIsObtained(int index);

// Why a purchase or sale was refused: the message popup's title and text.
struct UpgradeRefusal {
  std::string title;
  std::string message;
};

// The outcome of one attempt. A refused attempt changes nothing; so does an index outside the
// catalogue, which is reported on the console and carries no refusal for the player.
struct UpgradeOutcome {
  bool done = false;
  std::optional<UpgradeRefusal> refusal;
};

// Raises the entry's line by one level and takes its cost from the credits, or refuses: already
// owned, a lower level missing, too few credits, checked in that order.
UpgradeOutcome upgradeBuy(int index);

// Lowers the entry's line by one level and adds its resale value to the credits, or refuses: a
// higher level still owned, not owned, or a hold that would no longer fit the cargo aboard,
// checked in that order.
UpgradeOutcome upgradeSell(int index);

}  // namespace quorvane
