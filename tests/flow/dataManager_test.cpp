#include "flow/dataManager.h"

#include <gtest/gtest.h>

#include <functional>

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
#include "tests/support/tempdir.h"

namespace quorvane {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

const Lines kDataFiles = {"player.json",   "cargoTypes.json", "systemList.json",
                          "settings.json", "tempVolume.json", "tempMission.json"};

// Every record the save holds, to compare the game state before and after.
struct GameState {
  PlayerRecord player;
  NamedTable<CargoRecord> cargoTypes;
  NamedTable<SystemRecord> systemList;
  SettingsRecord settings;
  double musicVolume, sfxVolume;
  Lines missionStatuses;  // in catalogue order
  bool operator==(const GameState&) const = default;

  static GameState current() {
    Lines statuses;
    for (const auto& [name, mission] : missionList) statuses.push_back(name + ": " + mission.missionStatus);
    return {quorvane::player,   quorvane::cargoTypes,  quorvane::systemList, quorvane::settings,
            quorvane::musicVolume, quorvane::sfxVolume, statuses};
  }
};

class SavedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setDataDirectory(dir.path());
    freshGame(1);
  }
  void TearDown() override { platform::setWriteFailureForTest({}); }

  // A new game as the start sequence builds it, from a given seed.
  static void freshGame(std::uint64_t seed) {
    newGameRecords(seed);
    settings = SettingsRecord{};
    musicVolume = sfxVolume = 1.0;
  }

  // A game that has moved on: every kind of field differs from a fresh one.
  static void playSomeGame() {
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
    sol.galPosX = 123.456789012345;
    sol.cargoList["Water"].inStock = 3;
    sol.eventList.clear();
    systemList.begin()[1].second.eventList["Need Water"].duration = 4;
    settings = SettingsRecord{true, false, true, -1};
    musicVolume = 0.25;
    sfxVolume = 0.6;
    missionList.at("Complete Tutorial").missionStatus = "completed";
    missionList.at("Upgrade Navigation").missionStatus = "active";
    missionList.at("Deliver Spice To Cygni").missionStatus = "active";
  }

  static std::string fileText(const std::string& name) { return platform::readDataFile(name).value_or("<none>"); }

  testing::TempDir dir;
};

TEST_F(SavedGameTest, LoadGivesBackEveryRecordAsSaved) {
  playSomeGame();
  GameState saved = GameState::current();
  saveData();
  freshGame(5);
  ASSERT_NE(GameState::current(), saved);
  ASSERT_TRUE(loadData());
  EXPECT_EQ(GameState::current(), saved);
  EXPECT_EQ(systemList.at("Sol").galPosX, 123.456789012345);
  EXPECT_TRUE(systemList.at("Sol").eventList.empty());
  EXPECT_FALSE(lastLoadError());
}

TEST_F(SavedGameTest, FilesHoldTheRecordsUnderTheirNames) {
  playSomeGame();
  saveData();
  EXPECT_EQ(json::parse(fileText("checkIfSaved.json")), json({{"isSaved", "yep"}}));
  EXPECT_EQ(json::parse(fileText("tempVolume.json")), json({{"musicVol", 0.25}, {"sfxVol", 0.6}}));
  EXPECT_EQ(json::parse(fileText("settings.json")),
            json({{"ignorePolice", true}, {"ignorePirates", false}, {"ignoreTraders", true}, {"ignoreTracker", -1}}));
  json p = json::parse(fileText("player.json"));
  EXPECT_EQ(p.at("credits"), 98765);
  EXPECT_EQ(p.at("location"), player.location);
  json c = json::parse(fileText("cargoTypes.json"));
  EXPECT_EQ(c.size(), 16u);
  EXPECT_EQ(c.at("Water").at("quantity"), 7);
  json s = json::parse(fileText("systemList.json"));
  EXPECT_EQ(s.size(), systemList.size());
  EXPECT_EQ(s.at("Sol").at("cargoList").at("Water").at("inStock"), 3);
  EXPECT_TRUE(s.at("Sol").at("eventList").is_object());
}

TEST_F(SavedGameTest, FilesAreWrittenInOrderWithTheMarkerLast) {
  Lines order;
  platform::setWriteFailureForTest([&](const std::string& name) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    return platform::WriteFailure::none;
  });
  saveData();
  Lines expected = kDataFiles;
  expected.push_back("checkIfSaved.json");
  EXPECT_EQ(order, expected);
}

