#pragma once
// The dialog presenter: one line of character dialog over the background (a speaker, an optional
// portrait and the text), shown until the player taps anywhere on the screen.
#include <string>

namespace quorvane {

// Handler of the "dialogSay" scene event. An empty charAvatar shows the line without a portrait.
void dialogSay(const std::string& charName, const std::string& charAvatar, const std::string& dialogText);
// Takes the line away and completes its scene event, which starts the next line or screen.
void dialogFinishedRead();

// Removes any line on screen without completing its event: the idle state at program start.
void resetDialog();
// Registers dialogSay with the scene queue (once at program start).
void registerDialogEvent();

}  // namespace quorvane
