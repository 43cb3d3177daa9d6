#pragma once
// How the browser's page keeps the game. A phone closes a page it has hidden without warning, so
// when the page is hidden or closed while a station screen is shown (the system screen, the
// market, the tech center, the ship screen, with or without a popup over it), the game saves as
// the system screen does and a trade made since is kept. Nothing is saved mid-purchase (a
// market's amount popup open: the amount is not yet a trade), nor anywhere else (a journey, the
// galaxy map, a dialog, the title menu): "continue" then returns to the last save, as on the
// desktop. A save the browser's storage refuses is told as any failed save is (reportSaveFailure),
// and the game plays on.
namespace quorvane {

// True while a station screen is shown and no trade is being chosen.
bool stationSaveAllowed();
// Saves when stationSaveAllowed(); returns whether it saved.
bool saveAtStation();
// Start-up in the browser: the toolkit's page-hiding and store-outcome hooks.
void registerPageSaves();

}  // namespace quorvane
