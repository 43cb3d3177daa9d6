/*
 * Checks that a game written to disk comes back unchanged, and that a broken or interrupted save
 * does no harm. The usual path is to change the global records, call saveData, replace everything
 * in memory with freshGame, call loadData, and compare GameState snapshots. A save consists of
 * several data files and a marker file written last, which tells that a saved game exists. The
 * damage tests alter one file between saving and loading, while the interruption tests make a
 * write fail through a platform hook. Each test has its own temporary data directory, but the
 * game's records and the hook are global, so the fixture resets them.
 */
#include "flow/dataManager.h"
#include "flow/navigation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/audioManager.h"
#include "flow/newgame.h"
#include "galaxy/solarsystem.h"
#include "missions/missions.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"
#include "tests/support/saved_game.h"
#include "tests/support/tempdir.h"

namespace quorvane {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

using testing::freshGame;
using testing::GameState;
// The data files without the marker, in the order in which saveData writes them.
const Lines& kDataFiles = testing::kSaveDataFiles;

class SavedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the first save or load, so that the test works in its own directory.
    platform::setDataDirectory(dir.path());
    freshGame(1);
    navigation().showSaveFailure = {};  // no screen here: the failed saves' lines alone
    reportSaveSuccess();
  }
  // The hook is global and would make saves in later tests fail. Clearing it here also covers a
  // test that stops early at a failed ASSERT.
  void TearDown() override { platform::setWriteFailureForTest({}); }

  // A game that has moved on: every kind of field differs from a fresh one.
  static void playSomeGame() {
    // Starts from a known seed, so repeated calls within one test give the same game.
    freshGame(77);
    player.credits = 98765;
    player.upgradeCargo = 3;
    player.policeTrust = -15;
    player.tutorialIntro = player.hasBeenInspected = true;
    player.location = systemList.begin()[3].first;
    cargoTypes.at("Water").quantity = 7;
    cargoTypes.at("Water").averagePaid = 41;
    cargoTypes.at("Water").desc = "Changed in this game";
    SystemRecord& sol = systemList.at("Sol");
    sol.hasVisited = true;
    // More digits than a float can hold, so a loss of precision on the way through the JSON text
    // would show.
    sol.galPosX = 1.23456789012345;
    sol.cargoList["Water"].inStock = 3;
    // Leaves one system with an empty event table, which must be written as an empty object and
    // load as an empty table.
    sol.eventList.clear();
    systemList.begin()[1].second.eventList["Need Water"].duration = 4;
    settings = SettingsRecord{true, false, true, -1};
    musicVolume = 0.25;
    sfxVolume = 0.6;
    missionList.at("Complete Tutorial").missionStatus = "completed";
    missionList.at("Upgrade Navigation").missionStatus = "active";
    missionList.at("Deliver Spice To Cygni").missionStatus = "active";
  }

  static std::string fileText(const std::string& name) { return testing::saveFileText(name); }

  testing::TempDir dir;
};

TEST_F(SavedGameTest, LoadGivesBackEveryRecordAsSaved) {
  playSomeGame();
  GameState saved = GameState::current();
  saveData();
  freshGame(5);
  // Makes sure the fresh game really differs from the saved one. Otherwise a loadData that changed
  // nothing would pass the test.
  ASSERT_NE(GameState::current(), saved);
  ASSERT_TRUE(loadData());
  EXPECT_EQ(GameState::current(), saved);
  EXPECT_EQ(systemList.at("Sol").galPosX, 1.23456789012345);
  EXPECT_TRUE(systemList.at("Sol").eventList.empty());
  EXPECT_FALSE(lastLoadError());
}

// The order of each table, as the rules and screens walk it: the systems, the goods, and each
// system's market.
std::vector<Lines> tableOrders() {
  // Works for each of the tables because it relies just on iteration over key and value pairs, and
  // it keeps the order in which the table yields them.
  auto names = [](const auto& table) {
    Lines found;
    for (const auto& entry : table) found.push_back(entry.first);
    return found;
  };
  // The first two entries are the systems and the goods. One entry per system follows, in the
  // order of systemList.
  std::vector<Lines> orders{names(systemList), names(cargoTypes)};
  for (const auto& [name, system] : systemList) orders.push_back(names(system.cargoList));
  return orders;
}

