// The data directory's lock: one running game owns the save folder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/storage.h"
#include "platform/storage_internal.h"

namespace quorvane::platform {
namespace {

const char* const kLockFile = ".lock";

// Whether this process asked for the lock, and what came of it.
enum class Ownership { notAsked, owned, refused };
Ownership ownership = Ownership::notAsked;
int lockFd = -1;  // the open lock file while this process owns the data directory

std::string lockPath() { return dataDirectory() + kLockFile; }

// Opens the lock file, made if missing, never through a link and never blocking (a FIFO there
// opens at once and is refused below). A file we may not write to is locked read-only.
int openLockFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd >= 0 || errno != EACCES) return fd;
  return open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// A lock file that cannot be opened is ours to replace when it is a link (dangling or not: the
// name belongs to this folder's lock) or a regular file we cannot open at all. A directory or a
// special file may hold someone's data and stays.
bool replaceable(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && (S_ISLNK(status.st_mode) || S_ISREG(status.st_mode));
}

// A fresh lock file renamed over the one in the way, in one step: the name never goes missing
// for a copy starting meanwhile. -1 when it cannot be made.
int replaceLockFile(const std::string& path) {
  std::string fresh = path + ".XXXXXX";
  const int fd = mkstemp(fresh.data());
  if (fd < 0) return -1;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (std::rename(fresh.c_str(), path.c_str()) != 0) {
    close(fd);
    std::remove(fresh.c_str());
    return -1;
  }
  return fd;
}

bool isRegularFile(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// True when the name `path` still leads to the open file `fd` (not replaced, not removed).
bool stillNamed(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// One attempt at the lock; sets fd when taken. `retry` when the name changed under us (another
// copy replaced the file at the same moment).
enum class Attempt { taken, heldByAnother, unwritable, lockUnusable, retry };

Attempt attemptLock(const std::string& path, int& fd) {
  fd = openLockFile(path);
  const int openError = fd < 0 ? errno : 0;
  const bool inTheWay = openError == ELOOP || openError == EACCES || openError == EPERM;
  if (inTheWay && replaceable(path)) fd = replaceLockFile(path);
  if (fd < 0) return openError == ENOENT || openError == EROFS ? Attempt::unwritable : Attempt::lockUnusable;
  if (!isRegularFile(fd)) {
    close(fd);
    return Attempt::lockUnusable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(fd);
    return Attempt::heldByAnother;
  }
  // Any other flock failure is a file system without locks: the game plays on unguarded rather
  // than refusing to start.
  if (stillNamed(fd, path)) return Attempt::taken;
  close(fd);
  return Attempt::retry;
}

DataLock takeLock() {
  const std::string& dir = dataDirectory();
  if (dir.empty() || access(dir.c_str(), W_OK) != 0) return DataLock::unwritable;
  for (int tries = 0; tries < 3; ++tries) {
    int fd = -1;
    switch (attemptLock(lockPath(), fd)) {
      case Attempt::taken: lockFd = fd; return DataLock::taken;
      case Attempt::heldByAnother: return DataLock::heldByAnother;
      case Attempt::unwritable: return DataLock::unwritable;
      case Attempt::lockUnusable: return DataLock::lockUnusable;
      case Attempt::retry: break;
    }
  }
  return DataLock::heldByAnother;  // the name keeps changing: someone else is taking it
}

void closeLock() {
  if (lockFd >= 0) close(lockFd);  // closing the last descriptor of the file lets go of the lock
  lockFd = -1;
}

// While owned: the ".lock" now in the directory must be the one held. When another copy has put
// its own there, this copy stops saving; when the name was removed, the lock is taken again.
bool ownershipStillHeld() {
  if (stillNamed(lockFd, lockPath())) return true;
  closeLock();
  if (takeLock() == DataLock::taken) return true;
  ownership = Ownership::refused;
  return false;
}

}  // namespace

DataLock lockDataDirectory() {
  if (lockFd >= 0) return DataLock::taken;
  const DataLock result = takeLock();
  ownership = result == DataLock::taken ? Ownership::owned : Ownership::refused;
  return result;
}

void unlockDataDirectory() {
  closeLock();
  ownership = Ownership::notAsked;
}

bool dataWritesAllowed() {
  if (ownership == Ownership::notAsked || (ownership == Ownership::owned && ownershipStillHeld())) return true;
  consoleError("Not saved (" + dataDirectory() +
               "): this copy of the game does not own the data folder, in platform/storage");
  return false;
}

}  // namespace quorvane::platform
