#include "combat/endings.h"

#include "combat/combat.h"
#include "combat/popup_dead.h"
#include "combat/popup_trade.h"
#include "combat/popup_win.h"
#include "combat/yielding.h"
#include "missions/missions.h"

namespace quorvane {

void registerEncounterEndings() {
  combatSetButtonAction(CombatButton::Yield, onYieldButtonEvent);
  combatSetButtonAction(CombatButton::Submit, onSubmitButtonEvent);
  combatSetButtonAction(CombatButton::Board, onBoardButtonEvent);
  combatSetButtonAction(CombatButton::Trade, onTradeButtonEvent);
  combatSetDefeatAction(combatPlayerDestroyed);
  setClaimPlanetVictory(popupWin);
}

}  // namespace quorvane
