#include "platform/storage.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/console.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;

std::string directory;
bool directoryChosen = false;
std::function<WriteFailure(const std::string&)> failureHook;
int failureError = EIO;  // the errno of a failure the hook makes
WriteError lastError;
std::function<void(WriteFailure, const std::string&)> stepHook;
bool syncToDisk = true;
int lockFd = -1;  // the open lock file while this process owns the data directory

const char* const kLockFile = ".lock";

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
  return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
         name.find("..") == std::string::npos;
}

bool checkName(const std::string& name) {
  if (isPlainName(name)) return true;
  consoleError("Refused data file name (" + name + "), platform/storage");
  return false;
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
bool stage(const DataFileWrite& write, StagedFile& staged) {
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
  bool written = !failsAt(name, WriteFailure::write) && writeAll(file.get(), write.contents) &&
                 std::fflush(file.get()) == 0;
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
  if (error) consoleError("Cannot create the data directory (" + dir + "): " + error.message() + ", in setDataDirectory, platform/storage");
  directory = withSeparator(dir);
  directoryChosen = true;
}

std::optional<std::string> readDataFile(const std::string& name) {
  if (!checkName(name)) return std::nullopt;
  std::ifstream in(dataDirectory() + name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    consoleError("Cannot read the data file (" + name + ") in readDataFile, platform/storage");
    return std::nullopt;
  }
  return contents.str();
}

bool writeDataFile(const std::string& name, const std::string& contents) {
  return writeDataFiles({{name, contents}});
}

bool writeDataFiles(const std::vector<DataFileWrite>& files) {
  lastError = {};
  for (const DataFileWrite& file : files)
    if (!checkName(file.name) || (!file.keepPreviousAs.empty() && !checkName(file.keepPreviousAs))) {
      lastError = {file.name, 0};
      return false;
    }
  std::vector<StagedFile> staged;
  for (const DataFileWrite& file : files) {
    // A file that already holds exactly this text is left alone: the result on disk is the same,
    // and a save then costs one flush to disk per file that changed rather than one per file.
    if (readDataFile(file.name) == file.contents) continue;
    StagedFile next;
    if (!stage(file, next)) {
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

bool removeDataFile(const std::string& name) {
  if (!checkName(name)) return false;
  std::error_code error;
  const bool removed = fs::remove(dataDirectory() + name, error);
  if (removed) storeFolder();
  return removed;
}

DataLock lockDataDirectory() {
  if (lockFd >= 0) return DataLock::taken;
  const std::string& dir = dataDirectory();
  if (dir.empty() || access(dir.c_str(), W_OK) != 0) return DataLock::unwritable;
  const int fd = open((dir + kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return DataLock::unwritable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(fd);
    return DataLock::heldByAnother;
  }
  // Any other flock failure is a file system without locks: the game plays on unguarded rather
  // than refusing to start.
  lockFd = fd;
  return DataLock::taken;
}

void unlockDataDirectory() {
  if (lockFd < 0) return;
  close(lockFd);  // closing the last descriptor of the file lets go of the lock
  lockFd = -1;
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
