#pragma once
// The loss of the player's ship. An insured ship is replaced: its upgrades and its trade goods are
// gone, advanced insurance pays the upgrades' value, and the captain lands at the journey's
// destination. Without insurance the game is over: the game over popup, then the title menu. The
// saved game is left as it was, so "continue" resumes from before the fatal jump.

namespace quorvane {

// Run when an enemy shot brings the hull below 1: the insured loss and its "Destroyed" popup,
// which lands the ship at the destination, or, without insurance, the game over popup.
void combatPlayerDestroyed();

// The game over popup over the combat screen: "okay" or the corner button ends the journey step
// and returns to the title menu.
void popupDead();
// Removes the popup and the combat screen, completing the journey step.
void unloadPopupDead();

}  // namespace quorvane
