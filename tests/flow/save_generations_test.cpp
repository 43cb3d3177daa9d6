// A save cut short at any step (a crash, a power cut, a failed rename) never leaves a mix of two
// saves: the next "continue" loads the previous save or the new one, whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "flow/dataManager.h"
#include "flow/navigation.h"
#include "platform/console.h"
#include "state/amounts.h"
#include "tests/support/saved_game.h"
#include "tests/support/tempdir.h"

namespace quorvane::testing {
namespace {

using nlohmann::json;

struct SimulatedCrash {};

// A game in which every one of the six data files differs from the other versions' (the version
// number shows in each record).
GameState gameVersion(int version) {
  freshGame(31);
  player.credits = 1000 * version;
  cargoTypes.at("Water").quantity = version;
  systemList.at("Sol").cargoList.at("Water").inStock = 40 + version;
  settings.ignoreTracker = version;
  musicVolume = 0.1 * version;
  missionList.at("Upgrade Navigation").missionStatus = version % 2 ? "active" : "inactive";
  return GameState::current();
}

// What "continue" finds: the state it loaded, or nothing.
std::optional<GameState> continueGame() {
  freshGame(99);
  platform::ConsoleCapture console;
  if (!loadData()) return std::nullopt;
  return GameState::current();
}

class SaveGenerationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setSyncToDiskForTest(false);  // hundreds of saves; the crash points are the same
    useFreshDirectory();
    navigation().showSaveFailure = {};  // no screen here: the failed saves' lines alone
    reportSaveSuccess();
  }
  void TearDown() override {
    platform::setWriteStepHookForTest({});
    platform::setWriteFailureForTest({});
    platform::setSyncToDiskForTest(true);
  }
  void useFreshDirectory() {
    dir = std::make_unique<TempDir>();
    platform::setDataDirectory(dir->path());
  }

  // Saves the current game, stopping it as a crash would before its step number `crashAt`
  // (counted from 0); true when the crash happened, false when the save had fewer steps.
  static bool saveCrashingAt(int crashAt) {
    int step = 0;
    platform::setWriteStepHookForTest([&](platform::WriteFailure, const std::string&) {
      if (step++ == crashAt) throw SimulatedCrash{};
    });
    bool crashed = false;
    try {
      platform::ConsoleCapture console;
      saveData();
    } catch (const SimulatedCrash&) {
      crashed = true;
    }
    platform::setWriteStepHookForTest({});
    return crashed;
  }

  std::unique_ptr<TempDir> dir;
};

TEST_F(SaveGenerationsTest, ACrashAtAnyStepOfASaveLeavesTheOldOrTheNewSaveWhole) {
  int steps = 0;
  int oldLoads = 0;
  for (;; ++steps) {
    SCOPED_TRACE("crash before step " + std::to_string(steps));
    useFreshDirectory();
    const GameState oldGame = gameVersion(1);
    saveData();
    const GameState newGame = gameVersion(2);
    const bool crashed = saveCrashingAt(steps);
    std::optional<GameState> loaded = continueGame();
    ASSERT_TRUE(loaded);
    if (!crashed) {
      EXPECT_EQ(*loaded, newGame);
      break;
    }
    EXPECT_TRUE(*loaded == oldGame || *loaded == newGame) << "a mix of two saves was loaded";
    oldLoads += *loaded == oldGame;
  }
  // Writing, flushing, keeping and renaming seven files: the old save holds until the marker.
  EXPECT_GE(steps, 7 * 4);
  EXPECT_EQ(oldLoads, steps) << "only the marker's rename makes the new save the one loaded";
}

// The next save after one cut short starts from files of two generations; cut short again, it
// still leaves one save whole.
TEST_F(SaveGenerationsTest, TwoCrashesInARowStillLeaveOneSaveWhole) {
  for (int first = 0;; first += 3) {
    useFreshDirectory();
    const GameState oldGame = gameVersion(1);
    saveData();
    gameVersion(2);
    if (!saveCrashingAt(first)) break;
    for (int second = 0;; ++second) {
      SCOPED_TRACE("crashes before steps " + std::to_string(first) + " and " + std::to_string(second));
      const GameState newGame = gameVersion(3);
      const bool crashed = saveCrashingAt(second);
      std::optional<GameState> loaded = continueGame();
      ASSERT_TRUE(loaded);
      EXPECT_TRUE(*loaded == (crashed ? oldGame : newGame)) << "not the old save whole";
      if (!crashed) break;
    }
  }
}

