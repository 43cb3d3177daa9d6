// Recovering from a damaged save without losing the game: a damaged marker loads the newest
// generation whole on disk; a save made after a fallback keeps the generation played, whatever
// stands in the damaged one's place, and a crash during it leaves that one or the new one; a save
// that cannot be written says so once, over the system screen, and loses nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "flow/dataManager.h"
#include "flow/navigation.h"
#include "flow/saveGeneration.h"
#include "platform/console.h"
#include "platform/storage.h"
#include "tests/support/game_fixture.h"
#include "tests/support/saved_game.h"
#include "tests/support/scene_queue.h"
#include "tests/support/stage_saves.h"
#include "tests/support/tempdir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

const std::string kMarker = "checkIfSaved.json";

// Bytes no save holds, the same every run.
std::string randomBytes(std::size_t count) {
  std::mt19937 engine(34);
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(engine() & 0xff));
  return bytes;
}

// Puts a stage's save, both generations, alone in the data folder.
void writeStageAlone(const std::string& stage) {
  for (const auto& entry : fs::directory_iterator(platform::dataDirectory())) fs::remove_all(entry.path());
  for (const auto& [name, text] : stageSaveFiles(stage)) ASSERT_TRUE(platform::writeDataFile(name, text)) << name;
}

std::string stageMarker(const std::string& stage) { return stageSaveFiles(stage).at(kMarker); }

// A marker's text changed at one place.
std::string withCharacter(std::string text, std::size_t at, char c) {
  text[at] = c;
  return text;
}

struct MarkerDamage {
  const char* what;
  std::function<std::string(const std::string& marker)> damage;
};

const std::vector<MarkerDamage> kMarkerDamages = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"an empty object", [](const std::string&) { return std::string("{}"); }},
    {"cut after its number", [](const std::string& m) { return m.substr(0, m.find(',')); }},
    {"34 random bytes", [](const std::string&) { return randomBytes(34); }},
    {"its opening brace changed", [](const std::string& m) { return withCharacter(m, 0, '['); }},
    {"its number's first digit changed", [](const std::string& m) { return withCharacter(m, m.find(':') + 1, 'x'); }},
    {"the comma after its number changed", [](const std::string& m) { return withCharacter(m, m.find(','), ';'); }},
    {"its member's name changed", [](const std::string& m) { return withCharacter(m, 2, 'G'); }},
};

// A game played from the title menu of a fresh program over the save on disk.
class SaveRecoveryTest : public GameFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  SaveRecoveryTest() { platform::setSyncToDiskForTest(false); }
  ~SaveRecoveryTest() override {
    platform::setWriteFailureForTest({});
    platform::setSyncToDiskForTest(true);
  }

  // "continue" from the title menu of a program started again; the game's records once its
  // system screen is built (and saved).
  GameState continueAfterRestart() {
    restartProgram();
    reportSaveSuccess();  // a program started again has told the player nothing yet
    continueFromTitle();
    return GameState::current();
  }

  bool showsMessage(const std::string& title) {
    platform::Popup* front = app.frontPopup();
    return front && app.in(*front).showsText(title);
  }
  std::string frontMessageText() {
    platform::Popup* front = app.frontPopup();
    if (!front) return "";
    std::string all;
    for (const std::string& text : app.in(*front).visibleTexts()) all += text + "\n";
    return all;
  }
};

