#include "upgrades/upgrades.h"

#include <algorithm>
#include <utility>

#include "platform/console.h"
#include "state/cargo.h"
#include "state/ledger.h"
#include "state/playerStats.h"

namespace quorvane {

const std::array<UpgradeEntry, kUpgradeCount> upgradeList{{
    {"Shields Mk. II", 10000,
     "Heavier emitter coils let your shields take more hits before they collapse. The sensible first "
     "purchase for any captain who expects trouble."},
    {"Shields Mk. III", 15000, "A tuned recharge cycle makes your shields regenerate faster between hits."},
    {"Shields Mk. IV", 30000,
     "Angled deflector plates turn part of every laser hit aside, reducing its impact on your ship."},
    {"Shields Mk. V", 50000,
     "Twin generators double your shield output, so you can take many more hits before the shields "
     "collapse."},
    {"Shields Mk. VI", 100000,
     "Our finest regenerative matrix makes your shields regenerate much faster, even in the thick of "
     "a fight."},
    {"Weapons Mk. II", 10000, "Upgraded capacitors put slightly more energy into every shot you fire."},
    {"Weapons Mk. III", 15000, "A better targeting computer keeps your lasers on the mark, for fewer missed shots."},
    {"Weapons Mk. IV", 30000,
     "Phase-tuned emitters do more damage to enemy shields. They add nothing against a bare hull."},
    {"Weapons Mk. V", 50000, "Military-grade fire control: you will never miss a shot again."},
    {"Weapons Mk. VI", 100000, "The heaviest battery we sell, doing much more damage to both shields and hull."},
    {"Navigation Mk. II", 10000,
     "An improved jump plotter takes you on longer jumps, opening up systems beyond your present "
     "range."},
    {"Navigation Mk. III", 15000, "Evasive thrusters help you dodge enemy attacks more often."},
    {"Navigation Mk. IV", 30000,
     "A faster escape burn makes it easier to flee from combat when a fight turns against you."},
    {"Navigation Mk. V", 50000,
     "Pursuit tracking keeps a fleeing enemy in your sights, so enemies escape less easily."},
    {"Navigation Mk. VI", 100000,
     "The finest jump drive on the market, for much longer jumps that put the far edge of the "
     "galaxy within reach."},
    {"Cargo Mk. II", 10000, "Expanded bays give you more cargo space on every run."},
    {"Cargo Mk. III", 15000, "Locking cargo bays mean pirates can steal less of your cargo when they come aboard."},
    {"Cargo Mk. IV", 30000, "A reworked hull frame frees up more cargo space."},
    {"Cargo Mk. V", 50000,
     "Shielded compartments hide up to 15 units of illegal goods from the police. We never ask what "
     "you keep in them."},
    {"Cargo Mk. VI", 100000,
     "A full refit of the hull for much more cargo space: the largest hold a ship of your class can "
     "carry."},
    {"Scanning Mk. II", 10000,
     "Long-range sensors show the numbers and kinds of ships in surrounding systems before you "
     "jump."},
    {"Scanning Mk. III", 15000, "Salvage scanners find more cargo in the wreck of a destroyed ship."},
    {"Scanning Mk. IV", 30000, "A sensor-dampening suite keeps your ship hidden from some pirates."},
    {"Scanning Mk. V", 50000, "Transponder masking lets your ship slip past some police unseen."},
    {"Scanning Mk. VI", 100000,
     "A trade-intelligence array shows the economic events of neighbouring systems, so you know "
     "where the demand lies."},
    {"Basic Insurance", 10000,
     "If your ship is destroyed in combat, we give you a new one. All upgrades aboard the old ship "
     "are lost."},
    {"Advanced Insurance", 75000,
     "Besides a new ship, pays you compensation in credits for the upgrades installed on a "
     "destroyed ship."},
}};

namespace {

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

// The three Cargo entries whose sale shrinks the hold, with the hold's size after the sale.
struct HoldShrink {
  int index;
  int sizeAfterSale;
  std::string_view markAfterSale;
};

constexpr std::array<HoldShrink, 3> kHoldShrinks{{
    {16, 20, "Mark I"},
    {18, 30, "Mark III"},
    {20, 40, "Mark V"},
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

std::optional<UpgradeRefusal> holdRefusal(int index) {
  for (const HoldShrink& shrink : kHoldShrinks) {
    if (shrink.index != index || cargoGetTotal() <= shrink.sizeAfterSale) continue;
    return UpgradeRefusal{
        "Cargo Space", "You must first sell some of your cargo before reducing the size of your cargo hold. The " +
                           std::string(shrink.markAfterSale) + " capacity is " + std::to_string(shrink.sizeAfterSale) +
                           " units."};
  }
  return std::nullopt;
}

}  // namespace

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
  if (auto refusal = holdRefusal(index)) return {false, std::move(refusal)};
  level = sold - 1;
  ledgerEarn(upgradeResaleValue(index));
  return {true, std::nullopt};
}

}  // namespace quorvane
