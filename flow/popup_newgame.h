#pragma once
// The question "new game" on the title menu asks when a saved game exists: a new game saves over
// it at its first system screen, and the saved game cannot be brought back.
#include <functional>
#include <string_view>

namespace quorvane {

inline constexpr std::string_view kNewGameTitle = "New Game";
inline constexpr std::string_view kNewGameText = "Starting a new game will replace your saved game.";

// Opens the question over the title menu. "new game" (Enter) closes it and runs startNewGame;
// "cancel" (Escape) closes it and changes nothing.
void popupNewGame(std::function<void()> startNewGame);
// Closes it; harmless when it is not open.
void unloadPopupNewGame();

}  // namespace quorvane
