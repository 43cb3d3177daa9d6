// The saves the autopilot collected at the stages of a game, which the save fuzzer starts from:
// each still loads, both of its generations, and is what its name says.
#include <gtest/gtest.h>

#include <functional>

#include "flow/dataManager.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "flow/saveGeneration.h"
#include "platform/console.h"
#include "tests/support/driver.h"
#include "tests/support/saved_game.h"
#include "tests/support/stage_saves.h"
#include "tests/support/tempdir.h"

namespace quorvane::testing {
namespace {

using autopilot::activeMissions;
using autopilot::equipmentLevels;
using autopilot::tradeGoodsAboard;

// What each stage's loaded game must show; an empty answer when it does. `taken` is the stage's
// entry in the manifest: the jumps the game had made when the save was copied.
struct StageRule {
  const char* stage;
  std::function<std::string(const nlohmann::json& taken)> whatIsWrong;
};

const std::vector<StageRule> kStageRules = {
    {"mid_journey",
     [](const nlohmann::json& taken) -> std::string {
       // The jump under way counts already; the save on disk is from the system screen before it.
       if (player.jumps + 1 != taken.value("jumps", -1)) return "jumps " + std::to_string(player.jumps);
       return player.jumps > 0 ? "" : "no jump made before";
     }},
    {"rich",
     [](const nlohmann::json&) -> std::string {
       return player.credits >= 100'000 ? "" : "credits " + std::to_string(player.credits);
     }},
    {"many_missions",
     [](const nlohmann::json&) -> std::string {
       return activeMissions() >= 3 ? "" : std::to_string(activeMissions()) + " missions active";
     }},
    {"insured_loss",
     [](const nlohmann::json& taken) -> std::string {
       if (player.jumps != taken.value("jumps", -1)) return "jumps " + std::to_string(player.jumps);
       if (player.hull >= 1) return "hull " + std::to_string(player.hull) + ": the ship was not destroyed";
       if (player.upgradeInsurance != 0) return "insurance still held";
       if (equipmentLevels() != 0) return "upgrades kept";
       return tradeGoodsAboard() == 0 ? "" : "trade goods aboard";
     }},
};

void PrintTo(const StageRule& rule, std::ostream* out) { *out << rule.stage; }

// A stage's save written into a folder of its own; the marker may be made to name another
// generation.
class StageSaveTest : public ::testing::TestWithParam<StageRule> {
 protected:
  void writeStage(const std::string& stage) {
    platform::setDataDirectory(dir.path());
    for (const auto& [name, text] : stageSaveFiles(stage)) ASSERT_TRUE(platform::writeDataFile(name, text)) << name;
  }
  std::map<std::string, std::string> filesOnDisk() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      files[entry.path().filename().string()] = fileText(entry.path());
    return files;
  }
  // "continue" from the title menu over the damaged save: the "Save Damaged" popup names the file
  // and says `what` happens next, and one "ERROR: " line is printed.
  static void continueMeetsTheDamagedMessage(TestApp& app, const std::string& file, const std::string& what) {
    startModules();
    loadMainMenu();
    platform::ConsoleCapture console;
    app.tap("continue");
    app.advance(100);
    EXPECT_TRUE(app.showsText("Save Damaged"));
    EXPECT_NE(app.findTextContaining("\u201c" + file + "\u201d"), nullptr);
    EXPECT_NE(app.findTextContaining(what), nullptr);
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u) << console.lines()[0];
  }
  static std::optional<int> markerNumber() { return markerGeneration(saveFileText("checkIfSaved.json")); }

  TempDir dir;
};

TEST_P(StageSaveTest, LoadsAndIsWhatItsNameSays) {
  const StageRule& rule = GetParam();
  ASSERT_NO_FATAL_FAILURE(writeStage(rule.stage));
  freshGame(5);
  platform::ConsoleCapture console;
  ASSERT_TRUE(loadData()) << (lastLoadError() ? lastLoadError()->file + ": " + lastLoadError()->reason : "no save");
  EXPECT_TRUE(console.lines().empty());
  const nlohmann::json manifest = stageManifest();
  ASSERT_TRUE(manifest.contains(rule.stage)) << "stages.json does not name it";
  EXPECT_EQ(rule.whatIsWrong(manifest[rule.stage]), "");
}

