#pragma once
// Plugs the endings of an encounter into the combat screen ("yield", "submit", "board", "trade"
// and the loss of the player's ship), once at program start. The two ends of a game leave the
// combat screens for screens of other folders (the title menu, the credits) through
// flow/navigation.h.
//
//   registerEncounterEndings();

namespace quorvane {

void registerEncounterEndings();

}  // namespace quorvane
