// A save folder holding something no game writes under a save file's name: a FIFO, a link to a
// device, a directory, a file far over the size limit or nested far too deep. "continue" must
// finish at once, call the file damaged, load the save before it when that one is whole, and
// leave every file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "flow/dataManager.h"
#include "flow/saveGeneration.h"
#include "platform/console.h"
#include "platform/storage.h"
#include "tests/support/saved_game.h"
#include "tests/support/stage_saves.h"
#include "tests/support/tempdir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

// The text a file of the save gets, with a member added before its closing brace.
std::string withMember(const std::string& text, const std::string& member) {
  return text.substr(0, text.rfind('}')) + ",\"padding\":" + member + "}";
}

std::string zerosOver(long long bytes) {
  std::string zeros = "[0";
  zeros.reserve(static_cast<std::size_t>(bytes) + 2);
  while (static_cast<long long>(zeros.size()) < bytes) zeros += ",0";
  return zeros + "]";
}

void writeRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct SaveFileDamage {
  const char* name;
  const char* reason;  // what the "ERROR: " line and lastLoadError() say about the file
  std::function<void(const std::string& path)> apply;
};

const std::vector<SaveFileDamage> kSaveFileDamages = {
    {"FIFO", "it is not a regular file",
     [](const std::string& path) {
       fs::remove(path);
       ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
     }},
    {"link to /dev/zero", "it is not a regular file",
     [](const std::string& path) {
       fs::remove(path);
       fs::create_symlink("/dev/zero", path);
     }},
    {"directory", "it is not a regular file",
     [](const std::string& path) {
       fs::remove(path);
       fs::create_directory(path);
     }},
    {"over the size limit", "it is larger than the 4 MB a data file may hold",
     [](const std::string& path) {
       writeRaw(path, withMember(fileText(path), zerosOver(platform::kDataFileSizeLimit)));
     }},
    {"nested too deep", "its arrays and objects nest deeper than 64 levels",
     [](const std::string& path) {
       const int depth = platform::kDataFileNestingLimit;
       writeRaw(path, withMember(fileText(path), std::string(depth, '[') + std::string(depth, ']')));
     }},
};

// The rich stage's save, both generations, in a folder of its own.
class SpecialSaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setDataDirectory(dir.path());
    for (const auto& [name, text] : stageSaveFiles("rich")) ASSERT_TRUE(platform::writeDataFile(name, text)) << name;
  }
  // The game the generation before the newest holds, read through a marker naming it.
  GameState saveBeforeNewest() {
    const std::string marker = saveFileText("checkIfSaved.json");
    const int newest = markerGeneration(marker).value_or(0);
    EXPECT_TRUE(platform::writeDataFile("checkIfSaved.json", withGeneration(R"({"isSaved":"yep"})", newest - 1)));
    freshGame(5);
    EXPECT_TRUE(loadData());
    EXPECT_TRUE(platform::writeDataFile("checkIfSaved.json", marker));
    return GameState::current();
  }
  // Every name in the folder with what it is: a regular file's text, or its kind.
  std::map<std::string, std::string> folder() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const fs::file_status status = fs::symlink_status(entry.path());
      found[entry.path().filename().string()] =
          fs::is_regular_file(status) ? fileText(entry.path()) : std::to_string(static_cast<int>(status.type()));
    }
    return found;
  }

  TempDir dir;
};

TEST_F(SpecialSaveFileTest, EachDataFileDamagedSoLoadsTheSaveBeforeIt) {
  const GameState older = saveBeforeNewest();
  for (const std::string& file : kSaveDataFiles) {
    for (const SaveFileDamage& damage : kSaveFileDamages) {
      SCOPED_TRACE(file + ": " + damage.name);
      SetUp();
      const std::string kept = saveFileText(file);
      ASSERT_NO_FATAL_FAILURE(damage.apply(dir.file(file)));
      const auto before = folder();
      freshGame(9);
      platform::ConsoleCapture console;
      ASSERT_TRUE(loadData());
      EXPECT_TRUE(GameState::current() == older) << GameState::current().firstDifference(older);
      ASSERT_TRUE(lastLoadError());
      EXPECT_EQ(lastLoadError()->file, file);
      EXPECT_EQ(lastLoadError()->reason, damage.reason);
      EXPECT_TRUE(lastLoadError()->olderSaveLoaded);
      ASSERT_EQ(console.lines().size(), 1u);
      EXPECT_NE(console.lines()[0].find("\"" + file + "\" is damaged (" + damage.reason + ")"), std::string::npos)
          << console.lines()[0];
      EXPECT_TRUE(folder() == before) << "a file of the save changed";
      fs::remove_all(dir.file(file));
      ASSERT_TRUE(platform::writeDataFile(file, kept));
    }
  }
}

