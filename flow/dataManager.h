#pragma once
// The saved game: the whole game state as JSON files in the per-user data directory, written at
// every build of the system main screen and read back by "continue".
//
// Files, in the order they are written: "player.json", "cargoTypes.json", "systemList.json",
// "settings.json", "tempVolume.json", "tempMission.json" (only the missions' statuses), and last the
// marker "checkIfSaved.json". A save replaces no file unless every file could be written, and the
// marker goes last. Each save is a numbered generation, and the files of the one being played stay
// on disk until the new marker is written (flow/saveGeneration.h), so a save cut short at any step
// leaves the previous save whole.
#include <optional>
#include <string>

namespace quorvane {

// True when the save marker can be read (its content is not looked at), or is there but refused
// unread (not a regular file, over the size or nesting limit): "continue" meets it as a damaged
// marker.
bool checkIfData();

// Writes the whole game state. The generation being played (the one "continue" loads now) is kept
// beside the new files until the new marker is in place, even when the marker names a damaged
// save the load fell back from. A save that cannot be written leaves the previous save as it was
// and is reported with reportSaveFailure; a copy of the game that does not own the data folder
// (platform::lockDataDirectory) writes nothing at all.
void saveData();

// Lays the saved game over the fresh game state. True when a save was read: the one the marker
// names, or, when a file of it is missing or damaged, the save before it if that one is whole on
// disk, or, when the marker itself is damaged, the newest generation whole on disk (an "ERROR: "
// line names the damaged file and lastLoadError() says another save was loaded). False when there
// is no save, or when no generation can be read: then no record has changed, an "ERROR: " line
// names the file, the files stay on disk, and lastLoadError() says what failed.
bool loadData();

// Why the last loadData() call found the newest save unusable; empty after a load of the newest
// save or when there was no save at all.
struct LoadFailure {
  std::string file;              // e.g. "systemList.json"
  std::string reason;            // e.g. "missing field \"hull\""
  bool olderSaveLoaded = false;  // another save, whole on disk, was loaded instead
};
const std::optional<LoadFailure>& lastLoadError();

// Tells the player that the game cannot be saved, and why ("the disk is full"): a message popup
// and an "ERROR: " line, once for a run of failed saves. After a save goes through
// (reportSaveSuccess) the next failure is told again. saveData calls both on the desktop. In the
// browser a save is kept only once IndexedDB has taken the folder, after saveData has returned:
// there the page calls reportSaveSuccess or reportSaveFailure when it learns which.
void reportSaveFailure(const std::string& why);
void reportSaveSuccess();
// Why saves are failing: the reason told, until a save goes through.
const std::optional<std::string>& saveFailure();
// The sentence the player reads about a failed save; the message shows it through the hand-off
// navigation().showSaveFailure (start-up fills in the message popup; without it only the line is
// printed).
std::string saveFailureSentence(const std::string& why);

}  // namespace quorvane
