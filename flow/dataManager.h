#pragma once
// The saved game: the whole game state as JSON files in the per-user data directory, written at
// every build of the system main screen and read back by "continue".
//
// Files, in the order they are written: "player.json", "cargoTypes.json", "systemList.json",
// "settings.json", "tempVolume.json", "tempMission.json" (only the missions' statuses), and last the
// marker "checkIfSaved.json". A save replaces no file unless every file could be written, and the
// marker goes last. Each save is a numbered generation, and the files of the one before stay on
// disk until the new marker is written (flow/saveGeneration.h), so a save cut short at any step
// leaves the previous save whole.
#include <optional>
#include <string>

namespace quorvane {

// True when the save marker can be read (its content is not looked at), or is there but refused
// unread (not a regular file, over the size or nesting limit): "continue" then reports it damaged.
bool checkIfData();

// Writes the whole game state. A failed write prints an "ERROR: " line and leaves the previous
// save as it was; the player is not told. A copy of the game that does not own the data folder
// (platform::lockDataDirectory) writes nothing at all.
void saveData();

// Lays the saved game over the fresh game state. True when a save was read: the newest, or, when
// a file of the newest is missing or damaged, the save before it if that one is whole on disk
// (an "ERROR: " line names the damaged file and lastLoadError() says the older save was loaded).
// False when there is no save, or when neither can be read: then no record has changed, an
// "ERROR: " line names the file, the files stay on disk, and lastLoadError() says what failed.
bool loadData();

// Why the last loadData() call found the newest save unusable; empty after a load of the newest
// save or when there was no save at all.
struct LoadFailure {
  std::string file;    // e.g. "systemList.json"
  std::string reason;  // e.g. "missing field \"hull\""
  bool olderSaveLoaded = false;  // the save before it was whole and was loaded instead
};
const std::optional<LoadFailure>& lastLoadError();

}  // namespace quorvane
