#include "platform/storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;

std::string directory;
bool directoryChosen = false;
std::function<WriteFailure(const std::string&)> failureHook;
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

bool failsAt(const std::string& name, WriteFailure step) { return failureHook && failureHook(name) == step; }

// A file written whole beside its target, waiting to be renamed over it.
struct StagedFile {
  std::string name;
  std::string tempPath;
};

void fail(const std::string& name, const std::string& what) {
  consoleError("Cannot write the data file (" + name + "): " + what + ", platform/storage");
}

bool writeAll(std::FILE* file, const std::string& contents) {
  return std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
}

// Writes `contents` to a fresh temporary file in the data directory, flushed to the disk.
bool stage(const std::string& name, const std::string& contents, StagedFile& staged) {
  std::string pattern = dataDirectory() + "." + name + ".XXXXXX";
  int fd = failsAt(name, WriteFailure::open) ? -1 : mkstemp(pattern.data());
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (!file) {
    if (fd >= 0) {
      close(fd);
      std::remove(pattern.c_str());
    }
    fail(name, "cannot create a temporary file");
    return false;
  }
  bool written = !failsAt(name, WriteFailure::write) && writeAll(file, contents) && std::fflush(file) == 0;
  bool synced = written && !failsAt(name, WriteFailure::sync) && fsync(fileno(file)) == 0;
  bool closed = std::fclose(file) == 0;
  if (!written || !synced || !closed) {
    std::remove(pattern.c_str());
    fail(name, !written ? "write failed" : "flush to disk failed");
    return false;
  }
  staged = {name, pattern};
  return true;
}

bool commit(const StagedFile& staged) {
  std::string target = dataDirectory() + staged.name;
  if (failsAt(staged.name, WriteFailure::rename) || std::rename(staged.tempPath.c_str(), target.c_str()) != 0) {
    std::remove(staged.tempPath.c_str());
    fail(staged.name, "cannot replace the old file");
    return false;
  }
  return true;
}

// Makes the renames themselves durable.
void syncDirectory() {
  int fd = open(dataDirectory().c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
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

bool writeDataFiles(const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& file : files)
    if (!checkName(file.first)) return false;
  std::vector<StagedFile> staged;
  bool ok = true;
  for (const auto& [name, contents] : files) {
    // A file that already holds exactly this text is left alone: the result on disk is the same,
    // and a save then costs one flush to disk per file that changed rather than one per file.
    if (readDataFile(name) == contents) continue;
    StagedFile next;
    if (!stage(name, contents, next)) {
      ok = false;
      break;
    }
    staged.push_back(next);
  }
  if (!ok) {
    for (const auto& s : staged) std::remove(s.tempPath.c_str());
    return false;
  }
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (!commit(staged[i])) {
      for (std::size_t j = i + 1; j < staged.size(); ++j) std::remove(staged[j].tempPath.c_str());
      return false;
    }
  }
  syncDirectory();
  return true;
}

bool removeDataFile(const std::string& name) {
  if (!checkName(name)) return false;
  std::error_code error;
  return fs::remove(dataDirectory() + name, error);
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

void setWriteFailureForTest(std::function<WriteFailure(const std::string& name)> hook) {
  failureHook = std::move(hook);
}

}  // namespace quorvane::platform