// A JSON object lists its members by name, not in the tables' order; a load must still give the
// tables back in the order the game walks them (the catalogue's), or the jump tick draws for the
// systems in another order, and the map and the ship's cargo list come out rearranged.
TEST_F(SavedGameTest, LoadKeepsTheTablesInCatalogueOrder) {
  playSomeGame();
  const std::vector<Lines> saved = tableOrders();
  saveData();
  freshGame(5);
  ASSERT_TRUE(loadData());
  EXPECT_EQ(tableOrders(), saved);
  // Fixed names are needed beside the comparison above: if the tables were already sorted by name
  // before the save, both sides would match and the error would go unseen.
  EXPECT_EQ(systemList.begin()->first, "Sol");
  EXPECT_EQ(cargoGetItemTypes().front(), "Food Packs");
}

// A loaded game moves on exactly as the game that was saved would have, draw for draw.
TEST_F(SavedGameTest, TheSameDrawsMoveALoadedGalaxyAsTheSavedOne) {
  for (std::uint64_t seed : {77u, 1700000000u}) {
    freshGame(seed);
    saveData();
    // The same seed is set again after the load, so both runs get the same numbers and a
    // difference can come just from the loaded state or its order.
    platform::randomSeed(9);
    for (int jump = 0; jump < 6; ++jump) systemsIncrement();
    const GameState played = GameState::current();
    freshGame(5);
    ASSERT_TRUE(loadData());
    platform::randomSeed(9);
    for (int jump = 0; jump < 6; ++jump) systemsIncrement();
    // Compares with == inside EXPECT_TRUE, so a failure reports the seed instead of two whole game
    // states.
    EXPECT_TRUE(GameState::current() == played) << "seed " << seed;
  }
}

// Every file holds its record under the record's names, plus the save's generation, which the
// marker names too.
TEST_F(SavedGameTest, FilesHoldTheRecordsUnderTheirNames) {
  playSomeGame();
  saveData();
  saveData();  // the second save of the game
  // Checks the generation and then removes it, so that the rest can be compared with the plain
  // record. A file without the field reads as 0 and fails the check for 2.
  auto record = [](const std::string& file) {
    json j = json::parse(fileText(file));
    EXPECT_EQ(j.value("generation", 0), 2) << file;
    j.erase("generation");
    return j;
  };
  EXPECT_EQ(record("checkIfSaved.json"), json({{"isSaved", "yep"}}));
  EXPECT_EQ(record("tempVolume.json"), json({{"musicVol", 0.25}, {"sfxVol", 0.6}}));
  EXPECT_EQ(record("settings.json"),
            json({{"ignorePolice", true}, {"ignorePirates", false}, {"ignoreTraders", true}, {"ignoreTracker", -1}}));
  json p = record("player.json");
  EXPECT_EQ(p.at("credits"), 98765);
  EXPECT_EQ(p.at("location"), player.location);
  json c = record("cargoTypes.json");
  // Counted after the generation is removed, so these are 16 goods and no bookkeeping field.
  EXPECT_EQ(c.size(), 16u);
  EXPECT_EQ(c.at("Water").at("quantity"), 7);
  json s = record("systemList.json");
  EXPECT_EQ(s.size(), systemList.size());
  EXPECT_EQ(s.at("Sol").at("cargoList").at("Water").at("inStock"), 3);
  // An empty table must be {} and not null, which is what a default JSON value would be written
  // as.
  EXPECT_TRUE(s.at("Sol").at("eventList").is_object());
  EXPECT_EQ(record("tempMission.json").size(), missionList.size());
}

TEST_F(SavedGameTest, FilesAreWrittenInOrderWithTheMarkerLast) {
  Lines order;
  // The hook serves as an observer here: it notes the name and returns none, so the write goes on
  // normally. Just the first call for a name is kept, so repeated calls for one file do not
  // disturb the order.
  platform::setWriteFailureForTest([&](const std::string& name) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    return platform::WriteFailure::none;
  });
  saveData();
  Lines expected = kDataFiles;
  expected.push_back("checkIfSaved.json");
  EXPECT_EQ(order, expected);
}

