/*
 * Turns each button release into one rule call, one sound cue and one popup built from the outcome
 * that call returns.
 */
#include "combat/yielding.h"

#include "combat/combat.h"
#include "combat/popup_bribe.h"
#include "combat/popup_combat.h"
#include "combat/yield_rules.h"
#include "flow/audioManager.h"

namespace quorvane {

void onYieldButtonEvent() {
  playAttackBoard();
  popupCombat(yieldTo(combatState.aiType));
}

void onSubmitButtonEvent() {
  const SearchResult result = submitToSearch();
  switch (result.finding) {
    // The bribe is still undecided here, so this case returns early; a break would also open the
    // outcome popup below.
    case SearchFinding::BribeOffered:
      playAttackBribe();
      popupBribe(combatState.dest, combatState.dist, result.outcome.title, result.outcome.description);
      return;
    case SearchFinding::Confiscated: playAttackBoard(); break;
    case SearchFinding::Clean: playAttackBribe(); break;
  }
  popupCombat(result.outcome);
}

void onBoardButtonEvent() {
  playAttackBoard();
  popupCombat(boardTrader());
}

}  // namespace quorvane
