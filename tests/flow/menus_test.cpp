/*
 * Drives the title menu and the credits by tapping labels and stepping frames, then reads back
 * positions, drawing order, the music file and the effect channel. Screens are built through the
 * game's own functions, and objects are looked up by their text once a screen is up, because
 * moving between the two screens replaces them. What the title menu offers depends on a save
 * marker on disk, so a test writes the marker before it builds the menu. The cue test runs one
 * body over a table of controls, and the last test waits on real playback time instead of stepped
 * frames.
 */
#include "flow/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "flow/audioManager.h"
#include "tests/support/cues.h"
#include "platform/audio.h"
#include "platform/deferred_assets.h"
#include "platform/display.h"
#include "platform/storage.h"
#include "tests/support/game_fixture.h"

namespace quorvane {
namespace {

using platform::Text;
using testing::kButtonCue;
using testing::kCancelCue;

class TitleMenuTest : public testing::GameFixture {
 protected:
  // A missing label is recorded as a failure and yields 0, so the calling test carries on without
  // touching a null pointer. ASSERT_NE cannot be used here because it needs a function returning
  // void.
  float centreY(const std::string& label) const {
    const auto* object = app.findText(label);
    EXPECT_NE(object, nullptr) << label;
    return object ? app.centreOf(*object).y : 0;
  }
  // The marker alone is enough for the menu to offer "continue"; the other files of a save are not
  // needed as long as the button is not tapped.
  static void writeSaveMarker() { platform::writeDataFile("checkIfSaved.json", R"({"isSaved":"yep"})"); }
};

TEST_F(TitleMenuTest, WithoutASavedGameThreeButtonsStand120Apart) {
  showTitleMenu();
  ASSERT_TRUE(app.showsImage("mainmenu.png"));
  EXPECT_FLOAT_EQ(app.findImage("mainmenu.png")->screenBounds().x, 0);
  EXPECT_FLOAT_EQ(app.findImage("mainmenu.png")->screenBounds().y, -20);
  EXPECT_FALSE(app.showsText("continue"));
  const float newGame = centreY("new game");
  EXPECT_FLOAT_EQ(centreY("settings") - newGame, 120);
  EXPECT_FLOAT_EQ(centreY("credits") - newGame, 240);
}

TEST_F(TitleMenuTest, WithASavedGameContinueHeadsTheColumnAndTheOthersStand70Lower) {
  showTitleMenu();
  const float newGameAlone = centreY("new game");
  // The first menu has to go before the second is built, or the lookups by label could find the
  // old buttons.
  unloadMainMenu();
  EXPECT_FALSE(app.showsText("new game"));
  EXPECT_FALSE(app.showsImage("mainmenu.png"));

  writeSaveMarker();
  showTitleMenu();
  // The step of 120 stays, but the column now starts 50 above the old "new game": -50, 70, 190,
  // 310. "settings", for example, moves from 120 to 190, which is the 70 of the test's name.
  EXPECT_FLOAT_EQ(centreY("continue"), newGameAlone - 50);
  EXPECT_FLOAT_EQ(centreY("new game"), newGameAlone + 70);
  EXPECT_FLOAT_EQ(centreY("settings"), newGameAlone + 190);
  EXPECT_FLOAT_EQ(centreY("credits"), newGameAlone + 310);
}

TEST_F(TitleMenuTest, ButtonsFitOnTheScreenEitherWay) {
  // The case without a save must run first, as the marker stays on disk once written.
  for (bool saved : {false, true}) {
    if (saved) writeSaveMarker();
    showTitleMenu();
    for (const char* label : {"continue", "new game", "settings", "credits"}) {
      const auto* text = app.findText(label);
      // "continue" does not exist in the pass without a marker, so an absent label is passed over.
      if (!text) continue;
      // The label's parent is the button itself, and its whole box has to fit, not just the text.
      const platform::Rect button = text->parent()->screenBounds();
      EXPECT_GE(button.y, 0) << label;
      EXPECT_LE(button.y + button.h, platform::kScreenHeight) << label;
    }
    unloadMainMenu();
  }
}

TEST_F(TitleMenuTest, TheTitleMenuPlaysTheTitleTrack) {
  showTitleMenu();
  EXPECT_EQ(platform::musicFile(), "music_SpheresAndStars.ogg");
  EXPECT_TRUE(platform::channelPlaying(platform::kMusicChannel));
}

// Where the music comes after the title menu (the browser), the title track waits for it.
TEST_F(TitleMenuTest, TheTitleTrackStartsOnceTheMusicHasArrived) {
  // Has to precede the menu, so that the menu is built while the music is still awaited.
  platform::expectDeferredAssets();
  showTitleMenu();
  EXPECT_TRUE(app.showsText("new game"));
  EXPECT_EQ(platform::musicFile(), "");
  app.advance(1000);
  EXPECT_EQ(platform::musicFile(), "");
  platform::noteDeferredAssetsArrived();
  // A step of zero length lets the program react to the arrival without any game time passing.
  app.advance(0);
  EXPECT_EQ(platform::musicFile(), "music_SpheresAndStars.ogg");
  EXPECT_TRUE(platform::channelPlaying(platform::kMusicChannel));
}

TEST_F(TitleMenuTest, ATitleMenuLeftBeforeTheMusicArrivedNeverPlaysTheTitleTrack) {
  platform::expectDeferredAssets();
  showTitleMenu();
  app.tap("credits");
  app.tap("return");  // the title menu asks for its music a second time
  app.tap("new game");
  platform::noteDeferredAssetsArrived();
  // Keeps a name only when it differs from the one before, so twenty samples shrink to the
  // sequence of changes. A title track caught at any sample would add a third entry and fail the
  // comparison.
  std::vector<std::string> played;
  for (int step = 0; step < 20; ++step) {
    app.advance(10);
    if (played.empty() || played.back() != platform::musicFile()) played.push_back(platform::musicFile());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"", "music_AutoPilot.ogg"})) << "silence, then the soundtrack alone";
}