// The marker damaged in every way: "continue" plays the newest generation, which is whole on
// disk, and the message names the marker; the save it makes then loads without a word.
TEST_P(SaveRecoveryTest, ADamagedMarkerLoadsTheNewestWholeGenerationAndTheMessageNamesIt) {
  platform::ConsoleCapture console;
  ASSERT_NO_FATAL_FAILURE(writeStageAlone(GetParam()));
  const GameState newest = continueAfterRestart();
  ASSERT_FALSE(app.frontPopup()) << "the stage save loads whole";
  for (const MarkerDamage& damage : kMarkerDamages) {
    SCOPED_TRACE(damage.what);
    ASSERT_NO_FATAL_FAILURE(writeStageAlone(GetParam()));
    ASSERT_TRUE(platform::writeDataFile(kMarker, damage.damage(stageMarker(GetParam()))));
    console.clear();
    EXPECT_TRUE(continueAfterRestart() == newest) << "not the newest generation";
    EXPECT_TRUE(showsMessage("Save Damaged"));
    EXPECT_NE(frontMessageText().find("\u201c" + kMarker + "\u201d"), std::string::npos) << frontMessageText();
    EXPECT_NE(frontMessageText().find("newest save that is whole"), std::string::npos) << frontMessageText();
    ASSERT_FALSE(console.lines().empty());
    EXPECT_NE(console.lines()[0].find(kMarker), std::string::npos) << console.lines()[0];

    EXPECT_TRUE(continueAfterRestart() == newest) << "the save after it";
    EXPECT_FALSE(app.frontPopup()) << "the save after it loads without a word";
  }
}

// One character of the marker changed, at every place in turn: the newest generation loads, and
// the message names the marker whenever the marker no longer names it.
TEST_P(SaveRecoveryTest, AMarkerChangedAtAnyCharacterStillLoadsTheNewestGeneration) {
  platform::ConsoleCapture console;
  ASSERT_NO_FATAL_FAILURE(writeStageAlone(GetParam()));
  const std::string marker = stageMarker(GetParam());
  freshGame(5);
  ASSERT_TRUE(loadData());
  const GameState newest = GameState::current();
  for (std::size_t at = 0; at < marker.size(); ++at) {
    SCOPED_TRACE("character " + std::to_string(at) + " of " + marker);
    const std::string changed = withCharacter(marker, at, marker[at] == 'x' ? 'y' : 'x');
    ASSERT_TRUE(platform::writeDataFile(kMarker, changed));
    freshGame(5);
    ASSERT_TRUE(loadData());
    EXPECT_TRUE(GameState::current() == newest);
    const bool stillNamesIt = markerGeneration(changed) == markerGeneration(marker);
    EXPECT_EQ(lastLoadError().has_value(), !stillNamesIt);
    if (lastLoadError()) {
      EXPECT_EQ(lastLoadError()->file, kMarker);
    }
  }
}

// What can stand in place of a file of the newest generation.
enum class Harm { folder, cutShort, garbage };

struct NewestDamage {
  std::string file;
  Harm harm;
};

std::vector<NewestDamage> newestDamages() {
  std::vector<NewestDamage> damages;
  for (const std::string& file : kSaveDataFiles) damages.push_back({file, Harm::folder});
  damages.push_back({"player.json", Harm::cutShort});
  damages.push_back({"systemList.json", Harm::cutShort});
  damages.push_back({"cargoTypes.json", Harm::garbage});
  damages.push_back({"tempMission.json", Harm::garbage});
  return damages;
}

void harmFile(const NewestDamage& damage) {
  const fs::path path = fs::path(platform::dataDirectory()) / damage.file;
  const std::string whole = saveFileText(damage.file);
  switch (damage.harm) {
    case Harm::folder:
      fs::remove(path);
      fs::create_directory(path);
      break;
    case Harm::cutShort:
      ASSERT_TRUE(platform::writeDataFile(damage.file, whole.substr(0, std::min<std::size_t>(300, whole.size() / 2))));
      break;
    case Harm::garbage: ASSERT_TRUE(platform::writeDataFile(damage.file, randomBytes(200))); break;
  }
}