TEST_F(SavedGameTest, NoMarkerMeansNoSavedGame) {
  platform::ConsoleCapture console;
  EXPECT_FALSE(checkIfData());
  GameState before = GameState::current();
  EXPECT_FALSE(loadData());
  EXPECT_EQ(GameState::current(), before);
  EXPECT_FALSE(lastLoadError());
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(SavedGameTest, MarkerAloneIsEnoughForContinueWhateverItHolds) {
  ASSERT_TRUE(platform::writeDataFile("checkIfSaved.json", "not even json"));
  EXPECT_TRUE(checkIfData());
}

TEST_F(SavedGameTest, LoadedVolumesReachThePlayingMusicAtOnce) {
  musicVolume = 0.3;
  saveData();
  musicVolume = 0.9;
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
  for (const auto& file : kDataFiles) {
    all.push_back({file, "not JSON", {}, "this is not a saved game"});
    all.push_back({file, "empty", {}, ""});
    all.push_back({file, "truncated", {}, "<truncate>"});
    all.push_back({file, "missing", {}, "<remove>"});
  }
  for (const auto& c : all) {
    SCOPED_TRACE(c.file + ": " + c.what);
    playSomeGame();
    saveData();
    std::string original = fileText(c.file);
    std::string damaged;
    if (c.damage) {
      json j = json::parse(original);
      c.damage(j);
      damaged = j.dump();
    } else if (c.text == "<truncate>") {
      damaged = original.substr(0, original.size() / 2);
    } else {
      damaged = c.text;
    }
    if (c.text == "<remove>")
      ASSERT_TRUE(platform::removeDataFile(c.file));
    else
      ASSERT_TRUE(platform::writeDataFile(c.file, damaged));

    freshGame(9);
    GameState before = GameState::current();
    platform::ConsoleCapture console;
    EXPECT_FALSE(loadData());
    EXPECT_EQ(GameState::current(), before);
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u);
    EXPECT_NE(console.lines()[0].find(c.file), std::string::npos) << console.lines()[0];
    ASSERT_TRUE(lastLoadError());
    EXPECT_EQ(lastLoadError()->file, c.file);
    EXPECT_EQ(platform::readDataFile(c.file), c.text == "<remove>" ? std::nullopt : std::optional(damaged));
    EXPECT_TRUE(checkIfData());  // the damaged save stays; the next save replaces it
  }
}

TEST_F(SavedGameTest, InterruptedSaveKeepsThePreviousSaveWhole) {
  playSomeGame();
  saveData();
  GameState previous = GameState::current();

  player.credits = 1;
  systemList.at("Sol").hasVisited = false;
  platform::setWriteFailureForTest([](const std::string& name) {
    return name == "systemList.json" ? platform::WriteFailure::sync : platform::WriteFailure::none;
  });
  platform::ConsoleCapture console;
  saveData();
  EXPECT_EQ(console.lines().size(), 1u);
  platform::setWriteFailureForTest({});

  freshGame(3);
  ASSERT_TRUE(loadData());
  EXPECT_EQ(GameState::current(), previous);
}

TEST_F(SavedGameTest, InterruptedFirstSaveLeavesNoSavedGame) {
  platform::setWriteFailureForTest([](const std::string& name) {
    return name == "checkIfSaved.json" ? platform::WriteFailure::write : platform::WriteFailure::none;
  });
  platform::ConsoleCapture console;
  saveData();
  EXPECT_FALSE(checkIfData());
  EXPECT_FALSE(platform::readDataFile("player.json"));
}

TEST_F(SavedGameTest, VolumesOutsideZeroToOneAreClamped) {
  saveData();
  ASSERT_TRUE(platform::writeDataFile("tempVolume.json", R"({"musicVol":4,"sfxVol":-1})"));
  ASSERT_TRUE(loadData());
  EXPECT_EQ(musicVolume, 1.0);
  EXPECT_EQ(sfxVolume, 0.0);
}

TEST_F(SavedGameTest, MissionsSaveOnlyTheirStatusesAndKeepTheirBuiltInTexts) {
  playSomeGame();
  saveData();
  json statuses = json::parse(fileText("tempMission.json"));
  EXPECT_EQ(statuses.size(), missionList.size());
  EXPECT_EQ(statuses.at("Complete Tutorial"), json({{"mStatus", "completed"}}));
  EXPECT_EQ(statuses.at("Deliver Spice To Cygni"), json({{"mStatus", "active"}}));

  // A mission the save does not know (one added to the game after it was saved) keeps its
  // built-in status; a name the game does not know is ignored.
  statuses.erase("Upgrade Navigation");
  statuses["A Mission From Another Version"] = {{"mStatus", "active"}};
  ASSERT_TRUE(platform::writeDataFile("tempMission.json", statuses.dump()));
  std::string builtInText = missionList.at("Complete Tutorial").description;
  freshGame(3);
  ASSERT_TRUE(loadData());
  EXPECT_EQ(missionList.at("Complete Tutorial").missionStatus, "completed");
  EXPECT_EQ(missionList.at("Upgrade Navigation").missionStatus, "inactive");
  EXPECT_EQ(missionList.at("Deliver Spice To Cygni").missionStatus, "active");
  EXPECT_FALSE(missionList.contains("A Mission From Another Version"));
  EXPECT_EQ(missionList.at("Complete Tutorial").description, builtInText);
}

TEST_F(SavedGameTest, ASuccessfulLoadClearsTheLastError) {
  saveData();
  ASSERT_TRUE(platform::writeDataFile("settings.json", "{"));
  platform::ConsoleCapture console;
  EXPECT_FALSE(loadData());
  EXPECT_TRUE(lastLoadError());
  saveData();
  EXPECT_TRUE(loadData());
  EXPECT_FALSE(lastLoadError());
}

}  // namespace
}  // namespace quorvane