TEST_F(TitleMenuTest, SettingsOpensThePopupOverTheMenu) {
  showTitleMenu();
  app.tap("settings");
  EXPECT_TRUE(app.showsText("new game")) << "the menu stays under the popup";
  // The popup is recognised by one of its options, since the word "settings" is already on the
  // menu's button.
  EXPECT_TRUE(app.showsText("Automatically ignore police when safe"));
}

class CreditsTest : public testing::GameFixture {
 protected:
  // Matches on a part of the text because each credits block is one text of many lines. The result
  // is null when nothing matches, which is how the tests see that the credits are gone.
  const Text* creditsText(const std::string& part) const { return testing::textContainingIn(platform::stage(), part); }
  // Looks the block up on each call, so it stays valid after the credits are rebuilt; they must be
  // on the stage when it is called.
  float headingsY() const { return creditsText("Special Thanks")->position().y; }
};

TEST_F(CreditsTest, CreditsOpenFromTheTitleMenuWithTheTitleMusicPlayingOn) {
  showTitleMenu();
  app.tap("credits");
  EXPECT_FALSE(app.showsText("new game"));
  EXPECT_TRUE(app.showsImage("settings_background.jpg"));
  EXPECT_TRUE(app.showsImage("credits_overlay.png"));
  EXPECT_TRUE(app.showsText("return"));
  EXPECT_EQ(platform::musicFile(), "music_SpheresAndStars.ogg");
}

TEST_F(CreditsTest, TextsHeadingsNamesAndAttribution) {
  loadAbout();
  const Text* headings = creditsText("Special Thanks");
  ASSERT_NE(headings, nullptr);
  EXPECT_EQ(headings->text(), "Quorvane\n\n\nDesigner\n\n\nInstructor\n\n\nPresident\n\n\nSpecial Thanks");
  EXPECT_EQ(headings->style().font, "Nakki LDR");
  EXPECT_FLOAT_EQ(headings->style().size, 40);
  EXPECT_EQ(headings->style().color, platform::kAccentCyan);

  const Text* names = creditsText("the quorvane team, and you");
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->text().rfind("\n\n\n\n", 0), 0u) << "the first name stands below \"Designer\"";
  EXPECT_EQ(std::count(names->text().begin(), names->text().end(), '\n'), 13);
  EXPECT_EQ(names->style().color, platform::kWhite);
  EXPECT_FLOAT_EQ(names->style().size, 40);

  const Text* attribution = creditsText("www.libsdl.org");
  ASSERT_NE(attribution, nullptr);
  EXPECT_EQ(std::count(attribution->text().begin(), attribution->text().end(), '\n'), 7) << "eight lines";
  EXPECT_FLOAT_EQ(attribution->style().size, 30);
  EXPECT_NE(attribution->text().find("mit licence"), std::string::npos);
  // The headings are left out because they do have capitals. The character is taken as unsigned
  // because std::isupper is undefined for negative values.
  for (const Text* text : {names, attribution})
    EXPECT_TRUE(std::none_of(text->text().begin(), text->text().end(), [](unsigned char c) { return std::isupper(c); }))
        << text->text();
  for (const Text* text : {headings, names, attribution}) EXPECT_FLOAT_EQ(text->position().x, 250);
}