// A file of the newest generation damaged, the generation before whole: "continue" plays the one
// before; the save its system screen makes must keep that one, and the next "continue" plays the
// same game. A folder in a file's place cannot be replaced: that save says it cannot be made.
TEST_P(SaveRecoveryTest, AfterAFallbackTheSaveKeepsTheGamePlayedAndTheNextContinuePlaysIt) {
  platform::ConsoleCapture console;
  for (const NewestDamage& damage : newestDamages()) {
    const bool folder = damage.harm == Harm::folder;
    SCOPED_TRACE(damage.file + (folder ? " a folder" : damage.harm == Harm::cutShort ? " cut short" : " garbage"));
    ASSERT_NO_FATAL_FAILURE(writeStageAlone(GetParam()));
    const std::optional<int> newest = markerGeneration(stageMarker(GetParam()));
    ASSERT_TRUE(platform::writeDataFile(kMarker, withGeneration(R"({"isSaved":"yep"})", *newest - 1)));
    const GameState before = continueAfterRestart();  // the generation before, as played
    ASSERT_NO_FATAL_FAILURE(writeStageAlone(GetParam()));
    ASSERT_NO_FATAL_FAILURE(harmFile(damage));

    console.clear();
    const GameState played = continueAfterRestart();
    EXPECT_TRUE(played == before) << "the fallback plays the generation before";
    EXPECT_TRUE(showsMessage("Save Damaged"));
    EXPECT_NE(frontMessageText().find("\u201c" + damage.file + "\u201d"), std::string::npos) << frontMessageText();
    EXPECT_EQ(frontMessageText().find("cannot be saved") != std::string::npos, folder) << frontMessageText();
    int toldNotSaved = 0;
    for (const std::string& line : console.lines()) toldNotSaved += line.find("cannot be saved") != std::string::npos;
    EXPECT_EQ(toldNotSaved, folder ? 1 : 0);

    const GameState next = continueAfterRestart();
    EXPECT_TRUE(next == played) << "the next continue plays another game: " << next.firstDifference(played);
    EXPECT_FALSE(showsMessage("Save Damaged")) << "the marker names the game played";
    EXPECT_EQ(showsMessage("Not Saved"), folder) << "a folder in the way stops every save, and a new run says so";
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, SaveRecoveryTest, ::testing::ValuesIn(autopilot::kStageNames),
                         [](const auto& info) { return info.param; });

// ---- A crash during the save after a fallback -------------------------------------------------

struct CrashDuringSave {};

class FallbackCrashTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    platform::setSyncToDiskForTest(false);
    platform::setDataDirectory(dir.path());
    navigation().showSaveFailure = {};
  }
  void TearDown() override {
    platform::setWriteStepHookForTest({});
    platform::setSyncToDiskForTest(true);
  }

  // The stage's save with its newest player file cut to 300 bytes, loaded as "continue" loads it.
  void continueFromCutSave() {
    ASSERT_NO_FATAL_FAILURE(writeStageAlone(GetParam()));
    const std::string whole = saveFileText("player.json");
    ASSERT_TRUE(platform::writeDataFile("player.json", whole.substr(0, 300)));
    freshGame(5);
    platform::ConsoleCapture console;
    ASSERT_TRUE(loadData());
    ASSERT_TRUE(lastLoadError() && lastLoadError()->olderSaveLoaded);
  }

  // The save, stopped as a kill would stop it before its step `killAt`; false when it had fewer.
  static bool saveKilledAt(int killAt) {
    int step = 0;
    platform::setWriteStepHookForTest([&](platform::WriteFailure, const std::string&) {
      if (step++ == killAt) throw CrashDuringSave{};
    });
    bool killed = false;
    try {
      saveData();
    } catch (const CrashDuringSave&) {
      killed = true;
    }
    platform::setWriteStepHookForTest({});
    return killed;
  }

  TempDir dir;
};

