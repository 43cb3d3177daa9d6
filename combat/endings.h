#pragma once
// Plugs the endings of an encounter into the combat screen ("yield", "submit", "board", "trade"
// and the loss of the player's ship) and the victory into the last mission's reward, once at
// program start.
//
// The two ends of a game leave the combat screens for screens of other folders; start-up hands
// those in as hooks, so this folder need not know them:
//
//   registerEncounterEndings({.leaveSystemMain = unloadSystemMain, .removeBackground = killBackground,
//                             .showTitleMenu = loadMainMenu, .showCredits = loadAbout});
#include <functional>

namespace quorvane {

struct EndingHooks {
  std::function<void()> leaveSystemMain;   // removes the system main screen, completing its scene
  std::function<void()> removeBackground;  // takes the background picture away
  std::function<void()> showTitleMenu;
  std::function<void()> showCredits;
};

void registerEncounterEndings(EndingHooks hooks);

// The hooks start-up registered; a hook not set does nothing.
void endingLeaveSystemMain();
void endingRemoveBackground();
void endingShowTitleMenu();
void endingShowCredits();

}  // namespace quorvane
