#include "platform/storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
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
  void TearDown() override { setWriteFailureForTest({}); }

  std::vector<std::string> filesOnDisk() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempDir dir;
};

TEST_F(StorageTest, WriteThenReadGivesTheWholeFile) {
  std::string contents = "{\"isSaved\":\"yep\"}\n";
  contents += std::string(100000, 'x');
  contents.push_back('\0');
  ASSERT_TRUE(writeDataFile("checkIfSaved.json", contents));
  EXPECT_EQ(readDataFile("checkIfSaved.json"), contents);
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
  std::ofstream(dir.file("sub/x.json")) << "inside sub";
  for (std::string name : {"../escape.json", "sub/x.json", "sub\\x.json", "..", "", "a..b"}) {
    ConsoleCapture console;
    EXPECT_EQ(readDataFile(name), std::nullopt) << name;
    EXPECT_FALSE(writeDataFile(name, "bad")) << name;
    EXPECT_FALSE(removeDataFile(name)) << name;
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
  setWriteFailureForTest([](const std::string&) { return WriteFailure::write; });
  ConsoleCapture console;
  EXPECT_FALSE(writeDataFile("settings.json", "{}"));
  EXPECT_TRUE(filesOnDisk().empty());
}

TEST_F(StorageTest, ReadOnlyDirectoryFailsCleanly) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  ASSERT_TRUE(writeDataFile("player.json", "old"));
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  ConsoleCapture console;
  EXPECT_FALSE(writeDataFile("player.json", "new"));
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(readDataFile("player.json"), "old");
  EXPECT_EQ(console.lines().size(), 1u);
}

// A save of several files replaces nothing unless every file could be written.
TEST_F(StorageTest, MultiFileWriteReplacesAllOrNothing) {
  ASSERT_TRUE(writeDataFiles({{"a.json", "old a"}, {"b.json", "old b"}, {"marker.json", "old m"}}));
  setWriteFailureForTest([](const std::string& name) { return name == "b.json" ? WriteFailure::sync : WriteFailure::none; });
  ConsoleCapture console;
  EXPECT_FALSE(writeDataFiles({{"a.json", "new a"}, {"b.json", "new b"}, {"marker.json", "new m"}}));
  EXPECT_EQ(readDataFile("a.json"), "old a");
  EXPECT_EQ(readDataFile("b.json"), "old b");
  EXPECT_EQ(readDataFile("marker.json"), "old m");
  EXPECT_EQ(filesOnDisk(), (Lines{"a.json", "b.json", "marker.json"}));
  EXPECT_EQ(console.lines().size(), 1u);

  setWriteFailureForTest({});
  EXPECT_TRUE(writeDataFiles({{"a.json", "new a"}, {"b.json", "new b"}, {"marker.json", "new m"}}));
  EXPECT_EQ(readDataFile("b.json"), "new b");
  EXPECT_EQ(readDataFile("marker.json"), "new m");
}

TEST_F(StorageTest, UnchangedFilesAreNotRewritten) {
  ASSERT_TRUE(writeDataFiles({{"a.json", "same"}, {"b.json", "old"}}));
  Lines written;
  setWriteFailureForTest([&](const std::string& name) {
    if (std::find(written.begin(), written.end(), name) == written.end()) written.push_back(name);
    return WriteFailure::none;
  });
  EXPECT_TRUE(writeDataFiles({{"a.json", "same"}, {"b.json", "new"}}));
  EXPECT_EQ(written, Lines{"b.json"});
  EXPECT_EQ(readDataFile("a.json"), "same");
  EXPECT_EQ(readDataFile("b.json"), "new");
}

TEST(StorageDirectoryTest, DefaultsToThePerUserPrefPath) {
  testing::TempDir home;
  const char* previousHome = std::getenv("XDG_DATA_HOME");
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
  setDataDirectory(root.file("deeper/still"));
  EXPECT_EQ(dataDirectory(), root.file("deeper/still/"));
  EXPECT_TRUE(writeDataFile("y.json", "2"));
  EXPECT_EQ(readDataFile("y.json"), "2");
}

// The data directory's lock, seen from a second owner: another open of the same lock file, as a
// second copy of the game makes it.
class DataLockTest : public StorageTest {
 protected:
  void TearDown() override {
    unlockDataDirectory();
    if (otherFd >= 0) close(otherFd);
    StorageTest::TearDown();
  }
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
  otherFd = -1;
  EXPECT_EQ(lockDataDirectory(), DataLock::taken);
}

TEST(DataLockDirectoryTest, ADirectoryThatCannotBeMadeCannotBeLocked) {
  testing::TempDir root;
  std::ofstream(root.file("file")) << "in the way";
  ConsoleCapture console;
  setDataDirectory(root.file("file"));  // a file where the directory should be
  EXPECT_EQ(lockDataDirectory(), DataLock::unwritable);
  setDataDirectory("");
}

}  // namespace
}  // namespace quorvane::platform
