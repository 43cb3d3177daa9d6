#include "upgrades/upgrades.h"

#include <algorithm>
#include <utility>

#include "platform/console.h"
#include "state/cargo.h"
#include "state/ledger.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {

// The entries of the six lines' levels 1 and up, line after line in index order.
constexpr std::array<UpgradeEntry, kUpgradeCount> catalogueOfTheLines() {
  std::array<UpgradeEntry, kUpgradeCount> list{};
  std::size_t next = 0;
  auto append = [&](const auto& line) {
    for (std::size_t level = 1; level < line.size(); ++level) list[next++] = line[level].entry;
  };
  append(kShieldsLevels);
  append(kWeaponsLevels);
  append(kNavigationLevels);
  append(kCargoLevels);
  append(kScanningLevels);
  append(kInsuranceLevels);
  return list;
}

// One upgrade line: its level in the player record, the catalogue index before its first entry,
// and the word its refusals use for an entry.
struct UpgradeLine {
  int PlayerRecord::*level;
  int offset;
  std::string_view noun;
};

constexpr std::array<UpgradeLine, 6> kLines{{
    {&PlayerRecord::upgradeShields, 0, "upgrade"},
    {&PlayerRecord::upgradeWeapons, 5, "upgrade"},
    {&PlayerRecord::upgradeNavigation, 10, "upgrade"},
    {&PlayerRecord::upgradeCargo, 15, "upgrade"},
    {&PlayerRecord::upgradeScanning, 20, "upgrade"},
    {&PlayerRecord::upgradeInsurance, 25, "insurance"},
}};

// The line of a valid index: the last one whose offset lies below it.
const UpgradeLine& lineOf(int index) {
  return *std::find_if(kLines.rbegin(), kLines.rend(),
                       [index](const UpgradeLine& line) { return line.offset < index; });
}

int& levelOf(const UpgradeLine& line) { return player.*line.level; }

UpgradeOutcome refuse(std::string title, std::string message) {
  return {false, UpgradeRefusal{std::move(title), std::move(message)}};
}

UpgradeOutcome orderRefusal(std::string_view start, const UpgradeLine& line) {
  return refuse("Order", std::string(start) + std::string(line.noun) + ".");
}

// Selling a Cargo entry whose level holds more than the level below (Mk. II, IV and VI) shrinks
// the hold, which must then still take the cargo aboard.
std::optional<UpgradeRefusal> holdRefusal(const UpgradeLine& line, int sold) {
  if (line.level != &PlayerRecord::upgradeCargo) return std::nullopt;
  const int sizeAfterSale = cargoSizeAtLevel(sold - 1);
  if (sizeAfterSale == cargoSizeAtLevel(sold) || cargoGetTotal() <= sizeAfterSale) return std::nullopt;
  return UpgradeRefusal{"Cargo Space",
                        "You must first sell some of your cargo before reducing the size of your cargo hold. The " +
                            std::string(kLevelMarks[static_cast<std::size_t>(sold - 1)]) + " capacity is " +
                            std::to_string(sizeAfterSale) + " units."};
}

}  // namespace

constexpr std::array<UpgradeEntry, kUpgradeCount> upgradeList = catalogueOfTheLines();
// More entries than the catalogue holds do not compile (a write past the end); fewer would leave
// one unnamed.
static_assert(std::none_of(upgradeList.begin(), upgradeList.end(),
                           [](const UpgradeEntry& entry) { return entry.name.empty(); }),
              "every level for sale has its entry, and the lines fill the catalogue");

const UpgradeEntry* upgradeEntry(int index, std::string_view caller) {
  if (index >= 1 && index <= kUpgradeCount) return &upgradeList[static_cast<std::size_t>(index - 1)];
  platform::consoleError("Invalid upgrade index (" + std::to_string(index) + ") in " + std::string(caller) +
                         " (upgrades)");
  return nullptr;
}

int upgradeResaleValue(int index) {
  const UpgradeEntry* entry = upgradeEntry(index, "upgradeResaleValue");
  return entry ? entry->cost / 5 * 4 : 0;
}

bool upgradeIsObtained(int index) {
  if (!upgradeEntry(index, "upgradeIsObtained")) return false;
  const UpgradeLine& line = lineOf(index);
  return levelOf(line) >= index - line.offset;
}

UpgradeOutcome upgradeBuy(int index) {
  const UpgradeEntry* entry = upgradeEntry(index, "upgradeBuy");
  if (!entry) return {};
  const UpgradeLine& line = lineOf(index);
  int& level = levelOf(line);
  const int wanted = index - line.offset;
  if (wanted <= level) return orderRefusal("You already have this ", line);
  if (wanted > level + 1) return orderRefusal("You must first purchase the lower version ", line);
  if (player.credits < entry->cost) return refuse("No Credits", "You do not have enough credits to buy this upgrade.");
  level = wanted;
  ledgerPay(entry->cost);
  return {true, std::nullopt};
}

UpgradeOutcome upgradeSell(int index) {
  if (!upgradeEntry(index, "upgradeSell")) return {};
  const UpgradeLine& line = lineOf(index);
  int& level = levelOf(line);
  const int sold = index - line.offset;
  if (sold < level) return orderRefusal("You must first sell the higher version ", line);
  if (sold > level) return orderRefusal("You do not own this ", line);
  if (auto refusal = holdRefusal(line, sold)) return {false, std::move(refusal)};
  level = sold - 1;
  ledgerEarn(upgradeResaleValue(index));
  return {true, std::nullopt};
}

}  // namespace quorvane