// Having no save is a normal state and not damage: loadData returns false, but it prints nothing,
// records no error and leaves the game as it was.
TEST_F(SavedGameTest, NoMarkerMeansNoSavedGame) {
  platform::ConsoleCapture console;
  EXPECT_FALSE(checkIfData());
  GameState before = GameState::current();
  EXPECT_FALSE(loadData());
  EXPECT_EQ(GameState::current(), before);
  EXPECT_FALSE(lastLoadError());
  EXPECT_TRUE(console.lines().empty());
}

// checkIfData looks for the file and does not parse it, so unreadable content still counts as a
// saved game.
TEST_F(SavedGameTest, MarkerAloneIsEnoughForContinueWhateverItHolds) {
  ASSERT_TRUE(platform::writeDataFile("checkIfSaved.json", "not even json"));
  EXPECT_TRUE(checkIfData());
}

TEST_F(SavedGameTest, LoadedVolumesReachThePlayingMusicAtOnce) {
  musicVolume = 0.3;
  saveData();
  musicVolume = 0.9;
  // Puts the channel at a level other than the saved one. Changing musicVolume alone does not
  // reach the channel, so 0.3 there afterwards shows that loadData passed the volume on.
  platform::setChannelVolume(backgroundMusicChannel, 0.9f);
  ASSERT_TRUE(loadData());
  EXPECT_DOUBLE_EQ(musicVolume, 0.3);
  EXPECT_FLOAT_EQ(platform::channelVolume(backgroundMusicChannel), 0.3f);
}

// A damaged save changes nothing, names the file, keeps it on disk, and tells the title menu.
TEST_F(SavedGameTest, DamagedFileLeavesTheGameUntouched) {
  using Damage = std::function<void(json&)>;
  struct Case {
    std::string file;
    std::string what;
    Damage damage;  // applied to the file's JSON; empty for the text damages below
    // "<truncate>" and "<remove>" are instructions to the loop below. Other text replaces the
    // whole file, including the empty string in the "empty" rows.
    std::string text = {};
  };
  const std::vector<Case> cases = {
      {"player.json", "missing field", [](json& j) { j.erase("hull"); }},
      {"player.json", "wrong type", [](json& j) { j["credits"] = "many"; }},
      {"player.json", "level out of range", [](json& j) { j["upgradeShields"] = 12; }},
      {"player.json", "unknown location", [](json& j) { j["location"] = "Nowhere"; }},
      {"cargoTypes.json", "missing field", [](json& j) { j["Water"].erase("price"); }},
      {"cargoTypes.json", "wrong type", [](json& j) { j["Water"]["quantity"] = "seven"; }},
      {"cargoTypes.json", "good missing", [](json& j) { j.erase("Water"); }},
      {"systemList.json", "missing field", [](json& j) { j["Sol"].erase("color"); }},
      {"systemList.json", "wrong type", [](json& j) { j["Sol"]["hasVisited"] = 3; }},
      {"systemList.json", "not a table", [](json& j) { j = json::array(); }},
      {"settings.json", "missing field", [](json& j) { j.erase("ignoreTracker"); }},
      {"settings.json", "wrong type", [](json& j) { j["ignorePolice"] = "no"; }},
      {"tempVolume.json", "missing field", [](json& j) { j.erase("sfxVol"); }},
      {"tempVolume.json", "wrong type", [](json& j) { j["musicVol"] = "loud"; }},
      {"tempMission.json", "wrong type", [](json& j) { j["Complete Tutorial"]["mStatus"] = 2; }},
      {"tempMission.json", "unknown status", [](json& j) { j["Complete Tutorial"]["mStatus"] = "failed"; }},
      {"tempMission.json", "not a table", [](json& j) { j = json::array(); }},
  };
  std::vector<Case> all = cases;
  // Adds four rows for each data file. The marker is not in the list, as its content does not
  // matter to a load.
  for (const auto& file : kDataFiles) {
    all.push_back({file, "not JSON", {}, "this is not a saved game"});
    all.push_back({file, "empty", {}, ""});
    all.push_back({file, "truncated", {}, "<truncate>"});
    all.push_back({file, "missing", {}, "<remove>"});
  }
  for (const auto& c : all) {
    SCOPED_TRACE(c.file + ": " + c.what);
    // Each row needs a complete new save, or the file broken by the previous row would still be on
    // disk and the error could name the wrong file.
    playSomeGame();
    saveData();
    std::string original = fileText(c.file);
    std::string damaged;
    // An empty std::function converts to false, so rows without a damage function use their text
    // instead.
    if (c.damage) {
      json j = json::parse(original);
      c.damage(j);
      damaged = j.dump();
    } else if (c.text == "<truncate>") {
      // Cutting an object's text in half loses the closing brace, so what remains cannot be
      // parsed.
      damaged = original.substr(0, original.size() / 2);
    } else {
      damaged = c.text;
    }
    if (c.text == "<remove>")
      ASSERT_TRUE(platform::removeDataFile(c.file));
    else
      ASSERT_TRUE(platform::writeDataFile(c.file, damaged));

    // A game different from the saved one, so that even a partly applied load would change the
    // snapshot taken next.
    freshGame(9);
    GameState before = GameState::current();
    platform::ConsoleCapture console;
    EXPECT_FALSE(loadData());
    EXPECT_EQ(GameState::current(), before);
    ASSERT_EQ(console.lines().size(), 1u);
    // Searching backwards from position 0 can match at the very start only, so this tests for a
    // prefix.
    EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u);
    EXPECT_NE(console.lines()[0].find(c.file), std::string::npos) << console.lines()[0];
    ASSERT_TRUE(lastLoadError());
    EXPECT_EQ(lastLoadError()->file, c.file);
    // loadData must neither repair nor delete the damaged file. A removed file reads as nullopt
    // and has to stay missing.
    EXPECT_EQ(platform::readDataFile(c.file), c.text == "<remove>" ? std::nullopt : std::optional(damaged));
    EXPECT_TRUE(checkIfData());  // the damaged save stays; the next save replaces it
  }
}

