#pragma once
// Storage: whole files in the per-user data directory. Each write is atomic: the text goes to a
// temporary file in the same directory, is flushed, and is renamed over the old file.
#include <cerrno>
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

// Every data file is a JSON text the game wrote itself, a few hundred kilobytes at most. A file
// larger than this, or nesting its arrays and objects deeper, is refused unread: such a file
// could only be damage, and reading it whole could take all the memory there is.
inline constexpr long long kDataFileSizeLimit = 4 * 1024 * 1024;
inline constexpr int kDataFileNestingLimit = 64;

// The whole file, or nothing when it is missing or unreadable. Names are plain file names
// inside the data directory; a name with a path separator or ".." reads nothing. Only a regular
// file within the limits above is read, and never through a call that can block (a FIFO or a
// device under a data file's name is refused at once). When the file is there but refused,
// whyUnreadable (if given) says why; it is left empty when the file is missing.
std::optional<std::string> readDataFile(const std::string& name, std::string* whyUnreadable = nullptr);
// Returns false (and prints an "ERROR: " line) when the file could not be written whole.
bool writeDataFile(const std::string& name, const std::string& contents);

// One file of a save written as a whole. With keepPreviousAs set, the file it replaces is first
// renamed to that name, so that the previous save stays on disk until the new one is complete.
struct DataFileWrite {
  std::string name;
  std::string contents;
  std::string keepPreviousAs = {};
};
// Writes several files as one save: every file is first written whole to a temporary file and
// flushed to the disk, and only when all of them are there does anything change: the files to
// keep are renamed to their keeping names, then the new files are renamed over the old ones in
// the order given. The last one (a save marker) is renamed only once every earlier rename is on
// the disk. When any file cannot be written, no old file is replaced and the result is false. A
// file that already holds exactly its new text is not rewritten (nor kept). Nothing at all is
// written when a name (or a keeping name) is taken by a directory, when a text is over
// kDataFileSizeLimit, or when this process does not own the data directory. A FIFO, a device or
// a link under a name is replaced as a name by the rename, never opened.
bool writeDataFiles(const std::vector<DataFileWrite>& files);
// Why the last write that failed did: the file and the system's error number (errno; 0 when the
// failure had none, such as a refused name; no name when no one file was at fault; EBUSY, no name,
// when the write was refused because this process does not own the data directory).
struct WriteError {
  std::string name;
  int error = 0;
};
const WriteError& lastWriteError();
// True when a write that returned true is already kept (the desktop's disk); false in the browser,
// where the folder is copied to IndexedDB after the write and the page learns later how that went.
bool writesKeptOnReturn();
// The browser: after a write the folder is copied to the browser's storage (writesKeptOnReturn is
// false there), and the page reports how each copy went: kept, or refused (the storage full, or
// refused by the browser), with why, when the save would not outlive the page.
void setStoreOutcomeHandlers(std::function<void()> kept, std::function<void(const std::string& why)> refused);
void reportStoreKept();
void reportStoreRefused(const std::string& why);
// True when the file existed and was removed.
bool removeDataFile(const std::string& name);

// One running game owns the data directory, so that a second copy started meanwhile cannot write
// over its save. The lock is held on a ".lock" file in the directory until unlockDataDirectory or
// the end of the process, however it ends (the system lets go of it). A ".lock" that is a link
// or a regular file that cannot be opened is replaced by a fresh one; anything else there (a
// directory, a FIFO) is left alone and nothing is saved. Once lockDataDirectory has answered
// anything but `taken`, every write and removal is refused until unlockDataDirectory; while it
// is taken, each write first checks that ".lock" is still the file this process holds (taking it
// again if the name was removed), so that two copies never both write.
enum class DataLock {
  taken,          // this process owns the directory (or already did)
  heldByAnother,  // another running process owns it
  unwritable,     // the directory cannot be written (or made): nothing can be saved
  lockUnusable,   // ".lock" is something this game may not replace: nothing can be saved
};
DataLock lockDataDirectory();
void unlockDataDirectory();

// Tests: make writes fail at one step, chosen per file name by the hook (an empty hook, or
// WriteFailure::none from it, lets the write go through), with the system error `error` (ENOSPC
// for a full disk, EISDIR for a folder in the file's place).
enum class WriteFailure { none, open, write, sync, keep, rename };
void setWriteFailureForTest(std::function<WriteFailure(const std::string& name)> hook, int error = EIO);
// Tests: called before every step of a write with the step about to run and the file's name; a
// hook that throws stops the write there, leaving the disk as a crash at that moment would.
void setWriteStepHookForTest(std::function<void(WriteFailure step, const std::string& name)> hook);
// Tests that write thousands of saves: false skips the flushes to the physical disk (the files
// and renames are the same; only their survival of a power cut is not waited for).
void setSyncToDiskForTest(bool sync);

}  // namespace quorvane::platform
