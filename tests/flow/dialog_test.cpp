/*
 * Drives the background and dialog presenters through the shared event queue on a headless app,
 * then checks what is on the stage and what is still queued. A test queues scenes, calls
 * processEvent to start the head, and sends taps or key presses that end the shown line and so
 * start the next scene. The queue, the remembered background name and the background object are
 * globals, so the fixture resets them before and after each test. The parameterised part repeats
 * the reading-on check with keys, with and without a portrait or a background.
 */
#include "flow/dialog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/background.h"
#include "flow/eventmanager.h"
#include "flow/tutorials.h"
#include "platform/app_internal.h"
#include "platform/console.h"
#include "platform/display.h"
#include "state/playerStats.h"
#include "tests/support/driver.h"
#include "tests/support/scene_queue.h"

namespace quorvane {
namespace {

using testing::queuedNames;

using platform::Rect;
using platform::Text;

// The background and dialog presenters as scenes of the queue, on the headless toolkit.
class PresenterTest : public ::testing::Test {
 protected:
  // The queue and both presenters are emptied before the handlers are registered, so nothing left
  // by an earlier test can start here. The system screen is replaced by a recorder that keeps the
  // first parameter, which shows when the queue has moved past the dialog lines.
  PresenterTest() {
    eventQueue.clear();
    resetBackground();
    resetDialog();
    registerBackgroundEvent();
    registerDialogEvent();
    registerEventHandler(Scene::setSystemMain, [this](const SceneEvent& e) { systemScreens.push_back(e.text(0)); });
  }
  // The recorder's lambda holds this fixture's pointer, so it is replaced by an empty handler
  // before the fixture goes away.
  ~PresenterTest() override {
    registerEventHandler(Scene::setSystemMain, {});
    resetDialog();
    resetBackground();
    eventQueue.clear();
  }

  // The order of the parameters matters: name, portrait, then text. The tutorial test reads the
  // text back as parameter 2.
  static void queueLine(const std::string& name, const std::string& portrait, const std::string& text) {
    addEvent(Scene::dialogSay, {name, portrait, text});
  }
  // Gives null when no such text is on the stage, so callers assert on the pointer before they
  // read its style or bounds.
  const Text* shownText(const std::string& text) const { return dynamic_cast<const Text*>(app.findText(text)); }
  bool lineShown() const { return app.showsImage("ui_dialog.png"); }

  testing::TestApp app;
  std::vector<std::string> systemScreens;  // what the stand-in system screen was asked to show
};

// A background completes itself, so a single processEvent also starts the line behind it. The line
// stays at the head of the queue until the player reads on, which is why dialogSay is the one name
// left.
TEST_F(PresenterTest, BackgroundAndTheLineBehindItAreShownInOneStep) {
  addEvent(Scene::setBackground, {"background_planet_blue.jpg"});
  queueLine("Old Trader", "testNPC.png", "Welcome aboard.");
  processEvent();
  EXPECT_TRUE(app.showsImage("background_planet_blue.jpg"));
  EXPECT_TRUE(app.showsText("Welcome aboard."));
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"dialogSay"});
  EXPECT_EQ(bg_image, "background_planet_blue.jpg");
}

// The box is put on the stage first, so the background reaches the front of the child list only if
// it is inserted behind what is already there.
TEST_F(PresenterTest, BackgroundStandsBehindEverythingTwentyUnitsAboveTheScreen) {
  auto front = platform::newBox(0, 0, 10, 10);
  addEvent(Scene::setBackground, {"background_planet_red.jpg"});
  processEvent();
  ASSERT_TRUE(background_image);
  EXPECT_EQ(platform::stage().children().front().get(), background_image.get());
  EXPECT_FLOAT_EQ(background_image->screenBounds().x, 0);
  EXPECT_FLOAT_EQ(background_image->screenBounds().y, -20);
  EXPECT_TRUE(eventQueue.empty());
  platform::remove(front);
}

TEST_F(PresenterTest, LineLayoutWithPortrait) {
  addEvent(Scene::setBackground, {"background_planet1.jpg"});
  queueLine("Old Trader", "testNPC.png", "Listen closely.");
  processEvent();

  // Portrait and box are checked by their centre, x + w / 2 = 640, so the check holds whatever the
  // width of the pictures.
  const Rect portrait = app.findImage("testNPC.png")->screenBounds();
  EXPECT_FLOAT_EQ(portrait.x + portrait.w / 2, 640);
  EXPECT_FLOAT_EQ(portrait.y, 75);
  const Rect box = app.findImage("ui_dialog.png")->screenBounds();
  EXPECT_FLOAT_EQ(box.x + box.w / 2, 640);
  EXPECT_FLOAT_EQ(box.y, 375);

  const Text* name = shownText("Old Trader");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->style().font, "Tektrron");
  EXPECT_FLOAT_EQ(name->style().size, 40);
  EXPECT_EQ(name->style().color, platform::kWhite);
  EXPECT_FLOAT_EQ(name->screenBounds().x, 50);
  EXPECT_FLOAT_EQ(name->screenBounds().y, 380);

  const Text* text = shownText("Listen closely.");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->style().font, "Tektrron");
  EXPECT_FLOAT_EQ(text->style().size, 30);
  // The text starts at x = 30, so a wrap width of 1220 ends it at 1250, the right-hand limit that
  // the tutorial test applies to its lines.
  EXPECT_FLOAT_EQ(text->style().wrapWidth, 1220);
  EXPECT_FLOAT_EQ(text->screenBounds().x, 30);
  EXPECT_FLOAT_EQ(text->screenBounds().y, 440);
}