// The levels index the ship statistics and the tech center's lines: a level just outside its
// range is damage like any other, and the game keeps what it had.
TEST_F(SavedGameTest, UpgradeLevelsOutsideTheirRangesAreRefused) {
  // Each field with its highest valid level. The lowest is 0 for all of them.
  const std::pair<const char*, int> levels[] = {
      {"upgradeShields", 5}, {"upgradeWeapons", 5},  {"upgradeNavigation", 5},
      {"upgradeCargo", 5},   {"upgradeScanning", 5}, {"upgradeInsurance", 2},
  };
  for (const auto& [field, highest] : levels) {
    // Tries the nearest wrong value on both sides: -1 and 6 for a range up to 5, or -1 and 3 for
    // the insurance.
    for (int value : {-1, highest + 1}) {
      SCOPED_TRACE(std::string(field) + " = " + std::to_string(value));
      playSomeGame();
      saveData();
      json j = json::parse(fileText("player.json"));
      j[field] = value;
      ASSERT_TRUE(platform::writeDataFile("player.json", j.dump()));
      freshGame(9);
      GameState before = GameState::current();
      platform::ConsoleCapture console;
      EXPECT_FALSE(loadData());
      // One bad level rejects the whole save, so records from the undamaged files must not be
      // applied either.
      EXPECT_EQ(GameState::current(), before);
      ASSERT_EQ(console.lines().size(), 1u);
      EXPECT_NE(console.lines()[0].find("player.json"), std::string::npos) << console.lines()[0];
    }
  }
}

