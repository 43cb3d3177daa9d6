#pragma once
// Storage: whole files in the per-user data directory. Each write is atomic: the text goes to a
// temporary file in the same directory, is flushed, and is renamed over the old file.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::platform {

// The per-user data directory (SDL_GetPrefPath), ending in a separator; created on first use.
const std::string& dataDirectory();
// Tests and tools: use another directory (created if missing); "" goes back to the per-user one.
void setDataDirectory(const std::string& dir);

// The whole file, or nothing when it is missing or unreadable. Names are plain file names
// inside the data directory; a name with a path separator or ".." reads nothing.
std::optional<std::string> readDataFile(const std::string& name);
// Returns false (and prints an "ERROR: " line) when the file could not be written whole.
bool writeDataFile(const std::string& name, const std::string& contents);
// Writes several files as one save: every file is first written whole to its temporary file, and
// only when all of them are on disk are they renamed over the old files, in the order given (so
// the last one, a save marker, goes last). When any file cannot be written, no old file is
// replaced and the result is false. A file that already holds exactly its new text is not
// rewritten.
bool writeDataFiles(const std::vector<std::pair<std::string, std::string>>& files);
// True when the file existed and was removed.
bool removeDataFile(const std::string& name);

// One running game owns the data directory, so that a second copy started meanwhile cannot write
// over its save. The lock is held on a ".lock" file in the directory until unlockDataDirectory or
// the end of the process, however it ends (the system lets go of it).
enum class DataLock {
  taken,          // this process owns the directory (or already did)
  heldByAnother,  // another running process owns it
  unwritable,     // the directory cannot be written (or made): nothing can be saved
};
DataLock lockDataDirectory();
void unlockDataDirectory();

// Tests: make writes fail at one step, chosen per file name by the hook (an empty hook, or
// WriteFailure::none from it, lets the write go through).
enum class WriteFailure { none, open, write, sync, rename };
void setWriteFailureForTest(std::function<WriteFailure(const std::string& name)> hook);

}  // namespace quorvane::platform