// Killed before any step of the save that follows a fallback, the next "continue" plays the
// generation that was being played, or the one being written.
TEST_P(FallbackCrashTest, AKillAtAnyStepOfTheSaveAfterAFallbackLeavesThePlayedOrTheNewGame) {
  int steps = 0;
  int playedLoads = 0;
  for (;; ++steps) {
    SCOPED_TRACE("killed before step " + std::to_string(steps));
    ASSERT_NO_FATAL_FAILURE(continueFromCutSave());
    const GameState played = GameState::current();
    player.credits += 1;  // played on to the next system screen
    const GameState writing = GameState::current();
    const bool killed = saveKilledAt(steps);
    freshGame(9);
    platform::ConsoleCapture console;
    ASSERT_TRUE(loadData()) << lastLoadError()->file << ": " << lastLoadError()->reason;
    const GameState loaded = GameState::current();
    if (!killed) {
      EXPECT_TRUE(loaded == writing);
      break;
    }
    EXPECT_TRUE(loaded == played || loaded == writing) << "neither game: " << loaded.firstDifference(played);
    playedLoads += loaded == played;
  }
  // The marker pointed at the game played, then seven files written and renamed.
  EXPECT_GE(steps, 4 + 7 * 4);
  EXPECT_EQ(playedLoads, steps) << "only the new marker's rename makes the new game the one loaded";
}

INSTANTIATE_TEST_SUITE_P(Stages, FallbackCrashTest, ::testing::ValuesIn(autopilot::kStageNames),
                         [](const auto& info) { return info.param; });

// ---- A save that cannot be written -----------------------------------------------------------

// The message is told once for a run of failed saves, and again after a save went through.
TEST(SaveFailureReport, IsToldOnceUntilASaveGoesThrough) {
  std::vector<std::string> shown;
  navigation().showSaveFailure = [&](const std::string& title, const std::string& text) {
    shown.push_back(title + ": " + text);
  };
  reportSaveSuccess();
  platform::ConsoleCapture console;
  reportSaveFailure("the disk is full");
  reportSaveFailure("the disk is full");
  reportSaveFailure("the browser refused to keep it");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Not Saved: " + saveFailureSentence("the disk is full"));
  EXPECT_NE(shown[0].find("because the disk is full"), std::string::npos);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u);
  EXPECT_NE(console.lines()[0].find("(the disk is full)"), std::string::npos) << console.lines()[0];
  EXPECT_EQ(saveFailure(), "the disk is full");

  reportSaveSuccess();
  EXPECT_FALSE(saveFailure());
  reportSaveFailure("the disk is full");
  EXPECT_EQ(shown.size(), 2u) << "told again after a save went through";
  navigation().showSaveFailure = {};
  reportSaveSuccess();
}

// The reason the player reads, by the system's error at the failed step.
TEST(SaveFailureReport, SaysWhyInThePlayersWords) {
  struct Case {
    int error;
    const char* says;
  };
  const std::vector<Case> cases = {
      {ENOSPC, "the disk is full"},
      {EROFS, "the disk cannot be written"},
      {EACCES, "the save folder cannot be written"},
      {EISDIR, "a folder named \u201cplayer.json\u201d stands where the save file goes"},
      {EIO, "the file \u201cplayer.json\u201d cannot be written (Input/output error)"},
  };
  TempDir dir;
  platform::setDataDirectory(dir.path());
  navigation().showSaveFailure = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    reportSaveSuccess();
    platform::setWriteFailureForTest(
        [](const std::string& name) {
          return name == "player.json" ? platform::WriteFailure::rename : platform::WriteFailure::none;
        },
        c.error);
    platform::ConsoleCapture console;
    saveData();
    EXPECT_EQ(saveFailure(), c.says);
  }
  platform::setWriteFailureForTest({});
  reportSaveSuccess();
}

class FullDiskTest : public SaveRecoveryTest {
 protected:
  // Every file the save writes fails as a full disk fails it: while being written.
  static void fillTheDisk() {
    platform::setWriteFailureForTest([](const std::string&) { return platform::WriteFailure::write; }, ENOSPC);
  }
  static void freeTheDisk() { platform::setWriteFailureForTest({}); }