TEST_F(SavedGameTest, InterruptedSaveKeepsThePreviousSaveWhole) {
  playSomeGame();
  saveData();
  GameState previous = GameState::current();

  // These two changes belong to different files, player.json and systemList.json. If the failed
  // save had replaced one of them, the load below would return a mix of both games.
  player.credits = 1;
  systemList.at("Sol").hasVisited = false;
  platform::setWriteFailureForTest([](const std::string& name) {
    return name == "systemList.json" ? platform::WriteFailure::sync : platform::WriteFailure::none;
  });
  platform::ConsoleCapture console;
  saveData();
  ASSERT_EQ(console.lines().size(), 2u) << "the file that failed, then the save";
  EXPECT_NE(console.lines()[0].find("(systemList.json)"), std::string::npos) << console.lines()[0];
  EXPECT_NE(console.lines()[1].find("cannot be saved"), std::string::npos) << console.lines()[1];
  platform::setWriteFailureForTest({});

  freshGame(3);
  ASSERT_TRUE(loadData());
  // The load returns the first save, with its 98765 credits and not the 1 that was in memory when
  // the second save failed.
  EXPECT_EQ(GameState::current(), previous);
}

TEST_F(SavedGameTest, InterruptedFirstSaveLeavesNoSavedGame) {
  platform::setWriteFailureForTest([](const std::string& name) {
    // Fails at the last step, when the data files have already been through their turn.
    return name == "checkIfSaved.json" ? platform::WriteFailure::write : platform::WriteFailure::none;
  });
  platform::ConsoleCapture console;
  saveData();
  EXPECT_FALSE(checkIfData());
  // Without a finished marker the data files must not remain readable either, so no half save is
  // left behind.
  EXPECT_FALSE(platform::readDataFile("player.json"));
}

// A volume out of range is corrected and the load goes on: 4 becomes 1.0 and -1 becomes 0.0. An
// upgrade level out of range, in contrast, rejects the save.
TEST_F(SavedGameTest, VolumesOutsideZeroToOneAreClamped) {
  saveData();
  testing::editSaveFile("tempVolume.json", [](json& j) {
    j["musicVol"] = 4;
    j["sfxVol"] = -1;
  });
  ASSERT_TRUE(loadData());
  EXPECT_EQ(musicVolume, 1.0);
  EXPECT_EQ(sfxVolume, 0.0);
}

TEST_F(SavedGameTest, MissionsSaveOnlyTheirStatusesAndKeepTheirBuiltInTexts) {
  playSomeGame();
  saveData();
  json statuses = json::parse(fileText("tempMission.json"));
  // Compares the whole entry, so a description or other field written beside the status would fail
  // here.
  EXPECT_EQ(statuses.at("Complete Tutorial"), json({{"mStatus", "completed"}}));
  EXPECT_EQ(statuses.at("Deliver Spice To Cygni"), json({{"mStatus", "active"}}));

  // A mission the save does not know (one added to the game after it was saved) keeps its
  // built-in status; a name the game does not know is ignored.
  statuses.erase("Upgrade Navigation");
  statuses["A Mission From Another Version"] = {{"mStatus", "active"}};
  ASSERT_TRUE(platform::writeDataFile("tempMission.json", statuses.dump()));
  // Copied before the new game and the load, to compare with the text in the table afterwards.
  std::string builtInText = missionList.at("Complete Tutorial").description;
  freshGame(3);
  ASSERT_TRUE(loadData());
  EXPECT_EQ(missionList.at("Complete Tutorial").missionStatus, "completed");
  // The mission was active in the saved game, but its entry was removed from the file, so it shows
  // the status that freshGame gave it.
  EXPECT_EQ(missionList.at("Upgrade Navigation").missionStatus, "inactive");
  EXPECT_EQ(missionList.at("Deliver Spice To Cygni").missionStatus, "active");
  EXPECT_FALSE(missionList.contains("A Mission From Another Version"));
  EXPECT_EQ(missionList.at("Complete Tutorial").description, builtInText);
}

TEST_F(SavedGameTest, ASuccessfulLoadClearsTheLastError) {
  saveData();
  // An opening brace alone is not complete JSON, so the first load fails and records an error.
  ASSERT_TRUE(platform::writeDataFile("settings.json", "{"));
  platform::ConsoleCapture console;
  EXPECT_FALSE(loadData());
  EXPECT_TRUE(lastLoadError());
  // Saving again replaces the damaged file with a good one, which lets the next load succeed.
  saveData();
  EXPECT_TRUE(loadData());
  EXPECT_FALSE(lastLoadError());
}

}  // namespace
}  // namespace quorvane
