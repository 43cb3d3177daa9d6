#pragma once
// The victory popup: collecting the reward of "Claim Planet" on the system main screen wins the
// game. A full-screen planet picture with the closing words and "okay", which leaves the system
// main screen and rolls the credits; their "return" leads to the title menu. Nothing is saved, so
// the saved game still stands at "Sadr" with the reward to claim.
namespace quorvane {

void popupWin();
// Removes the popup's objects; harmless when it is not open.
void unloadPopupWin();

}  // namespace quorvane