TEST_F(PresenterTest, LineWithoutPortraitShowsOnlyBoxNameAndText) {
  addEvent(Scene::setBackground, {"background_planet1.jpg"});
  queueLine("Introduction", "", "Centuries from now.");
  processEvent();
  // The names are sorted first, so the comparison depends on which pictures are shown and not on
  // their stacking order.
  std::vector<std::string> images = app.visibleImages();
  std::sort(images.begin(), images.end());
  EXPECT_EQ(images, (std::vector<std::string>{"background_planet1.jpg", "ui_dialog.png"}));
  EXPECT_TRUE(app.showsText("Introduction"));
  EXPECT_TRUE(app.showsText("Centuries from now."));
}

// Each tap must end one line and show the next before tapAt returns. The third tap finds
// setSystemMain behind the last line, so the recorder receives "Sol" in that same call.
TEST_F(PresenterTest, ThreeLinesNeedExactlyThreeTaps) {
  addEvent(Scene::setBackground, {"background_planet1.jpg"});
  for (const char* text : {"one", "two", "three"}) queueLine("Old Trader", "testNPC.png", text);
  addEvent(Scene::setSystemMain, {"Sol"});
  processEvent();
  for (const char* text : {"one", "two", "three"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(app.showsText(text));
    app.tapAt({640, 600});  // on the dialog box: it takes no touch, the background does
  }
  EXPECT_FALSE(lineShown());
  EXPECT_FALSE(app.showsText("three"));
  EXPECT_EQ(systemScreens, std::vector<std::string>{"Sol"});
  ASSERT_TRUE(background_image);
  EXPECT_FALSE(background_image->hasTouchHandler()) << "the rebuilt background carries no handler";
}

// What counts is where the touch began: the press lands on the background, and the release at
// (1500, 900) still ends the line. The release ends one line, so "second" is then on screen.
TEST_F(PresenterTest, ATouchThatBeginsOnTheBackgroundEndsTheLineWhereverItEnds) {
  addEvent(Scene::setBackground, {"background_planet1.jpg"});
  queueLine("Old Trader", "testNPC.png", "first");
  queueLine("Old Trader", "testNPC.png", "second");
  processEvent();
  app.pressAt({300, 200});
  app.moveTo({900, 650});
  EXPECT_TRUE(app.showsText("first")) << "movement is ignored";
  app.releaseAt({1500, 900});  // off the screen and off the background
  EXPECT_TRUE(app.showsText("second"));
  EXPECT_FALSE(app.showsText("first"));
}

// The press comes before the line is queued, so its release belongs to an older touch and must
// leave the line standing. A complete press and release afterwards ends it.
TEST_F(PresenterTest, TheEndOfATouchThatBeganBeforeTheLineDoesNotSkipIt) {
  addEvent(Scene::setBackground, {"background_planet1.jpg"});
  processEvent();
  app.pressAt({640, 300});  // as the finger on the button that leads to the line
  queueLine("Old Trader", "testNPC.png", "read me");
  processEvent();
  app.releaseAt({640, 300});
  EXPECT_TRUE(app.showsText("read me"));
  app.tapAt({640, 300});
  EXPECT_FALSE(app.showsText("read me"));
}

// Killing the background takes the picture off the stage but keeps its name in bg_image, and
// recreating it builds the picture again from that name. With no name remembered, recreating does
// nothing and prints nothing.
TEST_F(PresenterTest, KillAndRecreateShowTheRememberedBackground) {
  platform::ConsoleCapture console;
  recreateBackground();
  EXPECT_FALSE(background_image) << "nothing to rebuild before any background was set";

  addEvent(Scene::setBackground, {"background_planet_yellow.jpg"});
  processEvent();
  killBackground();
  EXPECT_FALSE(app.showsImage("background_planet_yellow.jpg"));
  EXPECT_EQ(bg_image, "background_planet_yellow.jpg");
  recreateBackground();
  EXPECT_TRUE(app.showsImage("background_planet_yellow.jpg"));
  EXPECT_FLOAT_EQ(background_image->screenBounds().y, -20);
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(PresenterTest, EveryTutorialLineFitsTheDialogBox) {
  initPlayer();
  addEvent(Scene::setBackground, {"background_planet1.jpg"});
  tutorialIntro();
  tutorialEnterMarket();
  tutorialEnterTech();
  tutorialEnterShip();
  tutorialEnterCombat();
  tutorialEnterTravel();             // every area seen: the two travel lines, then the galaxy map
  platform::ConsoleCapture console;  // no galaxy map is registered here
  processEvent();
  int lines = 0;
  // While the box is shown, the queue's head is the dialog line on screen, so its parameter 2 is
  // the text to measure. Each tap completes that line. After the last one the head has no
  // registered screen, no box appears and the loop ends.
  while (lineShown()) {
    const std::string text = eventQueue.front().text(2);
    const Rect bounds = shownText(text)->screenBounds();
    EXPECT_LE(bounds.x + bounds.w, 1250) << text;
    EXPECT_LE(bounds.y + bounds.h, platform::kScreenHeight - 20) << text;
    app.tapAt({640, 40});
    ++lines;
  }
  // One term for each tutorial call above, in order, 20 lines in total. A line added to or dropped
  // from a tutorial has to be matched here.
  EXPECT_EQ(lines, 5 + 5 + 3 + 1 + 4 + 2);
}

// With no background set there is no picture to take the touch, yet the tap must still end the
// line, or the queue would be stuck on it.
TEST_F(PresenterTest, ALineWithoutAnyBackgroundCanStillBeTappedAway) {
  queueLine("Old Trader", "testNPC.png", "alone");
  processEvent();
  app.tapAt({640, 100});
  EXPECT_FALSE(app.showsText("alone"));
  EXPECT_TRUE(eventQueue.empty());
}

// The keys that read on from a line, as a tap does, on every kind of line.
struct LineKey {
  // Becomes the suffix of the test's name, so it must be unique in the list and made of letters
  // and digits.
  const char* name;
  bool background;  // the line stands over a background (or over nothing at all)
  // An empty string means a line without a portrait.
  const char* portrait;
  int key;
};

class LineKeyTest : public PresenterTest, public ::testing::WithParamInterface<LineKey> {
 protected:
  // Sends a key-down marked as a repeat, which is how SDL reports a key that is still held. The
  // event is pushed to SDL's own queue and handled at once, so the caller can check the result on
  // the next line.
  static void holdKey(int key) {
    SDL_Event held{};
    held.type = SDL_KEYDOWN;
    held.key.repeat = 1;
    held.key.keysym.sym = key;
    SDL_PushEvent(&held);
    platform::appProcessPendingEvents();
  }
};

// Two lines and a system screen are queued. The first press moves from "one" to "two", the repeat
// changes nothing, and the second press ends "two" and opens the system screen. A third press must
// not open it again, so the record still holds a single "Sol".
TEST_P(LineKeyTest, EachPressReadsOnOneLineAndAHeldKeyNoMore) {
  const LineKey& c = GetParam();
  if (c.background) addEvent(Scene::setBackground, {"background_planet1.jpg"});
  for (const char* text : {"one", "two"}) queueLine("Old Trader", c.portrait, text);
  addEvent(Scene::setSystemMain, {"Sol"});
  processEvent();
  ASSERT_TRUE(app.showsText("one"));
  app.pressKey(c.key);
  EXPECT_FALSE(app.showsText("one"));
  ASSERT_TRUE(app.showsText("two"));
  holdKey(c.key);
  EXPECT_TRUE(app.showsText("two")) << "the key's repeats while it is held read nothing";
  app.pressKey(c.key);
  EXPECT_FALSE(lineShown());
  EXPECT_EQ(systemScreens, std::vector<std::string>{"Sol"});
  app.pressKey(c.key);
  EXPECT_EQ(systemScreens, std::vector<std::string>{"Sol"}) << "with no line shown the key does nothing";
}

// The cases cross the keys with three kinds of line: with a portrait, without one, and without a
// background. The keypad's Enter is a separate key code from Return, so it has its own case.
INSTANTIATE_TEST_SUITE_P(Keys, LineKeyTest,
                         ::testing::Values(LineKey{"PortraitEnter", true, "testNPC.png", SDLK_RETURN},
                                           LineKey{"PortraitKeypadEnter", true, "testNPC.png", SDLK_KP_ENTER},
                                           LineKey{"PortraitSpace", true, "testNPC.png", SDLK_SPACE},
                                           LineKey{"PortraitEscape", true, "testNPC.png", SDLK_ESCAPE},
                                           LineKey{"NoPortraitEnter", true, "", SDLK_RETURN},
                                           LineKey{"NoPortraitSpace", true, "", SDLK_SPACE},
                                           LineKey{"NoPortraitEscape", true, "", SDLK_ESCAPE},
                                           LineKey{"NoBackgroundEnter", false, "testNPC.png", SDLK_RETURN},
                                           LineKey{"NoBackgroundSpace", false, "testNPC.png", SDLK_SPACE},
                                           LineKey{"NoBackgroundEscape", false, "testNPC.png", SDLK_ESCAPE}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane
