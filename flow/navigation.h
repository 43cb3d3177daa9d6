#pragma once
// Every hand-off that reaches up the layers or across folders, in one record: a screen that
// leads to a screen it must not include (the title menu to the loading screen, a defeat to the
// title menu, the map to the scene background, ...) calls it through here. Start-up fills it once
// (`startModules` in flow/main.cpp); a hand-off left empty does nothing.
//
//   runHandOff(navigation().showTitleMenu);        // the defeat popup has closed
#include <functional>
#include <string>

namespace quorvane {

struct Navigation {
  std::function<void(bool continuing)> startGame;  // "new game" or "continue": the loading screen
  std::function<void()> openSettings;              // the title menu's settings popup
  std::function<void()> showTitleMenu;
  std::function<void()> showCredits;
  std::function<void()> leaveSystemMain;      // removes the system main screen, completing its scene
  std::function<void()> hideBackground;       // takes the scene background away
  std::function<void()> restoreBackground;    // brings it back
  std::function<void()> showMissionButton;    // on the system main screen, after its own buttons
  std::function<void()> removeMissionButton;  // when the system main screen is left
  std::function<void()> openVictory;          // the reward of "Claim Planet" wins the game
  // The message that the game cannot be saved, over whatever is shown (the save has no screen).
  std::function<void(const std::string& title, const std::string& text)> showSaveFailure;
};

// The hand-offs; start-up replaces them whole, a test fills the ones it needs.
Navigation& navigation();

// Runs the hand-off when it is filled; false when it is empty.
template <class... Args>
bool runHandOff(const std::function<void(Args...)>& handOff, Args... args) {
  if (!handOff) return false;
  handOff(args...);
  return true;
}

}  // namespace quorvane
