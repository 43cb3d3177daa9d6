/*
 * Gives the combat screen one handler for each of four buttons and one for the destroyed ship; the
 * functions are handed over here, not called.
 */
#include "combat/endings.h"

#include "combat/combat.h"
#include "combat/popup_dead.h"
#include "combat/popup_trade.h"
#include "combat/yielding.h"

namespace quorvane {

void registerEncounterEndings() {
  combatSetButtonAction(CombatButton::Yield, onYieldButtonEvent);
  combatSetButtonAction(CombatButton::Submit, onSubmitButtonEvent);
  combatSetButtonAction(CombatButton::Board, onBoardButtonEvent);
  combatSetButtonAction(CombatButton::Trade, onTradeButtonEvent);
  combatSetDefeatAction(combatPlayerDestroyed);
}

}  // namespace quorvane