// Where an object stands in the drawing order of the whole tree (depth first, front last); -1
// when it is not on the stage.
void listInDrawingOrder(const platform::Group& group, std::vector<const platform::DisplayObject*>& out) {
  for (const auto& child : group.children()) {
    // A group is listed before its children, so anything inside it counts as drawn in front of it.
    out.push_back(child.get());
    if (const auto* inner = dynamic_cast<const platform::Group*>(child.get())) listInDrawingOrder(*inner, out);
  }
}
// Objects are matched by address, so two with the same text or image are still told apart.
std::ptrdiff_t drawingOrder(const platform::DisplayObject* object) {
  std::vector<const platform::DisplayObject*> order;
  listInDrawingOrder(platform::stage(), order);
  auto found = std::find(order.begin(), order.end(), object);
  return found == order.end() ? -1 : found - order.begin();
}

TEST_F(CreditsTest, BackdropTextsOverlayAndReturnStandInThatOrderFrontToBack) {
  loadAbout();
  const platform::DisplayObject* backdrop = app.findImage("settings_background.jpg");
  const platform::DisplayObject* overlay = app.findImage("credits_overlay.png");
  const platform::DisplayObject* back = app.findText("return");
  // Checked first because the pointers are dereferenced below, and an object off the stage would
  // get place -1, which sorts behind everything.
  ASSERT_TRUE(backdrop && overlay && back);
  EXPECT_FLOAT_EQ(backdrop->screenBounds().x, 0);
  EXPECT_FLOAT_EQ(backdrop->screenBounds().y, 0);
  EXPECT_LT(drawingOrder(backdrop), drawingOrder(creditsText("Special Thanks")));
  for (const char* part : {"Special Thanks", "the quorvane team, and you", "www.libsdl.org"})
    EXPECT_LT(drawingOrder(creditsText(part)), drawingOrder(overlay)) << part;
  EXPECT_LT(drawingOrder(overlay), drawingOrder(back));

  const platform::Rect button = back->parent()->screenBounds();
  EXPECT_FLOAT_EQ(button.x + button.w / 2, 640) << "the bottom middle of the screen";
  EXPECT_GT(button.y, platform::kScreenHeight / 2);
  EXPECT_LE(button.y + button.h, platform::kScreenHeight);
}

TEST_F(CreditsTest, TextsScrollUp1Point4AFrameAndJumpBackBelowTheScreenPastMinus650) {
  loadAbout();
  const Text* names = creditsText("the quorvane team, and you");
  const Text* attribution = creditsText("www.libsdl.org");
  EXPECT_FLOAT_EQ(headingsY(), 1000);
  // This distance must stay the same while scrolling, because the blocks move together.
  const float below = attribution->position().y - headingsY();
  EXPECT_GE(below, 500);
  EXPECT_GE(attribution->position().y, names->position().y + names->size().y) << "the blocks do not overlap";
  app.frames(1);
  EXPECT_NEAR(headingsY(), 998.6, 1e-3);
  EXPECT_NEAR(names->position().y, 998.6, 1e-3);
  EXPECT_NEAR(attribution->position().y, 998.6 + below, 1e-3);
  app.frames(1177);  // 1178 frames in all: 1000 - 1649.2
  // 1178 steps of 1.4 make 1649.2. The tolerance is wider than after one frame because rounding
  // errors add up. The next step would reach -650.6, beyond the limit, so the block is seen at
  // 1000 instead.
  EXPECT_NEAR(headingsY(), -649.2, 1e-2);
  app.frames(1);  // past -650: back to the start of the loop
  EXPECT_FLOAT_EQ(headingsY(), 1000);
  app.frames(1);
  EXPECT_NEAR(headingsY(), 998.6, 1e-3);
}

