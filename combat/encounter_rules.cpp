#include "combat/encounter_rules.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/random.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {
int saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}
}  // namespace

CombatOutcome okayOutcome(std::string title, std::string description) {
  CombatOutcome outcome;
  outcome.title = std::move(title);
  outcome.description = std::move(description);
  return outcome;
}

CombatOutcome cargoOutcome(std::string title, std::string description, std::vector<CargoOffer> cargoList) {
  CombatOutcome outcome = okayOutcome(std::move(title), std::move(description));
  outcome.popupType = "cargo";
  outcome.cargoList = std::move(cargoList);
  return outcome;
}

std::int64_t combatTakeCredits(std::int64_t amount) {
  if (player.credits <= 0 || amount <= 0) return 0;
  const std::int64_t taken = std::min<std::int64_t>(amount, player.credits);
  player.credits = saturate(player.credits - taken);
  return taken;
}

void combatAddCredits(std::int64_t amount) { combatAddClamped(player.credits, amount); }

void combatAddClamped(int& value, std::int64_t amount) { value = saturate(value + amount); }

const std::string& combatDrawFrom(const std::vector<std::string>& list) {
  const int size = static_cast<int>(list.size());
  // A forced draw outside the range (tests only) is kept inside the list.
  const int drawn = std::clamp(platform::randomInt(1, size), 1, size);
  return list[static_cast<std::size_t>(drawn - 1)];
}

}  // namespace quorvane
