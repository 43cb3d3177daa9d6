#pragma once
// Plugs the endings of an encounter into the combat screen: "yield", "submit", "board" and
// "trade", and the loss of the player's ship. Once at program start, after the combat screen
// has registered its own buttons.
namespace quorvane {

void registerEncounterEndings();

}  // namespace quorvane