TEST_F(CreditsTest, ReturnLeadsToTheTitleMenuAndComingBackStartsFromBelowAgain) {
  showTitleMenu();
  app.tap("credits");
  app.frames(300);
  // 300 frames bring the headings to 1000 - 420 = 580, so finding them at 1000 later proves a
  // fresh start.
  EXPECT_LT(headingsY(), 600);
  app.tap("return");
  EXPECT_TRUE(app.showsText("new game"));
  EXPECT_FALSE(app.showsText("return"));
  EXPECT_EQ(creditsText("Special Thanks"), nullptr);
  EXPECT_FALSE(app.showsImage("credits_overlay.png"));
  EXPECT_EQ(platform::musicFile(), "music_SpheresAndStars.ogg");

  app.tap("credits");
  EXPECT_FLOAT_EQ(headingsY(), 1000);
  unloadAbout();
  unloadAbout();  // removing twice is harmless
  // Frames are run after the removal to check that no leftover scrolling acts on the removed texts
  // or brings them back.
  app.frames(5);
  EXPECT_EQ(creditsText("Special Thanks"), nullptr);
}

// Each control of the title menu and the credits plays its own cue as it acts.
struct ControlCue {
  // The label to tap. It also names the test case, so it must be unique in the table.
  std::string control;
  bool savedGame;                   // a save marker exists, so "continue" is offered
  std::function<void()> showFirst;  // puts the control on screen
  std::string cueFile;
};

// GoogleTest finds this by argument type and prints the label for a failing case; it has to stay
// in the namespace of ControlCue.
void PrintTo(const ControlCue& cue, std::ostream* out) { *out << '"' << cue.control << '"'; }

class ControlCueTest : public testing::GameFixture, public ::testing::WithParamInterface<ControlCue> {};

TEST_P(ControlCueTest, PlaysItsCue) {
  const ControlCue& cue = GetParam();
  loadAudioTitleScreen();  // as the program does at start
  if (cue.savedGame) platform::writeDataFile("checkIfSaved.json", R"({"isSaved":"yep"})");
  cue.showFirst();
  // Clears whatever building the screen left here, so that only an effect started by the tap can
  // satisfy the check below.
  sfxChannel = -1;
  app.tap(cue.control);
  ASSERT_GE(sfxChannel, 2) << "no effect was started";
  EXPECT_EQ(platform::channelSoundFile(sfxChannel), cue.cueFile);
}

INSTANTIATE_TEST_SUITE_P(TitleAndCredits, ControlCueTest,
                         ::testing::Values(ControlCue{"continue", true, [] { loadMainMenu(); }, kButtonCue},
                                           ControlCue{"new game", false, [] { loadMainMenu(); }, kButtonCue},
                                           ControlCue{"settings", false, [] { loadMainMenu(); }, kButtonCue},
                                           ControlCue{"credits", false, [] { loadMainMenu(); }, kButtonCue},
                                           ControlCue{"return", false, [] { loadAbout(); }, kCancelCue}),
                         [](const ::testing::TestParamInfo<ControlCue>& info) {
                           // GoogleTest does not accept spaces in test names, so "new game"
                           // becomes "new_game".
                           std::string name = info.param.control;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// Waits, on the audio device's own clock, until the music has played for `seconds`; false when it
// never gets there.
bool musicPlayedFor(double seconds) {
  // The limit is five seconds of real time, on a clock that does not jump when the system time is
  // changed.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (platform::musicPosition() < seconds && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop also ends on the time limit, so the position is read again to tell success from
  // giving up.
  return platform::musicPosition() >= seconds;
}

// "credits" lets the title track play on; "return" builds the title menu, which starts it again
// from its beginning.
TEST_F(CreditsTest, TheTitleTrackPlaysOnIntoTheCreditsAndRestartsOnReturn) {
  showTitleMenu();
  // A negative position means the device reports none, and the waits below would then only run
  // out.
  if (platform::musicPosition() < 0) GTEST_SKIP() << "the audio device cannot tell the music position";
  ASSERT_TRUE(musicPlayedFor(0.4));
  app.tap("credits");
  EXPECT_GE(platform::musicPosition(), 0.4) << "the title track keeps playing on the credits";
  // Playing on to 0.8 first means that a position under 0.3 can come only from a restart.
  ASSERT_TRUE(musicPlayedFor(0.8));
  app.tap("return");
  EXPECT_EQ(platform::musicFile(), "music_SpheresAndStars.ogg");
  EXPECT_LT(platform::musicPosition(), 0.3) << "the track starts again from its beginning";
}

}  // namespace
}  // namespace quorvane