  // From the system screen to the market and back: the system screen is built, and saves, again.
  void toTheMarketAndBack() {
    app.tap("market");
    tapThroughDialogs();
    app.tap("system");
    ASSERT_TRUE(app.showsText("market"));
  }
  int toldNotSaved(const platform::ConsoleCapture& console) const {
    int told = 0;
    for (const std::string& line : console.lines()) told += line.find("cannot be saved") != std::string::npos;
    return told;
  }
};

// The disk fills up during a game: the first save that fails says so over the system screen,
// once; the scene queue and the tutorial's dialogs go on beneath it; a save that goes through
// and one more that fails say it again; and "continue" plays the last save that went through.
TEST_F(FullDiskTest, AFullDiskIsToldOnceOverTheSystemScreenAndLosesNothing) {
  platform::ConsoleCapture console;
  reportSaveSuccess();
  startNewGameFromTitle();
  ASSERT_EQ(tapThroughDialogs(), 5);
  ASSERT_TRUE(app.showsText("Sol"));
  ASSERT_FALSE(app.frontPopup());

  fillTheDisk();
  app.tap("market");
  EXPECT_EQ(tapThroughDialogs(), 5) << "the market's tutorial";
  app.tap("system");
  ASSERT_TRUE(showsMessage("Not Saved"));
  EXPECT_NE(frontMessageText().find("the disk is full"), std::string::npos) << frontMessageText();
  EXPECT_TRUE(app.showsText("market")) << "the system screen lies beneath";
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"setSystemMain"});
  EXPECT_EQ(toldNotSaved(console), 1);
  app.tap("market");
  EXPECT_TRUE(showsMessage("Not Saved")) << "the message takes the touch, not the screen beneath";
  app.in(*app.frontPopup()).tapImage("popup_button_close.png");
  EXPECT_FALSE(app.frontPopup());

  ASSERT_NO_FATAL_FAILURE(toTheMarketAndBack());
  EXPECT_FALSE(app.frontPopup()) << "told once";
  EXPECT_EQ(toldNotSaved(console), 1);

  freeTheDisk();
  player.credits += 123;  // something worth keeping
  ASSERT_NO_FATAL_FAILURE(toTheMarketAndBack());
  const GameState lastSaved = GameState::current();
  EXPECT_FALSE(app.frontPopup());

  fillTheDisk();
  player.credits += 1;
  ASSERT_NO_FATAL_FAILURE(toTheMarketAndBack());
  EXPECT_TRUE(showsMessage("Not Saved")) << "told again after a save went through";
  EXPECT_EQ(toldNotSaved(console), 2);

  freeTheDisk();
  EXPECT_TRUE(continueAfterRestart() == lastSaved) << "the last save that went through";
}

// Full from the start: the introduction plays as always (nothing is saved during it), the first
// system screen's save says it cannot be made, and the market's tutorial follows once it is closed.
TEST_F(FullDiskTest, AFullDiskFromTheStartIsToldAfterTheIntroductionAndTheTutorialsFollow) {
  platform::ConsoleCapture console;
  reportSaveSuccess();
  fillTheDisk();
  startNewGameFromTitle();
  EXPECT_EQ(tapThroughDialogs(), 5) << "the introduction";
  ASSERT_TRUE(showsMessage("Not Saved"));
  EXPECT_TRUE(app.showsText("Sol"));
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"setSystemMain"});
  app.in(*app.frontPopup()).tapImage("popup_button_close.png");
  app.tap("market");
  EXPECT_EQ(tapThroughDialogs(), 5) << "the market's tutorial";
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"setBuySell"});
  app.tap("system");
  EXPECT_FALSE(app.frontPopup()) << "told once";
  EXPECT_EQ(toldNotSaved(console), 1);
  freeTheDisk();
  restartProgram();
  showTitleMenu();
  EXPECT_FALSE(app.showsText("continue")) << "no save was ever made";
}

}  // namespace
}  // namespace quorvane::testing
