/*
 * Checks how data files are written, read and removed in one directory, and how a lock decides
 * which process may write there. The fixtures point the storage functions at a temporary
 * directory; each test then compares what those functions return with what really lies on disk
 * and, where it matters, with the console lines captured meanwhile. Failures come from a hook that
 * makes a chosen write step fail, or from real obstacles such as permissions, links and
 * directories. The chosen directory, the hook and the lock outlive a single test, so they are
 * reset around the tests that change them.
 */
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/console.h"
#include "tests/support/tempdir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { setDataDirectory(dir.path()); }
  // An empty hook ends the failures a test asked for; left in place, it would also break the
  // writes of the next test.
  void TearDown() override { setWriteFailureForTest({}); }

  // Lists every entry directly in the directory, subdirectories and dot files such as .lock
  // included, so a leftover temporary file shows up in any comparison. Sorted because
  // directory_iterator gives no fixed order.
  std::vector<std::string> filesOnDisk() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempDir dir;
};

TEST_F(StorageTest, WriteThenReadGivesTheWholeFile) {
  // 18 bytes of JSON, 100000 of filler and a final NUL make 100019 bytes: enough to reveal a
  // partial write, and a reader that stops at the NUL would come back one byte short.
  std::string contents = "{\"isSaved\":\"yep\"}\n";
  contents += std::string(100000, 'x');
  contents.push_back('\0');
  ASSERT_TRUE(writeDataFile("checkIfSaved.json", contents));
  EXPECT_EQ(readDataFile("checkIfSaved.json"), contents);
  // The second text is much shorter than the first, so a write that did not drop the old content
  // would leave its tail behind.
  ASSERT_TRUE(writeDataFile("checkIfSaved.json", "short"));
  EXPECT_EQ(readDataFile("checkIfSaved.json"), "short");
  EXPECT_EQ(filesOnDisk(), Lines{"checkIfSaved.json"});  // no temporary file left behind
}

TEST_F(StorageTest, MissingFileReadsAsNothingAndPrintsNothing) {
  ConsoleCapture console;
  EXPECT_EQ(readDataFile("player.json"), std::nullopt);
  EXPECT_FALSE(removeDataFile("player.json"));
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(StorageTest, RemoveDeletesTheFile) {
  ASSERT_TRUE(writeDataFile("a.json", "1"));
  EXPECT_TRUE(removeDataFile("a.json"));
  EXPECT_EQ(readDataFile("a.json"), std::nullopt);
}

TEST_F(StorageTest, NamesReachingOutsideTheDirectoryAreRefused) {
  fs::create_directories(dir.file("sub"));
  // The file really exists, so a read of sub/x.json that gives nothing was refused for its name
  // and not because the file is missing.
  std::ofstream(dir.file("sub/x.json")) << "inside sub";
  // Both kinds of slash are refused, and so is the empty name. The name a..b leads nowhere
  // outside, yet it is refused too: two dots in a row are enough.
  for (std::string name : {"../escape.json", "sub/x.json", "sub\\x.json", "..", "", "a..b"}) {
    ConsoleCapture console;
    EXPECT_EQ(readDataFile(name), std::nullopt) << name;
    EXPECT_FALSE(writeDataFile(name, "bad")) << name;
    EXPECT_FALSE(removeDataFile(name)) << name;
    // One line for each of the three refused calls. The capture is made anew for each name, so the
    // count starts again at zero.
    ASSERT_EQ(console.lines().size(), 3u) << name;
    for (const auto& line : console.lines()) EXPECT_EQ(line.rfind("ERROR: ", 0), 0u) << line;
  }
  EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "escape.json"));
  EXPECT_EQ(filesOnDisk(), Lines{"sub"});
  EXPECT_TRUE(fs::exists(dir.file("sub/x.json")));
}

// A write that fails at any step leaves the old file as it was and no temporary file behind.
TEST_F(StorageTest, FailedWriteKeepsTheOldContentWhole) {
  for (WriteFailure step : {WriteFailure::open, WriteFailure::write, WriteFailure::sync, WriteFailure::rename}) {
    // The hook of the previous round is still set here and would make the write of the old content
    // fail.
    setWriteFailureForTest({});
    ASSERT_TRUE(writeDataFile("player.json", "old"));
    setWriteFailureForTest([step](const std::string&) { return step; });
    ConsoleCapture console;
    EXPECT_FALSE(writeDataFile("player.json", "new"));
    EXPECT_EQ(readDataFile("player.json"), "old") << static_cast<int>(step);
    EXPECT_EQ(filesOnDisk(), Lines{"player.json"}) << static_cast<int>(step);
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u);
    EXPECT_NE(console.lines()[0].find("(player.json)"), std::string::npos) << "the file, in parentheses";
  }
}