// The next save replaces a FIFO or a link as a name, without opening it; a directory, which may
// hold someone's files, stops the save whole and stays.
TEST_F(SpecialSaveFileTest, TheNextSaveReplacesAnythingButADirectory) {
  for (const SaveFileDamage& damage : kSaveFileDamages) {
    SCOPED_TRACE(damage.name);
    SetUp();
    ASSERT_NO_FATAL_FAILURE(damage.apply(dir.file("tempVolume.json")));
    freshGame(9);
    platform::ConsoleCapture console;
    ASSERT_TRUE(loadData());
    player.credits += 1;
    const GameState played = GameState::current();
    saveData();
    const bool directory = fs::is_directory(fs::symlink_status(dir.file("tempVolume.json")));
    freshGame(9);
    ASSERT_TRUE(loadData());
    if (directory) {
      EXPECT_EQ(lastLoadError()->file, "tempVolume.json") << "nothing was saved";
      fs::remove_all(dir.file("tempVolume.json"));
    } else {
      EXPECT_FALSE(lastLoadError()) << lastLoadError()->file << ": " << lastLoadError()->reason;
      EXPECT_TRUE(GameState::current() == played) << GameState::current().firstDifference(played);
    }
    EXPECT_TRUE(fs::exists("/dev/zero"));
  }
}

// A marker refused unread is a damaged marker: "continue" plays the newest whole generation.
TEST_F(SpecialSaveFileTest, ARefusedMarkerPlaysTheNewestWholeSaveAndSaysSo) {
  freshGame(9);
  ASSERT_TRUE(loadData());
  const GameState newest = GameState::current();
  for (const SaveFileDamage& damage : kSaveFileDamages) {
    SCOPED_TRACE(damage.name);
    const std::string marker = saveFileText("checkIfSaved.json");
    ASSERT_NO_FATAL_FAILURE(damage.apply(dir.file("checkIfSaved.json")));
    const auto before = folder();
    freshGame(9);
    platform::ConsoleCapture console;
    EXPECT_TRUE(checkIfData()) << "the title menu offers \"continue\"";
    ASSERT_TRUE(loadData());
    EXPECT_TRUE(GameState::current() == newest) << GameState::current().firstDifference(newest);
    ASSERT_TRUE(lastLoadError());
    EXPECT_EQ(lastLoadError()->file, "checkIfSaved.json");
    EXPECT_EQ(lastLoadError()->reason, damage.reason);
    EXPECT_TRUE(lastLoadError()->olderSaveLoaded);
    EXPECT_EQ(console.lines().size(), 1u);
    EXPECT_TRUE(folder() == before);
    fs::remove_all(dir.file("checkIfSaved.json"));
    ASSERT_TRUE(platform::writeDataFile("checkIfSaved.json", marker));
  }
}

// A copy refused the lock (here by a directory where the lock file belongs) writes nothing, and
// its player is told at the first save.
TEST(SaveWithoutTheLockTest, WritesNothingAndTellsThePlayer) {
  TempDir dir;
  platform::setDataDirectory(dir.path());
  fs::create_directory(dir.file(".lock"));
  ASSERT_EQ(platform::lockDataDirectory(), platform::DataLock::lockUnusable);
  freshGame(9);
  {
    platform::ConsoleCapture console;
    saveData();
  }
  EXPECT_EQ(saveFailure(), std::optional<std::string>("the save folder is locked against this copy of the game"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "only .lock";
  platform::unlockDataDirectory();
  reportSaveSuccess();
}

}  // namespace
}  // namespace quorvane::testing
