// Shots of the combat screen: every faction in each of its openings, the attack and surrender
// sets after a fight has begun, and the outcome popup (a wreck to take, a full hold, the arrival).
#include <string>
#include <vector>

#include "combat/combat.h"
#include "combat/popup_combat.h"
#include "flow/eventmanager.h"
#include "flow/main.h"
#include "flow/newgame.h"
#include "galaxy/solarsystem.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/touch.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

using namespace platform;

constexpr const char* kDestination = "Corvi";

// A new game on its way to a crowded Corvi, 13 AU out, the scene queue holding the step.
void journeyGame() {
  startModules();
  newGameRecords(1'700'000'000);
  SystemRecord& corvi = systemList.at(kDestination);
  corvi.pirates = corvi.police = corvi.traders = "Swarms";
  addEvent(Scene::setBackground, {systemBackground(player.location)});
  processEvent();
}

// One journey step with these rolls: the faction, the meeting and the opening's own.
void encounter(std::vector<int> draws) {
  randomForceNext(std::move(draws));
  addEvent(Scene::openCombat, {kDestination, 14});
  processEvent();
}

Text* findLabel(Group& group, const std::string& text) {
  for (const ObjectPtr& child : group.children()) {
    if (auto* label = dynamic_cast<Text*>(child.get()); label && label->text() == text) return label;
    if (auto* inner = dynamic_cast<Group*>(child.get()))
      if (Text* found = findLabel(*inner, text)) return found;
  }
  return nullptr;
}

// Taps the button showing the text, as a finger would, with these rolls forced.
void tapLabel(const std::string& text, std::vector<int> draws = {}) {
  Text* label = findLabel(stage(), text);
  if (!label) return;
  randomForceNext(std::move(draws));
  const Rect r = label->screenBounds();
  const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  dispatchTouch(0, TouchPhase::Began, centre);
  dispatchTouch(0, TouchPhase::Ended, centre);
}

Shot combatShot(const std::string& name, std::function<void()> build) {
  return {name, [build] {
            journeyGame();
            build();
          }};
}

const ShotRegistration kPirateDemands{combatShot("combat_pirate_demands", [] { encounter({1, 7, 2}); })};
const ShotRegistration kPirateUnseen{combatShot("combat_pirate_unseen", [] {
  player.upgradeScanning = 3;
  encounter({1, 7, 1});
})};
const ShotRegistration kPoliceDemand{combatShot("combat_police_demands", [] {
  player.policeTrust = -100;
  encounter({2, 7, 2});
})};
const ShotRegistration kPoliceSearch{combatShot("combat_police_search", [] {
  cargoTypes.at("Drones").quantity = 4;
  encounter({2, 7, 2, 1});
})};
const ShotRegistration kPoliceIgnores{combatShot("combat_police_ignores", [] {
  player.policeTrust = 100;
  encounter({2, 7, 2, 6});
})};
const ShotRegistration kTraderTrade{combatShot("combat_trader_trade", [] { encounter({3, 7, 2, 1}); })};
const ShotRegistration kTraderFlees{combatShot("combat_trader_flees", [] {
  player.traderTrust = -301;
  encounter({3, 7, 1});
})};
const ShotRegistration kAttackSet{combatShot("combat_attack_set", [] {
  player.upgradeWeapons = 3;
  encounter({1, 7, 2});
  tapLabel("attack", {2, 20, 4, 12});
  tapLabel("attack", {2, 18, 5, 9});
})};
const ShotRegistration kSurrenderSet{combatShot("combat_surrender_set", [] {
  encounter({3, 7, 2, 2});
  combatState.enemyShields = 0;
  combatState.enemyHull = 20;
  tapLabel("attack", {2, 10});
})};
const ShotRegistration kKilledCargo{combatShot("popup_combat_wreck", [] {
  encounter({1, 7, 2});
  combatState.enemyShields = 0;
  combatState.enemyHull = 1;
  tapLabel("attack", {2, 5, 1, 8});
})};
const ShotRegistration kKilledFullHold{combatShot("popup_combat_full_hold", [] {
  cargoTypes.at("Water").quantity = 20;
  encounter({1, 7, 2});
  combatState.enemyShields = 0;
  combatState.enemyHull = 1;
  tapLabel("attack", {2, 5, 1, 2});
})};
const ShotRegistration kArrived{combatShot("popup_combat_arrived", [] {
  addEvent(Scene::openCombat, {kDestination, 1});
  processEvent();
})};

}  // namespace

}  // namespace quorvane::tools
