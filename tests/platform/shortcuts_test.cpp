// Escape and Enter as shortcuts: the front-most shown object answering a key runs its action; a
// popup ends the search; a button's key does what its tap does; the field being edited comes first.
#include "platform/shortcuts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_internal.h"
#include "platform/controls.h"
#include "platform/popup.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

class ShortcutsTest : public ::testing::Test {
 protected:
  ButtonPtr button(const std::string& label, std::optional<Shortcut> key, Group* parent = nullptr) {
    // The label is captured by copy because the reference may be gone by the time the button is
    // released. Callers may drop the returned pointer, since the button stays on display without
    // it.
    return newButton({.label = label, .onRelease = [this, label] { done.push_back(label); }, .shortcut = key}, parent);
  }
  TestApp app;
  std::vector<std::string> done;
};

TEST_F(ShortcutsTest, TheFrontMostShownAnswerRunsAndOnlyIt) {
  ButtonPtr behind = button("behind", Shortcut::back);
  ButtonPtr front = button("front", Shortcut::back);
  // The newest button is in front of both others but answers Enter, so Escape must pass over it
  // and stop at "front".
  ButtonPtr other = button("enter", Shortcut::confirm);
  app.pressKey(SDLK_ESCAPE);
  EXPECT_EQ(done, std::vector<std::string>{"front"});
  // A hidden object no longer answers, so the next Escape falls through to the button behind it.
  // The keypad's Enter counts as confirm, like the main one.
  front->setVisible(false);
  app.pressKey(SDLK_ESCAPE);
  app.pressKey(SDLK_KP_ENTER);
  EXPECT_EQ(done, (std::vector<std::string>{"front", "behind", "enter"}));
}

TEST_F(ShortcutsTest, NothingAnsweringIsHarmless) {
  button("plain", std::nullopt);
  EXPECT_FALSE(pressShortcut(Shortcut::back));
  app.pressKey(SDLK_RETURN);
  EXPECT_TRUE(done.empty());
}

TEST_F(ShortcutsTest, AnActionMayRemoveItsOwnObjectAndTheKeyThenGoesNowhere) {
  // Declared apart from its creation because the action captures it by reference and removes it
  // later, once it has been assigned.
  ButtonPtr closing;
  closing = newButton({.label = "close", .onRelease = [&] { remove(closing); }, .shortcut = Shortcut::back});
  // The result says that an action was run, even though the object that answered is gone by the
  // time the call returns.
  EXPECT_TRUE(pressShortcut(Shortcut::back));
  EXPECT_EQ(closing, nullptr);
  EXPECT_FALSE(pressShortcut(Shortcut::back));
}

TEST_F(ShortcutsTest, AButtonsKeyPressesThenReleasesAndADisabledOneDoesNothing) {
  std::vector<std::string> steps;
  ButtonPtr b = newButton({.label = "buy",
                           .onPress = [&] { steps.push_back("press"); },
                           .onRelease = [&] { steps.push_back("release"); },
                           .shortcut = Shortcut::confirm});
  // One call runs both handlers, press before release, as a tap would; there is no separate key-up
  // to wait for.
  pressShortcut(Shortcut::confirm);
  EXPECT_EQ(steps, (std::vector<std::string>{"press", "release"}));
  b->setEnabled(false);
  pressShortcut(Shortcut::confirm);
  EXPECT_EQ(steps.size(), 2u);
}

TEST_F(ShortcutsTest, APopupKeepsKeysFromTheScreenBehindIt) {
  button("screen back", Shortcut::back);
  // Neither button has a shortcut of its own, so Escape finds no answer in the popup, yet it must
  // not go on to the screen's button.
  PopupPtr popup = newPopup({.buttons = {{.label = "yes"}, {.label = "no"}}});
  app.pressKey(SDLK_ESCAPE);
  app.pressKey(SDLK_RETURN);
  EXPECT_TRUE(done.empty()) << "two answers: Enter is the caller's to give";
  remove(popup);
  app.pressKey(SDLK_ESCAPE);
  EXPECT_EQ(done, std::vector<std::string>{"screen back"});
}

struct PopupCase {
  const char* name;
  // An empty entry is a button without a shortcut of its own, which the popup may give Enter to.
  std::vector<std::optional<Shortcut>> buttons;  // the buttons' own shortcuts, in order
  const char* onEscape;                          // the button Escape presses, "" for none
  const char* onEnter;
};

// ShortcutsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PopupShortcutTest : public ShortcutsTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupShortcutTest, EnterGoesToTheOnlyButtonThatIsNotAWayBack) {
  const PopupCase& c = GetParam();
  PopupOptions options;
  for (std::size_t i = 0; i < c.buttons.size(); ++i) {
    std::string label = "b";  // appended, not "b" + ...: GCC 12 at -O3 warns of an overlap (-Wrestrict)
    label += std::to_string(i);
    // The label is copied into the action because the loop's variable is gone when the keys are
    // pressed.
    options.buttons.push_back({.label = label, .action = [this, label] { done.push_back(label); }});
    options.buttons.back().look.shortcut = c.buttons[i];
  }
  PopupPtr popup = newPopup(options);
  app.pressKey(SDLK_ESCAPE);
  app.pressKey(SDLK_RETURN);
  std::vector<std::string> expected;
  // Names are gathered in the order the keys are pressed and empty ones are skipped, so
  // CloseAndOneAnswer expects b0 then b1 and TwoAnswers expects nothing.
  for (const char* name : {c.onEscape, c.onEnter})
    if (*name) expected.push_back(name);
  EXPECT_EQ(done, expected);
}

// In CloseAnswerAndCancel both b0 and b2 answer Escape and the later one, b2, wins; b1 is the only
// button that is not a way back, so it gets Enter. TwoAnswers has two such buttons, so neither
// gets it. A confirm set by the caller stands, and the other button is given nothing.
INSTANTIATE_TEST_SUITE_P(
    Popups, PopupShortcutTest,
    ::testing::Values(PopupCase{"CloseOnly", {Shortcut::back}, "b0", ""},
                      PopupCase{"CloseAndOneAnswer", {Shortcut::back, std::nullopt}, "b0", "b1"},
                      PopupCase{"CloseAnswerAndCancel", {Shortcut::back, std::nullopt, Shortcut::back}, "b2", "b1"},
                      PopupCase{"OneAnswerAlone", {std::nullopt}, "", "b0"},
                      PopupCase{"TwoAnswers", {std::nullopt, std::nullopt}, "", ""},
                      PopupCase{"AnswerGivenByTheCaller", {Shortcut::confirm, std::nullopt}, "", "b0"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ShortcutsTest, TheFieldBeingEditedTakesEnterAndEscapeFirst) {
  button("ok", Shortcut::confirm);
  NumericFieldPtr field = newNumericField({.x = 100, .y = 100, .width = 200, .height = 60, .text = "1"});
  field->beginEditing();
  // The first Enter ends the editing and is used up by it; only the second reaches the button.
  app.pressKey(SDLK_RETURN);
  EXPECT_FALSE(field->editing());
  EXPECT_TRUE(done.empty());
  app.pressKey(SDLK_RETURN);
  EXPECT_EQ(done, std::vector<std::string>{"ok"});
}

TEST_F(ShortcutsTest, AHeldKeyPressesOnce) {
  button("back", Shortcut::back);
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  // SDL sets this on key-downs that come from a key being held. The press is built by hand to
  // carry it, and must run no action.
  repeat.key.repeat = 1;
  repeat.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&repeat);
  appProcessPendingEvents();
  EXPECT_TRUE(done.empty());
}

}  // namespace
}  // namespace quorvane::platform