TEST_F(StorageTest, FailedFirstWriteLeavesNoFile) {
  // With no earlier file to fall back on, a failed write must leave the directory empty: neither a
  // partial settings.json nor a temporary file.
  setWriteFailureForTest([](const std::string&) { return WriteFailure::write; });
  ConsoleCapture console;
  EXPECT_FALSE(writeDataFile("settings.json", "{}"));
  EXPECT_TRUE(filesOnDisk().empty());
}

TEST_F(StorageTest, ReadOnlyDirectoryFailsCleanly) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  ASSERT_TRUE(writeDataFile("player.json", "old"));
  // Without write permission on the directory no entry can be created or renamed in it, while
  // player.json itself stays writable. A writer that opened the old file in place would therefore
  // succeed, and the test would notice.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  ConsoleCapture console;
  EXPECT_FALSE(writeDataFile("player.json", "new"));
  // Given back before the checks, so that entries can be removed from the directory again even if
  // one of them fails.
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(readDataFile("player.json"), "old");
  EXPECT_EQ(console.lines().size(), 1u);
}

// A save of several files replaces nothing unless every file could be written.
TEST_F(StorageTest, MultiFileWriteReplacesAllOrNothing) {
  ASSERT_TRUE(writeDataFiles({{"a.json", "old a"}, {"b.json", "old b"}, {"marker.json", "old m"}}));
  // Only b.json fails, and only at its sync step. a.json comes before it in the list, so replacing
  // each file as soon as it was written would already have left "new a" on disk.
  setWriteFailureForTest(
      [](const std::string& name) { return name == "b.json" ? WriteFailure::sync : WriteFailure::none; });
  ConsoleCapture console;
  EXPECT_FALSE(writeDataFiles({{"a.json", "new a"}, {"b.json", "new b"}, {"marker.json", "new m"}}));
  EXPECT_EQ(readDataFile("a.json"), "old a");
  EXPECT_EQ(readDataFile("b.json"), "old b");
  EXPECT_EQ(readDataFile("marker.json"), "old m");
  EXPECT_EQ(filesOnDisk(), (Lines{"a.json", "b.json", "marker.json"}));
  EXPECT_EQ(console.lines().size(), 1u);

  // The same save goes through once the hook is gone, so the failed attempt left nothing behind
  // that blocks the next one.
  setWriteFailureForTest({});
  EXPECT_TRUE(writeDataFiles({{"a.json", "new a"}, {"b.json", "new b"}, {"marker.json", "new m"}}));
  EXPECT_EQ(readDataFile("b.json"), "new b");
  EXPECT_EQ(readDataFile("marker.json"), "new m");
}

TEST_F(StorageTest, UnchangedFilesAreNotRewritten) {
  ASSERT_TRUE(writeDataFiles({{"a.json", "same"}, {"b.json", "old"}}));
  Lines written;
  // The hook serves as a recorder here: it notes each name it is asked about once, however many
  // steps ask, and lets all of them succeed. It refers to the local list, so nothing may be
  // written between the end of this test and TearDown, which clears the hook.
  setWriteFailureForTest([&](const std::string& name) {
    if (std::find(written.begin(), written.end(), name) == written.end()) written.push_back(name);
    return WriteFailure::none;
  });
  EXPECT_TRUE(writeDataFiles({{"a.json", "same"}, {"b.json", "new"}}));
  // a.json already holds the same text, so no write step is reached for it, although it is part of
  // the save.
  EXPECT_EQ(written, Lines{"b.json"});
  EXPECT_EQ(readDataFile("a.json"), "same");
  EXPECT_EQ(readDataFile("b.json"), "new");
}

// ---------------------------------------------------------------------------------------------
// What is read and replaced: regular files within the size and nesting limits only

// Something other than a regular file under a data file's name, as a damaged or hostile folder
// may hold one: each must be refused at once (a FIFO would block an open for reading, /dev/zero
// would be read until memory runs out).
struct SpecialFileCase {
  const char* name;
  // Creates the special file at a full path, where nothing may exist yet. It returns void because
  // ASSERT_EQ can only be used in such a function; a failed assertion leaves the lambda but not
  // the test that called it.
  std::function<void(const std::string& path)> make;
};