// A rename that fails between the files (a full disk, a file held open elsewhere) is no crash:
// the save reports it and the previous save still loads whole.
TEST_F(SaveGenerationsTest, AFailedRenameKeepsThePreviousSaveWhole) {
  using platform::WriteFailure;
  const std::vector<std::pair<std::string, WriteFailure>> failures = {
      {"player.json", WriteFailure::keep},         {"systemList.json", WriteFailure::keep},
      {"systemList.json", WriteFailure::rename},   {"tempMission.json", WriteFailure::rename},
      {"checkIfSaved.json", WriteFailure::rename},
  };
  for (const auto& [failing, step] : failures) {
    SCOPED_TRACE(failing + (step == WriteFailure::keep ? " kept" : " renamed"));
    useFreshDirectory();
    gameVersion(1);
    saveData();
    const GameState previous = gameVersion(2);
    saveData();
    gameVersion(3);
    platform::setWriteFailureForTest([&failing = failing, &step = step](const std::string& name) {
      return name == failing ? step : WriteFailure::none;
    });
    {
      platform::ConsoleCapture console;
      saveData();
      EXPECT_EQ(console.lines().size(), 2u) << "the file that failed, then the save";
    }
    platform::setWriteFailureForTest({});
    std::optional<GameState> loaded = continueGame();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, previous);
    const GameState next = gameVersion(4);  // and the next save goes through
    saveData();
    EXPECT_EQ(continueGame(), next);
  }
}

// A save written before saves had generations: no file and no marker holds the member.
TEST_F(SaveGenerationsTest, AnOldSaveWithoutGenerationsStillLoads) {
  const GameState old = gameVersion(5);
  saveData();
  for (const auto& file : kSaveDataFiles) editSaveFile(file, [](json& j) { j.erase("generation"); });
  ASSERT_TRUE(platform::writeDataFile("checkIfSaved.json", R"({"isSaved":"yep"})"));
  EXPECT_EQ(continueGame(), old);

  gameVersion(6);  // its first save with generations, cut short
  ASSERT_TRUE(saveCrashingAt(30));
  EXPECT_EQ(continueGame(), old);
  const GameState next = gameVersion(6);
  saveData();
  EXPECT_EQ(continueGame(), next);
}

// A save may carry the highest generation number a file can hold (no game saves a billion times,
// but a save copied or edited by hand can): it loads, and the saves after it must load too, the
// kept copy of the last one included while the next is written.
TEST_F(SaveGenerationsTest, TheSaveAfterTheHighestGenerationNumberStillLoads) {
  const GameState highest = gameVersion(1);
  saveData();
  const std::string top = std::to_string(kCountCeiling);
  for (const std::string& file : kSaveDataFiles) editSaveFile(file, [&](json& j) { j["generation"] = kCountCeiling; });
  ASSERT_TRUE(platform::writeDataFile("checkIfSaved.json", R"({"generation":)" + top + R"(,"isSaved":"yep"})"));
  ASSERT_EQ(continueGame(), highest);

  gameVersion(2);
  ASSERT_TRUE(saveCrashingAt(30));  // cut short: the highest one is still whole
  EXPECT_EQ(continueGame(), highest);
  const GameState next = gameVersion(3);
  saveData();
  EXPECT_EQ(continueGame(), next);
  const GameState after = gameVersion(4);
  saveData();
  EXPECT_EQ(continueGame(), after);
}

// A file of the newest save damaged or from another save: the save before it, kept beside it,
// is loaded instead, and the damaged file is named.
TEST_F(SaveGenerationsTest, ADamagedNewestSaveLoadsTheSaveBeforeIt) {
  const GameState first = gameVersion(1);
  saveData();
  gameVersion(2);
  saveData();
  // The player file of the first save in place of the second's, and no copy of the second's.
  std::filesystem::rename(dir->file("player.json.previous"), dir->file("player.json"));
  const std::optional<GameState> loaded = continueGame();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(*loaded == first) << "the first save, whole";
  ASSERT_TRUE(lastLoadError());
  EXPECT_EQ(lastLoadError()->file, "player.json");
  EXPECT_NE(lastLoadError()->reason.find("belongs to save 1"), std::string::npos) << lastLoadError()->reason;
  EXPECT_TRUE(lastLoadError()->olderSaveLoaded);
}

// Without a whole save before the damaged one, nothing loads and the newest save's fault is named.
TEST_F(SaveGenerationsTest, WithoutAWholeSaveBeforeItADamagedSaveLoadsNothing) {
  struct Case {
    const char* name;
    int saves;
    std::vector<std::pair<const char*, const char*>> writes;  // file, text
    const char* named;
  };
  const std::vector<Case> cases = {
      {"the only save damaged", 1, {{"player.json", "{\"generation\":1,"}}, "player.json"},
      {"both saves damaged", 2, {{"player.json", "{"}, {"cargoTypes.json.previous", "[]"}}, "player.json"},
      {"the marker and both saves damaged",
       2,
       {{"checkIfSaved.json", R"({"generation":"two","isSaved":"yep"})"},
        {"player.json", "{"},
        {"player.json.previous", "{"}},
       "checkIfSaved.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useFreshDirectory();
    for (int version = 1; version <= c.saves; ++version) {
      gameVersion(version);
      saveData();
    }
    for (const auto& [file, text] : c.writes) ASSERT_TRUE(platform::writeDataFile(file, text));
    EXPECT_FALSE(continueGame());
    ASSERT_TRUE(lastLoadError());
    EXPECT_EQ(lastLoadError()->file, c.named);
    EXPECT_FALSE(lastLoadError()->olderSaveLoaded);
  }
}

}  // namespace
}  // namespace quorvane::testing
