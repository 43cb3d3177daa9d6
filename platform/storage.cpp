#include "platform/storage.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/console.h"
#include "platform/storage_internal.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;

std::string directory;
bool directoryChosen = false;
std::function<WriteFailure(const std::string&)> failureHook;
int failureError = EIO;  // the errno of a failure the hook makes
WriteError lastError;
std::function<void(WriteFailure, const std::string&)> stepHook;
std::function<void()> storeKeptHandler;
std::function<void(const std::string&)> storeRefusedHandler;
bool syncToDisk = true;

std::string withSeparator(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string prefPath() {
  char* path = SDL_GetPrefPath("quorvane", "quorvane");
  if (!path) {
    consoleError(std::string("No per-user data directory (") + SDL_GetError() +
                 "): the game plays but cannot save, in dataDirectory, platform/storage");
    return "";
  }
  std::string result = path;
  SDL_free(path);
  return withSeparator(result);
}

// Plain file names only: the game never reaches outside its data directory.
bool isPlainName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

bool checkName(const std::string& name) {
  if (isPlainName(name)) return true;
  consoleError("Refused data file name (" + name + "), platform/storage");
  return false;
}

// ---- Reading: regular files within the limits only, never by a call that can block

struct DescriptorCloser {
  int fd;
  ~DescriptorCloser() {
    if (fd >= 0) close(fd);
  }
};

std::string tooLarge() {
  return "it is larger than the " + std::to_string(kDataFileSizeLimit / (1024 * 1024)) + " MB a data file may hold";
}

// Why a file of this kind and size is not read; empty when it may be.
std::string refusalOf(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  return status.st_size > kDataFileSizeLimit ? tooLarge() : "";
}

// Reads to the end, but never more than one byte past the limit (a file that grew after its
// size was looked at is refused by the caller without being read whole).
bool readAtMost(int fd, long long limit, std::string& text) {
  char buffer[65536];
  while (static_cast<long long>(text.size()) <= limit) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

// The deepest nesting of arrays and objects in a JSON text; brackets inside strings do not count.
int nestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// The file's text, or nothing with `why` saying why (empty when the file is missing). The name
// is looked at before it is opened, so that a FIFO or a device is never opened at all; the open
// file is looked at again in case the name changed in between.
std::optional<std::string> readLimitedFile(const std::string& path, std::string& why) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) why = std::string("it cannot be looked at: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (why = refusalOf(status); !why.empty()) return std::nullopt;
  const DescriptorCloser file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0 || fstat(file.fd, &status) != 0) {
    why = std::string("it cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (why = refusalOf(status); !why.empty()) return std::nullopt;
  std::string text;
  text.reserve(static_cast<std::size_t>(status.st_size));
  if (!readAtMost(file.fd, kDataFileSizeLimit, text))
    why = std::string("it cannot be read: ") + std::strerror(errno);
  else if (static_cast<long long>(text.size()) > kDataFileSizeLimit)
    why = tooLarge();
  else if (nestingDepth(text) > kDataFileNestingLimit)
    why = "its arrays and objects nest deeper than " + std::to_string(kDataFileNestingLimit) + " levels";
  if (!why.empty()) return std::nullopt;
  return text;
}

// ---- Writing

// Why nothing may be written under this name: a directory holds it, which a rename cannot
// replace and which may hold someone's files. Anything else there (a FIFO, a device, a link) is
// a damaged file that the rename replaces as a name, without opening it or what it leads to.
std::string refusalToReplace(const std::string& name) {
  struct stat status {};
  if (lstat((dataDirectory() + name).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return "";
  return "its name is taken by a directory";
}

// Why a file of a save cannot be written, with the system's error number it amounts to.
struct Refusal {
  std::string why;  // empty when the file can be written
  int error = 0;
};

// Looked at before anything is staged, so a refused save changes nothing on disk.
Refusal refusalToWrite(const DataFileWrite& write) {
  if (static_cast<long long>(write.contents.size()) > kDataFileSizeLimit) return {tooLarge(), EFBIG};
  if (std::string why = refusalToReplace(write.name); !why.empty()) return {why, EISDIR};
  if (write.keepPreviousAs.empty()) return {};
  std::string why = refusalToReplace(write.keepPreviousAs);
  return why.empty() ? Refusal{} : Refusal{why + " (" + write.keepPreviousAs + ")", EISDIR};
}

// Runs the test hooks before a step: the step hook may throw (a simulated crash); true when the
// failure hook makes this step fail.
bool failsAt(const std::string& name, WriteFailure step) {
  if (stepHook) stepHook(step, name);
  const bool fails = failureHook && failureHook(name) == step;
  if (fails) errno = failureError;
  return fails;
}

// A file written whole beside its target, waiting to be renamed over it.
struct StagedFile {
  std::string name;
  std::string tempPath;
  std::string keepPreviousAs;
};

// `error` is the errno of the step that failed, read before any later call could change it (0
// for a refusal of the storage's own).
void fail(const std::string& name, const std::string& what, int error = 0) {
  lastError = {name, error};
  const std::string cause = error ? " (" + std::string(std::strerror(error)) + ")" : "";
  consoleError("Cannot write the data file (" + name + "): " + what + cause + ", platform/storage");
}

bool writeAll(std::FILE* file, const std::string& contents) {
  return std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
}

bool syncFile(std::FILE* file) { return !syncToDisk || fsync(fileno(file)) == 0; }

std::string temporaryPrefix(const std::string& name) { return "." + name + "."; }

// Temporary files of this name left behind by a write that never finished (the program stopped
// between writing and renaming).
void removeLeftoverTemporaries(const std::string& name) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dataDirectory(), error)) {
    if (entry.path().filename().string().starts_with(temporaryPrefix(name))) fs::remove(entry.path(), error);
  }
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes `contents` to a fresh temporary file in the data directory, flushed to the disk.
bool stageFile(const DataFileWrite& write, StagedFile& staged) {
  const std::string& name = write.name;
  removeLeftoverTemporaries(name);
  std::string pattern = dataDirectory() + temporaryPrefix(name) + "XXXXXX";
  int fd = failsAt(name, WriteFailure::open) ? -1 : mkstemp(pattern.data());
  std::unique_ptr<std::FILE, FileCloser> file(fd < 0 ? nullptr : fdopen(fd, "wb"));
  if (!file) {
    const int error = errno;
    if (fd >= 0) {
      close(fd);
      std::remove(pattern.c_str());
    }
    fail(name, "cannot create a temporary file", error);
    return false;
  }
  bool written =
      !failsAt(name, WriteFailure::write) && writeAll(file.get(), write.contents) && std::fflush(file.get()) == 0;
  int error = written ? 0 : errno;
  bool synced = written && !failsAt(name, WriteFailure::sync) && syncFile(file.get());
  if (written && !synced) error = errno;
  bool closed = std::fclose(file.release()) == 0;
  if (written && synced && !closed) error = errno;
  if (!written || !synced || !closed) {
    std::remove(pattern.c_str());
    fail(name, !written ? "write failed" : "flush to disk failed", error);
    return false;
  }
  staged = {name, pattern, write.keepPreviousAs};
  return true;
}

// Moves the file about to be replaced to its keeping name; a file not there yet has nothing to keep.
bool keepPrevious(const StagedFile& staged) {
  if (staged.keepPreviousAs.empty()) return true;
  const std::string current = dataDirectory() + staged.name;
  if (!fs::exists(current)) return true;
  if (failsAt(staged.name, WriteFailure::keep) ||
      std::rename(current.c_str(), (dataDirectory() + staged.keepPreviousAs).c_str()) != 0) {
    fail(staged.name, "cannot keep the previous file as " + staged.keepPreviousAs, errno);
    return false;
  }
  return true;
}

bool commit(const StagedFile& staged) {
  std::string target = dataDirectory() + staged.name;
  if (failsAt(staged.name, WriteFailure::rename) || std::rename(staged.tempPath.c_str(), target.c_str()) != 0) {
    fail(staged.name, "cannot replace the old file", errno);
    return false;
  }
  return true;
}

// Makes the renames so far durable.
void syncDirectory() {
  if (!syncToDisk) return;
  int fd = open(dataDirectory().c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// In the browser the data folder is in memory over IndexedDB. Once a save is complete in it
// (every file, then the marker), the whole folder is copied to IndexedDB in one transaction
// (platform/web/pre.js), so what is stored there is always one complete save.
void storeFolder() {
#ifdef __EMSCRIPTEN__
  EM_ASM(flushSaveFolder());
#endif
}

void removeTemporaries(const std::vector<StagedFile>& staged) {
  for (const StagedFile& s : staged) std::remove(s.tempPath.c_str());
}

// The renames, once every file is staged: first the files to keep, then the new files, the last
// of them only after the others are on the disk.
bool commitAll(const std::vector<StagedFile>& staged) {
  for (const StagedFile& s : staged)
    if (!keepPrevious(s)) return false;
  syncDirectory();
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (i + 1 == staged.size() && i > 0) syncDirectory();
    if (!commit(staged[i])) return false;
  }
  syncDirectory();
  return true;
}

}  // namespace

const std::string& dataDirectory() {
  if (!directoryChosen) {
    directory = prefPath();
    directoryChosen = true;
  }
  return directory;
}

void setDataDirectory(const std::string& dir) {
  if (dir.empty()) {
    directoryChosen = false;  // found again on the next use
    return;
  }
  std::error_code error;
  fs::create_directories(dir, error);
  if (error)
    consoleError("Cannot create the data directory (" + dir + "): " + error.message() +
                 ", in setDataDirectory, platform/storage");
  directory = withSeparator(dir);
  directoryChosen = true;
}

std::optional<std::string> readDataFile(const std::string& name, std::string* whyUnreadable) {
  std::string why;
  std::optional<std::string> text;
  if (checkName(name))
    text = readLimitedFile(dataDirectory() + name, why);
  else
    why = "the name is refused";
  if (whyUnreadable) *whyUnreadable = why;
  return text;
}

bool writeDataFile(const std::string& name, const std::string& contents) { return writeDataFiles({{name, contents}}); }

bool writeDataFiles(const std::vector<DataFileWrite>& files) {
  lastError = {};
  for (const DataFileWrite& file : files)
    if (!checkName(file.name) || (!file.keepPreviousAs.empty() && !checkName(file.keepPreviousAs))) {
      lastError = {file.name, 0};
      return false;
    }
  if (!dataWritesAllowed()) {
    lastError = {"", EBUSY};
    return false;
  }
  for (const DataFileWrite& file : files) {
    if (const Refusal refusal = refusalToWrite(file); !refusal.why.empty()) {
      fail(file.name, refusal.why, refusal.error);
      return false;
    }
  }
  std::vector<StagedFile> staged;
  for (const DataFileWrite& file : files) {
    // A file that already holds exactly this text is left alone: the result on disk is the same,
    // and a save then costs one flush to disk per file that changed rather than one per file.
    if (readDataFile(file.name) == file.contents) continue;
    StagedFile next;
    if (!stageFile(file, next)) {
      removeTemporaries(staged);
      return false;
    }
    staged.push_back(next);
  }
  const bool committed = commitAll(staged);
  if (!committed) removeTemporaries(staged);  // those not renamed yet; the renamed ones are gone
  if (committed) storeFolder();
  return committed;
}

void setStoreOutcomeHandlers(std::function<void()> kept, std::function<void(const std::string& why)> refused) {
  storeKeptHandler = std::move(kept);
  storeRefusedHandler = std::move(refused);
}

void reportStoreKept() {
  if (storeKeptHandler) storeKeptHandler();
}

void reportStoreRefused(const std::string& why) {
  if (storeRefusedHandler) storeRefusedHandler(why);
}

bool removeDataFile(const std::string& name) {
  if (!checkName(name) || !dataWritesAllowed()) return false;
  std::error_code error;
  const bool removed = fs::remove(dataDirectory() + name, error);
  if (removed) storeFolder();
  return removed;
}

const WriteError& lastWriteError() { return lastError; }

bool writesKeptOnReturn() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

void setWriteFailureForTest(std::function<WriteFailure(const std::string& name)> hook, int error) {
  failureHook = std::move(hook);
  failureError = error;
}

void setWriteStepHookForTest(std::function<void(WriteFailure step, const std::string& name)> hook) {
  stepHook = std::move(hook);
}

void setSyncToDiskForTest(bool sync) { syncToDisk = sync; }

}  // namespace quorvane::platform