const std::vector<SpecialFileCase>& specialFiles() {
  static const std::vector<SpecialFileCase> cases = {
      {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
      {"link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
      {"directory", [](const std::string& path) { fs::create_directory(path); }},
  };
  return cases;
}

// Read, each is refused at once. Written over, a directory refuses the whole save (a rename
// cannot replace it, and it may hold someone's files); the others are replaced as names.
TEST_F(StorageTest, SpecialFilesAreRefusedUnreadAndOnlyADirectoryStopsASave) {
  for (const SpecialFileCase& c : specialFiles()) {
    SCOPED_TRACE(c.name);
    // The round before may have left a directory or a file under this name; remove_all takes away
    // either, and of a link only the link itself.
    fs::remove_all(dir.file("player.json"));
    fs::remove_all(dir.file("settings.json"));
    c.make(dir.file("player.json"));
    std::string why;
    EXPECT_EQ(readDataFile("player.json", &why), std::nullopt);
    EXPECT_EQ(why, "it is not a regular file");
    // Looks at the entry itself without following a link, and before the save, which puts a
    // regular file in place of the FIFO or the link.
    const bool directory = fs::is_directory(fs::symlink_status(dir.file("player.json")));
    ConsoleCapture console;
    // settings.json stands first, so it would already be on disk if the directory under
    // player.json were noticed only when its turn came.
    EXPECT_EQ(writeDataFiles({{"settings.json", "new"}, {"player.json", "new"}}), !directory);
    EXPECT_EQ(console.lines().size(), directory ? 1u : 0u);
    if (directory) {
      EXPECT_NE(console.lines()[0].find("(player.json)"), std::string::npos) << console.lines()[0];
      EXPECT_FALSE(fs::exists(dir.file("settings.json"))) << "a refused save writes nothing";
    } else {
      EXPECT_EQ(readDataFile("player.json"), "new");
    }
  }
}

TEST_F(StorageTest, AKeepingNameTakenBySomethingElseRefusesTheSave) {
  ASSERT_TRUE(writeDataFile("player.json", "old"));
  // The third value of the entry below names this directory. The save must be refused while
  // player.json still holds its old content, and the message must name the entry in the way.
  fs::create_directory(dir.file("player.json.previous"));
  ConsoleCapture console;
  EXPECT_FALSE(writeDataFiles({{"player.json", "new", "player.json.previous"}}));
  EXPECT_EQ(readDataFile("player.json"), "old");
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("player.json.previous"), std::string::npos) << console.lines()[0];
}

TEST_F(StorageTest, ALinkToARegularFileIsReadAndADanglingOneIsFree) {
  std::ofstream(dir.file("elsewhere")) << "through the link";
  fs::create_symlink(dir.file("elsewhere"), dir.file("a.json"));
  EXPECT_EQ(readDataFile("a.json"), "through the link");
  fs::create_symlink(dir.file("nothing-here"), dir.file("b.json"));
  std::string why;
  EXPECT_EQ(readDataFile("b.json", &why), std::nullopt);
  EXPECT_EQ(why, "") << "a link leading nowhere is a missing file";
  EXPECT_TRUE(writeDataFiles({{"a.json", "new a"}, {"b.json", "new b"}}));
  EXPECT_EQ(readDataFile("b.json"), "new b");
  EXPECT_FALSE(fs::exists(dir.file("nothing-here"))) << "the link is replaced, not followed";
  // a.json was a link to this file. The save replaced the link, so the text behind it is
  // untouched.
  EXPECT_EQ(readDataFile("elsewhere"), "through the link");
}

TEST_F(StorageTest, FilesOverTheSizeLimitAreRefusedUnread) {
  // The limit itself is still allowed: a file of exactly this many bytes is written and read back,
  // and one byte more is refused.
  const std::string atTheLimit(kDataFileSizeLimit, ' ');
  ASSERT_TRUE(writeDataFile("a.json", atTheLimit));
  EXPECT_EQ(readDataFile("a.json"), atTheLimit);
  // Appended past the storage functions, since writeDataFile refuses a text of this size, as the
  // end of the test shows.
  std::ofstream(dir.file("a.json"), std::ios::app) << ' ';
  std::string why;
  EXPECT_EQ(readDataFile("a.json", &why), std::nullopt);
  EXPECT_EQ(why, "it is larger than the 4 MB a data file may hold");
  // A file far larger than memory would allow: refused by its size alone (sparse, nothing to read).
  ASSERT_EQ(truncate(dir.file("a.json").c_str(), 1LL << 30), 0);
  EXPECT_EQ(readDataFile("a.json", &why), std::nullopt);
  EXPECT_EQ(why, "it is larger than the 4 MB a data file may hold");

  ConsoleCapture console;
  EXPECT_FALSE(writeDataFile("b.json", atTheLimit + " ")) << "what is written can always be read back";
  EXPECT_FALSE(fs::exists(dir.file("b.json")));
  EXPECT_EQ(console.lines().size(), 1u);
}

TEST_F(StorageTest, JsonNestedBeyondTheLimitIsRefused) {
  // Wraps the inner text in depth arrays: nested(3, "0") gives [[[0]]].
  auto nested = [](int depth, const std::string& inside) {
    return std::string(depth, '[') + inside + std::string(depth, ']');
  };
  struct Case {
    std::string text;
    bool read;
  };
  // The limit is 64 levels. In the third case the object counts 1, the arrays 62 and the inner {}
  // 1, which is 64 and allowed; the fourth has one array more and makes 65. The last case never
  // closes its brackets, so the refusal must come from counting the open ones.
  const Case cases[] = {
      {nested(kDataFileNestingLimit, "0"), true},
      {nested(kDataFileNestingLimit + 1, "0"), false},
      {"{\"a\":" + nested(kDataFileNestingLimit - 2, "{}") + "}", true},  // 64 levels
      {"{\"a\":" + nested(kDataFileNestingLimit - 1, "{}") + "}", false},
      {"[\"" + std::string(1000, '[') + "\"]", true},      // brackets in a string do not nest
      {"[\"\\\"" + std::string(1000, '{') + "\"]", true},  // nor after an escaped quote
      {std::string(100000, '[') + "unclosed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    // Nesting is judged on reading only: even the texts that are too deep are written without
    // complaint.
    ASSERT_TRUE(writeDataFile("a.json", c.text));
    std::string why;
    EXPECT_EQ(readDataFile("a.json", &why).has_value(), c.read);
    EXPECT_EQ(why, c.read ? "" : "its arrays and objects nest deeper than 64 levels");
  }
}

TEST(StorageDirectoryTest, DefaultsToThePerUserPrefPath) {
  testing::TempDir home;
  const char* previousHome = std::getenv("XDG_DATA_HOME");
  // A copy, because the pointer from getenv may no longer hold the old value after setenv. Later
  // the pointer only tells whether the variable was set at all, which an empty copy could not.
  const std::string restoreHome = previousHome ? previousHome : "";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  setDataDirectory("");  // whatever an earlier test in this process chose
  EXPECT_EQ(dataDirectory(), home.path() + "/quorvane/quorvane/");
  EXPECT_TRUE(fs::is_directory(dataDirectory()));
  ASSERT_TRUE(writeDataFile("x.json", "1"));
  EXPECT_TRUE(fs::exists(home.file("quorvane/quorvane/x.json")));
  if (previousHome) {
    setenv("XDG_DATA_HOME", restoreHome.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  setDataDirectory("");
}

TEST(StorageDirectoryTest, SetDataDirectoryCreatesItAndAddsTheSeparator) {
  testing::TempDir root;
  // Neither deeper nor still exists yet, so the parent must be created as well for the write below
  // to succeed.
  setDataDirectory(root.file("deeper/still"));
  EXPECT_EQ(dataDirectory(), root.file("deeper/still/"));
  EXPECT_TRUE(writeDataFile("y.json", "2"));
  EXPECT_EQ(readDataFile("y.json"), "2");
}

// The data directory's lock, seen from a second owner: another open of the same lock file, as a
// second copy of the game makes it.
class DataLockTest : public StorageTest {
 protected:
  // Lets go of both sides of the lock, then calls the base version explicitly, since this override
  // replaces it and the write hook would otherwise stay set.
  void TearDown() override {
    unlockDataDirectory();
    if (otherFd >= 0) close(otherFd);
    StorageTest::TearDown();
  }
  // A flock lock belongs to the open file and not to the process, so a second open conflicts with
  // the first even within one process. LOCK_NB makes it answer at once instead of waiting. The
  // descriptor is kept, so a later call tries again on the same open file, whatever the name .lock
  // stands for by then.
  bool otherTakes() {
    if (otherFd < 0) otherFd = open(dir.file(".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    return flock(otherFd, LOCK_EX | LOCK_NB) == 0;
  }
  int otherFd = -1;
};

TEST_F(DataLockTest, TheFirstOwnerKeepsTheDirectoryUntilItLetsGo) {
  ASSERT_EQ(lockDataDirectory(), DataLock::taken);
  EXPECT_EQ(lockDataDirectory(), DataLock::taken) << "asking again changes nothing";
  EXPECT_FALSE(otherTakes());
  unlockDataDirectory();
  EXPECT_TRUE(otherTakes());
}

TEST_F(DataLockTest, ADirectoryOwnedElsewhereIsRefusedAndFreeOnceReleased) {
  ASSERT_TRUE(otherTakes());
  EXPECT_EQ(lockDataDirectory(), DataLock::heldByAnother);
  close(otherFd);
  // Marks the descriptor as closed, so that TearDown does not close the same number a second time.
  otherFd = -1;
  EXPECT_EQ(lockDataDirectory(), DataLock::taken);
}

TEST(DataLockDirectoryTest, ADirectoryThatCannotBeMadeCannotBeLocked) {
  testing::TempDir root;
  std::ofstream(root.file("file")) << "in the way";
  ConsoleCapture console;
  setDataDirectory(root.file("file"));  // a file where the directory should be
  EXPECT_EQ(lockDataDirectory(), DataLock::unwritable);
  // A refusal is remembered until the lock is let go, and would make the writes of later tests
  // fail.
  unlockDataDirectory();
  setDataDirectory("");
}

// A copy that was refused the lock never writes, whatever the reason: not a file, not a removal.
TEST_F(DataLockTest, ALockDirectoryIsLeftAloneAndNothingIsWritten) {
  ASSERT_TRUE(writeDataFile("player.json", "saved"));
  fs::create_directory(dir.file(".lock"));
  // Something inside keeps the directory from being removed by a plain rmdir, and shows afterwards
  // whether it was left alone.
  std::ofstream(dir.file(".lock/inside")) << "someone's";
  EXPECT_EQ(lockDataDirectory(), DataLock::lockUnusable);
  ConsoleCapture console;
  EXPECT_FALSE(writeDataFile("player.json", "second copy"));
  EXPECT_FALSE(writeDataFiles({{"settings.json", "x"}, {"checkIfSaved.json", "y"}}));
  EXPECT_FALSE(removeDataFile("player.json"));
  // One line per refused call: the save of two files counts once.
  EXPECT_EQ(console.lines().size(), 3u);
  EXPECT_EQ(readDataFile("player.json"), "saved");
  EXPECT_EQ(filesOnDisk(), (Lines{".lock", "player.json"}));
  EXPECT_TRUE(fs::exists(dir.file(".lock/inside")));
  EXPECT_EQ(lockDataDirectory(), DataLock::lockUnusable) << "asking again takes nothing";
  unlockDataDirectory();
  EXPECT_TRUE(writeDataFile("player.json", "a test's")) << "a process that never asked writes";
}

TEST_F(DataLockTest, ALinkInPlaceOfTheLockIsReplacedNotFollowed) {
  std::ofstream(dir.file("elsewhere")) << "not the lock";
  for (const std::string& target : {dir.file("nothing-here"), dir.file("elsewhere")}) {
    SCOPED_TRACE(target);
    // The second round needs the lock given up and the regular file from the first round gone,
    // since create_symlink fails on a name that is taken.
    unlockDataDirectory();
    fs::remove(dir.file(".lock"));
    fs::create_symlink(target, dir.file(".lock"));
    EXPECT_EQ(lockDataDirectory(), DataLock::taken);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file(".lock"))));
    EXPECT_FALSE(otherTakes());
    EXPECT_TRUE(writeDataFile("player.json", "saved"));
    // This descriptor belongs to this round's lock file. Kept, it would make otherTakes test a
    // file that no longer bears the name in the next round.
    if (otherFd >= 0) close(otherFd);
    otherFd = -1;
  }
  // Opening the lock through the dangling link with O_CREAT would have created this file.
  EXPECT_FALSE(fs::exists(dir.file("nothing-here")));
  EXPECT_EQ(readDataFile("elsewhere"), "not the lock");
  EXPECT_EQ(filesOnDisk(), (Lines{".lock", "elsewhere", "player.json"})) << "no fresh lock file left behind";
}

TEST_F(DataLockTest, AStaleLockFileThatCannotBeOpenedIsReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  std::ofstream(dir.file(".lock")) << "";
  // Even the owner cannot open the file now, but replacing it needs only write permission on the
  // directory.
  fs::permissions(dir.file(".lock"), fs::perms::none);
  EXPECT_EQ(lockDataDirectory(), DataLock::taken);
  EXPECT_FALSE(otherTakes());
}

TEST_F(DataLockTest, ALockHeldByAnotherOpenFileRefusesEveryWrite) {
  ASSERT_TRUE(otherTakes());
  EXPECT_EQ(lockDataDirectory(), DataLock::heldByAnother);
  ConsoleCapture console;
  EXPECT_FALSE(writeDataFile("player.json", "second copy"));
  EXPECT_EQ(filesOnDisk(), Lines{".lock"});
}

// Another process holds the lock, as a second copy of the game does.
TEST_F(DataLockTest, ALockHeldByAnotherProcessIsRefusedUntilItEnds) {
  // The child reports over held that it has the lock, then waits on release until the parent lets
  // it end.
  int held[2];
  int release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Opened after the fork, so the lock belongs to the child alone and ends with it.
    const int fd = open(dir.file(".lock").c_str(), O_RDWR | O_CREAT, 0644);
    const char ok = flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
    char ignored;
    // The read keeps the child, and with it the lock, alive until the parent sends a byte. _exit
    // skips the destructors and test teardown, which belong to the parent and would otherwise run
    // twice on the same directory.
    if (write(held[1], &ok, 1) != 1 || read(release[0], &ignored, 1) < 0) _exit(1);
    _exit(0);
  }
  char ok = 0;
  // Blocks until the child has tried for the lock, so the check below cannot run too early.
  ASSERT_EQ(read(held[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  EXPECT_EQ(lockDataDirectory(), DataLock::heldByAnother);
  {
    ConsoleCapture console;
    EXPECT_FALSE(writeDataFile("player.json", "second copy"));
  }
  const char go = 'g';
  EXPECT_EQ(write(release[1], &go, 1), 1);
  int status = 0;
  // Once the child has been waited for, its descriptors are closed and its lock is gone; without
  // this, the lock taken below would race with its exit.
  waitpid(child, &status, 0);
  for (int fd : {held[0], held[1], release[0], release[1]}) close(fd);
  EXPECT_EQ(lockDataDirectory(), DataLock::taken);
  EXPECT_TRUE(writeDataFile("player.json", "the owner's"));
}

// Another copy that put a lock file of its own in place (it found the name free or a link there
// at the moment this copy took the lock) holds the folder: this copy stops writing.
TEST_F(DataLockTest, ALockFileReplacedUnderTheOwnerStopsItsWrites) {
  ASSERT_EQ(lockDataDirectory(), DataLock::taken);
  ASSERT_TRUE(writeDataFile("player.json", "first copy"));
  // Locked under a name of its own first and then renamed over .lock, so the name passes to the
  // other owner with the lock already held.
  otherFd = open(dir.file(".lock.other").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(flock(otherFd, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(std::rename(dir.file(".lock.other").c_str(), dir.file(".lock").c_str()), 0);
  ConsoleCapture console;
  // This copy still holds its lock, but on a file that no longer bears the name. Holding it is not
  // enough: the write has to notice that .lock is now another file.
  EXPECT_FALSE(writeDataFile("player.json", "first copy again"));
  EXPECT_FALSE(writeDataFile("player.json", "and again")) << "it stays refused";
  EXPECT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(readDataFile("player.json"), "first copy");
}

TEST_F(DataLockTest, ALockFileRemovedUnderTheOwnerIsTakenAgain) {
  ASSERT_EQ(lockDataDirectory(), DataLock::taken);
  // Unlike a replaced lock file, a missing one has no other owner, so the next write creates and
  // locks it again and goes ahead.
  fs::remove(dir.file(".lock"));
  EXPECT_TRUE(writeDataFile("player.json", "saved"));
  EXPECT_TRUE(fs::exists(dir.file(".lock")));
  // Opens the new .lock and finds it locked, so the file was not merely put back but taken.
  EXPECT_FALSE(otherTakes());
}

}  // namespace
}  // namespace quorvane::platform
