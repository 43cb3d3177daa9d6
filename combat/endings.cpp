#include "combat/endings.h"

#include <utility>

#include "combat/combat.h"
#include "combat/popup_dead.h"
#include "combat/popup_trade.h"
#include "combat/popup_win.h"
#include "combat/yielding.h"
#include "missions/missions.h"

namespace quorvane {

namespace {

EndingHooks hooks;

void run(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

void registerEncounterEndings(EndingHooks endingHooks) {
  hooks = std::move(endingHooks);
  combatSetButtonAction(CombatButton::Yield, onYieldButtonEvent);
  combatSetButtonAction(CombatButton::Submit, onSubmitButtonEvent);
  combatSetButtonAction(CombatButton::Board, onBoardButtonEvent);
  combatSetButtonAction(CombatButton::Trade, onTradeButtonEvent);
  combatSetDefeatAction(combatPlayerDestroyed);
  setClaimPlanetVictory(popupWin);
}

void endingLeaveSystemMain() { run(hooks.leaveSystemMain); }
void endingRemoveBackground() { run(hooks.removeBackground); }
void endingShowTitleMenu() { run(hooks.showTitleMenu); }
void endingShowCredits() { run(hooks.showCredits); }

}  // namespace quorvane