// The generation before it, kept beside it, is a whole save as well: a marker naming it loads it.
TEST_P(StageSaveTest, TheGenerationKeptBesideItLoadsToo) {
  ASSERT_NO_FATAL_FAILURE(writeStage(GetParam().stage));
  const std::optional<int> newest = markerNumber();
  ASSERT_TRUE(newest && *newest > 1);
  for (const std::string& file : kSaveDataFiles)
    EXPECT_EQ(generationOf(saveFileText(keptFileName(file))), *newest - 1) << file;
  freshGame(5);
  ASSERT_TRUE(loadData());
  const GameState last = GameState::current();
  ASSERT_TRUE(platform::writeDataFile("checkIfSaved.json", withGeneration(R"({"isSaved":"yep"})", *newest - 1)));
  freshGame(5);
  ASSERT_TRUE(loadData()) << lastLoadError()->file + ": " + lastLoadError()->reason;
  EXPECT_FALSE(GameState::current() == last) << "the kept generation is the same game";
}

// Its largest file cut in half, as a disk that filled up or a hand that edited it might leave it:
// "continue" plays on from the save before it, kept beside it, and says which file was damaged;
// the next save is whole again.
TEST_P(StageSaveTest, CutShortItPlaysOnFromTheSaveBeforeIt) {
  TestApp app;
  ASSERT_NO_FATAL_FAILURE(writeStage(GetParam().stage));
  const std::optional<int> newest = markerNumber();
  ASSERT_TRUE(newest && *newest > 1);
  const std::string marker = saveFileText("checkIfSaved.json");
  ASSERT_TRUE(platform::writeDataFile("checkIfSaved.json", withGeneration(R"({"isSaved":"yep"})", *newest - 1)));
  freshGame(5);
  ASSERT_TRUE(loadData());
  const PlayerRecord before = player;
  ASSERT_TRUE(platform::writeDataFile("checkIfSaved.json", marker));
  const std::string whole = saveFileText("systemList.json");
  ASSERT_TRUE(platform::writeDataFile("systemList.json", whole.substr(0, whole.size() / 2)));

  continueMeetsTheDamagedMessage(app, "systemList.json", "goes on from the save before it");
  EXPECT_EQ(player.location, before.location);
  EXPECT_EQ(player.jumps, before.jumps);
  EXPECT_EQ(player.credits, before.credits);
  EXPECT_EQ(markerNumber(), *newest + 1) << "the system screen saved the game again";
  freshGame(5);
  EXPECT_TRUE(loadData()) << "the new save is whole";
  EXPECT_FALSE(lastLoadError());
}

// Both of its generations cut short: "continue" meets the title menu's message naming the file,
// and every file stays as it was.
TEST_P(StageSaveTest, CutShortWithTheSaveBeforeItMeetsTheTitleMenuMessageAndStaysAsItWas) {
  TestApp app;
  ASSERT_NO_FATAL_FAILURE(writeStage(GetParam().stage));
  for (const std::string file : {"systemList.json", "systemList.json.previous"}) {
    const std::string whole = saveFileText(file);
    ASSERT_TRUE(platform::writeDataFile(file, whole.substr(0, whole.size() / 2)));
  }
  const std::map<std::string, std::string> damaged = filesOnDisk();
  continueMeetsTheDamagedMessage(app, "systemList.json", "start a new game");
  EXPECT_TRUE(filesOnDisk() == damaged) << "a file of the damaged save changed";
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSaveTest, ::testing::ValuesIn(kStageRules),
                         [](const auto& info) { return std::string(info.param.stage); });

TEST(StageSaves, EveryStageIsThereAndNamedInTheManifest) {
  const nlohmann::json manifest = stageManifest();
  ASSERT_TRUE(manifest.is_object());
  EXPECT_EQ(manifest.size(), autopilot::kStageNames.size());
  ASSERT_EQ(kStageRules.size(), autopilot::kStageNames.size());
  for (std::size_t i = 0; i < kStageRules.size(); ++i) EXPECT_EQ(kStageRules[i].stage, autopilot::kStageNames[i]);
  for (const std::string& stage : autopilot::kStageNames) {
    const auto files = stageSaveFiles(stage);
    EXPECT_EQ(files.size(), 2 * kSaveDataFiles.size() + 1) << stage << ": both generations and the marker";
  }
}

}  // namespace
}  // namespace quorvane::testing
