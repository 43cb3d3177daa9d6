#pragma once
// Storage: whole files in the per-user data directory. Each write is atomic: the text goes to a
// temporary file in the same directory, is flushed, and is renamed over the old file.
#include <optional>
#include <string>

namespace quorvane::platform {

// The per-user data directory (SDL_GetPrefPath), ending in a separator; created on first use.
const std::string& dataDirectory();
// Tests and tools: use another directory (created if missing).
void setDataDirectory(const std::string& dir);

// The whole file, or nothing when it is missing or unreadable. Names are plain file names
// inside the data directory; a name with a path separator or ".." reads nothing.
std::optional<std::string> readDataFile(const std::string& name);
// Returns false (and prints an "ERROR: " line) when the file could not be written whole.
bool writeDataFile(const std::string& name, const std::string& contents);
bool removeDataFile(const std::string& name);

}  // namespace quorvane::platform
