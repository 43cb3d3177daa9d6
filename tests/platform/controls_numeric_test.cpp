// The numeric field and its keypad driven through the real toolkit: digits, delete, the length
// limit, submitting, ending by a tap outside, physical keys (with and without a tap first), the
// selected text that the first key replaces, and removal inside a callback.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/popup.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;
using FieldPhase = NumericFieldEvent::Phase;

// Lies 100 right of and 30 below the corner that makeField uses, {300, 200}. No size is set there,
// so a change to that corner or to the field's default size must keep this point inside.
constexpr Vec2 kFieldCentre{400, 230};

class NumericFieldTest : public ::testing::Test {
 protected:
  NumericFieldPtr makeField(const std::string& text = "1", std::size_t maxLength = 3, bool selected = false) {
    NumericFieldOptions options;
    options.selected = selected;
    options.x = 300;
    options.y = 200;
    options.text = text;
    options.maxLength = maxLength;
    options.onEvent = [this](const NumericFieldEvent& event) { events.push_back(event); };
    return newNumericField(options);
  }
  std::vector<FieldPhase> phases() const {
    std::vector<FieldPhase> result;
    for (const NumericFieldEvent& event : events) result.push_back(event.phase);
    return result;
  }
  void tapKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) app.tap(key);
  }

  TestApp app;
  std::vector<NumericFieldEvent> events;
};

TEST_F(NumericFieldTest, TappingTheFieldShowsTheKeypad) {
  NumericFieldPtr field = makeField();
  EXPECT_FALSE(field->keypadShown());
  EXPECT_FALSE(app.showsText("OK"));
  app.tapAt(kFieldCentre);
  EXPECT_TRUE(field->editing());
  EXPECT_TRUE(field->keypadShown());
  for (const char* key : {"0", "1", "5", "9", "DEL", "OK"}) EXPECT_TRUE(app.showsText(key)) << key;
  EXPECT_EQ(phases(), std::vector<FieldPhase>{FieldPhase::Began});
  DisplayObject* ok = app.findText("OK");
  EXPECT_GT(app.centreOf(*ok).y, kScreenHeight / 2) << "the keypad lies over the lower screen";
}

// Keys pressed on the keypad and the text they leave.
struct KeypadCase {
  const char* name;
  std::string start;
  std::vector<std::string> keys;
  std::string text;
  // How many Edited events the keys cause; a key that changes nothing causes none.
  int edits;
};

class NumericFieldKeypad : public NumericFieldTest, public ::testing::WithParamInterface<KeypadCase> {};

TEST_P(NumericFieldKeypad, KeysEditTheText) {
  const KeypadCase& c = GetParam();
  NumericFieldPtr field = makeField(c.start, 3);
  app.tapAt(kFieldCentre);
  tapKeys(c.keys);
  EXPECT_EQ(field->text(), c.text);
  // The first event is the Began from the tap, so one is taken off: four events mean three edits.
  EXPECT_EQ(static_cast<int>(events.size()) - 1, c.edits);
  for (std::size_t i = 1; i < events.size(); ++i) EXPECT_EQ(events[i].phase, FieldPhase::Edited);
  // EXPECT does not stop the test, and back() on an empty vector is undefined. With no edits the
  // last event is Began, which carries the starting text.
  if (!events.empty()) {
    EXPECT_EQ(events.back().text, c.text);
  }
  EXPECT_TRUE(field->editing());
}

// DeleteThenRoomAgain starts full at 3: 8 is refused without an event, DEL gives "99" and the
// second 8 gives "998", so 2 edits. DeleteRemovesTheLast goes "7", "73", "7", where the delete
// counts too, so 3. StopsAtMaxLength counts the first three digits and neither of the last two.
INSTANTIATE_TEST_SUITE_P(Keys, NumericFieldKeypad,
                         ::testing::Values(KeypadCase{"Digits", "", {"4", "0", "2"}, "402", 3},
                                           KeypadCase{"AppendsToTheText", "1", {"5"}, "15", 1},
                                           KeypadCase{"DeleteRemovesTheLast", "", {"7", "3", "DEL"}, "7", 3},
                                           KeypadCase{"DeleteOnEmptyDoesNothing", "", {"DEL", "DEL"}, "", 0},
                                           KeypadCase{"StopsAtMaxLength", "", {"1", "2", "3", "4", "5"}, "123", 3},
                                           KeypadCase{"DeleteThenRoomAgain", "999", {"8", "DEL", "8"}, "998", 2}),
                         [](const ::testing::TestParamInfo<KeypadCase>& info) { return std::string(info.param.name); });

TEST_F(NumericFieldTest, SubmitReportsAndHidesTheKeypad) {
  NumericFieldPtr field = makeField("");
  app.tapAt(kFieldCentre);
  tapKeys({"2", "5", "OK"});
  // OK ends the editing with Submitted alone; no Ended follows, so a handler for leaving the field
  // must deal with both.
  EXPECT_EQ(phases(), (std::vector<FieldPhase>{FieldPhase::Began, FieldPhase::Edited, FieldPhase::Edited,
                                               FieldPhase::Submitted}));
  EXPECT_EQ(events.back().text, "25");
  EXPECT_FALSE(field->editing());
  EXPECT_FALSE(field->keypadShown());
  EXPECT_FALSE(app.showsText("OK"));
}

TEST_F(NumericFieldTest, TapOutsideEndsEditingAndStillReachesWhatIsThere) {
  NumericFieldPtr field = makeField("4");
  int presses = 0;
  ButtonOptions options;
  options.label = "buy";
  options.x = 900;
  options.y = 200;
  options.onRelease = [&] { ++presses; };
  ButtonPtr buy = newButton(options);
  app.tapAt(kFieldCentre);
  app.tap("7");
  // The button stands clear of the field and the keypad. One tap does two things here: it ends the
  // editing with Ended, not Submitted, and it still works the button.
  app.tap("buy");
  EXPECT_EQ(phases(), (std::vector<FieldPhase>{FieldPhase::Began, FieldPhase::Edited, FieldPhase::Ended}));
  EXPECT_EQ(events.back().text, "47");
  EXPECT_FALSE(field->keypadShown());
  EXPECT_EQ(presses, 1) << "the tap that ends editing also presses the button it lands on";
}

TEST_F(NumericFieldTest, TapsOnTheFieldOrBetweenKeysKeepEditing) {
  NumericFieldPtr field = makeField();
  app.tapAt(kFieldCentre);
  app.tapAt(kFieldCentre);
  app.tapAt({640, kScreenHeight - 8});  // the keypad's panel below the keys
  EXPECT_TRUE(field->editing());
  EXPECT_EQ(phases(), std::vector<FieldPhase>{FieldPhase::Began});
}

TEST_F(NumericFieldTest, PhysicalKeysEditWhileEditing) {
  NumericFieldPtr field = makeField("", 4);
  app.tapAt(kFieldCentre);
  // The text grows "5", "57", "570", "5700"; Backspace makes it "570", the letter is ignored and 9
  // gives "5709". Length 4 leaves no room beyond that, so without the Backspace the 9 would be
  // refused.
  for (int key : {SDLK_5, SDLK_KP_7, SDLK_0, SDLK_KP_0, SDLK_BACKSPACE, SDLK_a, SDLK_9}) dispatchKey(key);
  EXPECT_EQ(field->text(), "5709");
  dispatchKey(SDLK_KP_ENTER);
  EXPECT_EQ(events.back().phase, FieldPhase::Submitted);
  EXPECT_FALSE(field->keypadShown());
  // A new tap is needed because submitting ended the editing. It adds a Began, so the Submitted
  // found at the back next is a new one.
  app.tapAt(kFieldCentre);
  dispatchKey(SDLK_RETURN);
  EXPECT_EQ(events.back().phase, FieldPhase::Submitted);
  app.tapAt(kFieldCentre);
  dispatchKey(SDLK_ESCAPE);
  EXPECT_EQ(events.back().phase, FieldPhase::Ended);
}

TEST_F(NumericFieldTest, ADigitTypedWithoutATapStartsTheEditingAsATapWould) {
  NumericFieldPtr field = makeField("4", 4);
  // false tells the caller that the key was not used. Return and Escape mean something only while
  // editing is on.
  for (int key : {SDLK_a, SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE}) EXPECT_FALSE(dispatchKey(key)) << key;
  EXPECT_FALSE(field->editing()) << "only digits and Backspace start it";
  // One key press both opens the editing and is typed: Began, then Edited, and "4" becomes "42".
  EXPECT_TRUE(dispatchKey(SDLK_KP_2));
  EXPECT_TRUE(field->keypadShown());
  EXPECT_EQ(phases(), (std::vector<FieldPhase>{FieldPhase::Began, FieldPhase::Edited}));
  EXPECT_EQ(field->text(), "42") << "an unselected text is typed on";
  dispatchKey(SDLK_RETURN);
  EXPECT_EQ(events.back().phase, FieldPhase::Submitted);
  // Submitting closed the editing, so Backspace starts it again and also deletes: "42" becomes
  // "4".
  dispatchKey(SDLK_BACKSPACE);
  EXPECT_TRUE(field->editing());
  EXPECT_EQ(field->text(), "4");
}

// Where the screen's controls would not take a tap, the keys find no field either.
TEST_F(NumericFieldTest, TypingReachesNoFieldHiddenOrBehindAPopup) {
  NumericFieldPtr field = makeField("4", 4);
  field->setVisible(false);
  EXPECT_FALSE(dispatchKey(SDLK_7));
  field->setVisible(true);
  // The field is visible again, so only the popup can hold the key back now.
  PopupPtr popup = newPopup({});
  EXPECT_FALSE(dispatchKey(SDLK_7));
  EXPECT_EQ(field->text(), "4");
  EXPECT_TRUE(events.empty());
  remove(popup);
  EXPECT_TRUE(dispatchKey(SDLK_7));
  EXPECT_EQ(field->text(), "47");
}

TEST_F(NumericFieldTest, OfTwoFieldsTheFrontOneTakesTheTyping) {
  NumericFieldPtr behind = makeField("1");
  // Made later under the same default parent, so it lies in front of the other even though it
  // stands lower on the screen.
  NumericFieldPtr front = newNumericField({.x = 300, .y = 400, .text = "2"});
  dispatchKey(SDLK_5);
  EXPECT_EQ(front->text(), "25");
  EXPECT_EQ(behind->text(), "1");
}

// A selected text and the keys or taps that come to it.
struct SelectedCase {
  const char* name;
  std::function<void(TestApp&)> act;
  std::string text;
};

class NumericFieldSelected : public NumericFieldTest, public ::testing::WithParamInterface<SelectedCase> {
 protected:
  // A visible cyan box behind the whole text (the caret is cyan too, but a thin line).
  static const DisplayObject* highlight(const NumericField& field) {
    const Rect text = testing::objectsIn<Text>(field).front()->screenBounds();
    for (const auto* box : testing::objectsIn<Box>(field, true)) {
      const Rect r = box->screenBounds();
      // Width decides: for text from 310 to 330 a box from 305 to 335 passes, while a caret from
      // 331 to 333 fails at r.x <= text.x.
      if (box->fill() == kAccentCyan && r.x <= text.x && r.x + r.w >= text.x + text.w) return box;
    }
    return nullptr;
  }
};

TEST_P(NumericFieldSelected, TheFirstKeyReplacesTheTextAndATapEditsItAsItStands) {
  NumericFieldPtr field = makeField("1", 4, true);
  // Checked before acting, or the later check that the highlight is gone could pass with none ever
  // shown.
  ASSERT_NE(highlight(*field), nullptr) << "the selected text stands on a highlight";
  EXPECT_EQ(testing::objectsIn<Text>(*field).front()->style().color, kBlack);
  GetParam().act(app);
  EXPECT_EQ(field->text(), GetParam().text);
  EXPECT_EQ(highlight(*field), nullptr) << "the selection is gone";
  // After Backspace the text is empty, yet front() still needs a Text here, so the field must keep
  // that object.
  EXPECT_EQ(testing::objectsIn<Text>(*field).front()->style().color, kWhite);
}

// Starting from "1", a typed 7 replaces it and the next key, 1, is appended to give "71": one key
// uses up the selection. A tap drops the selection first, so 5 is appended and gives "15".
// Backspace leaves "", which for a single character is also what an ordinary delete would give.
INSTANTIATE_TEST_SUITE_P(Keys, NumericFieldSelected,
                         ::testing::Values(SelectedCase{"ADigitKey", [](TestApp&) { dispatchKey(SDLK_7); }, "7"},
                                           SelectedCase{"TwoDigitKeys",
                                                        [](TestApp&) {
                                                          dispatchKey(SDLK_7);
                                                          dispatchKey(SDLK_KP_1);
                                                        },
                                                        "71"},
                                           SelectedCase{"Backspace", [](TestApp&) { dispatchKey(SDLK_BACKSPACE); }, ""},
                                           SelectedCase{"ATapThenAKeypadDigit",
                                                        [](TestApp& app) {
                                                          app.tapAt(kFieldCentre);
                                                          app.tap("5");
                                                        },
                                                        "15"},
                                           SelectedCase{"ATapThenADigitKey",
                                                        [](TestApp& app) {
                                                          app.tapAt(kFieldCentre);
                                                          dispatchKey(SDLK_5);
                                                        },
                                                        "15"}),
                         [](const ::testing::TestParamInfo<SelectedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(NumericFieldTest, TextSetFromCodeStaysSelectedUntilTyped) {
  NumericFieldPtr field = makeField("1", 4, true);
  // Replaces the text but keeps the selection, so 9 gives "9" and not "39".
  field->setText("3");
  dispatchKey(SDLK_9);
  EXPECT_EQ(field->text(), "9");
}

TEST_F(NumericFieldTest, SetTextAndEndEditingFromCode) {
  NumericFieldPtr field = makeField();
  // Code may set what keys cannot: a letter key is ignored, but letters pass here. No event is
  // sent, so a caller that sets the text gets no echo of it.
  field->setText("abc");
  EXPECT_EQ(field->text(), "abc");
  EXPECT_TRUE(app.showsText("abc"));
  EXPECT_TRUE(events.empty());
  field->beginEditing();
  field->endEditing();
  field->endEditing();
  EXPECT_EQ(phases(), (std::vector<FieldPhase>{FieldPhase::Began, FieldPhase::Ended}));
  EXPECT_FALSE(field->keypadShown());
}

TEST_F(NumericFieldTest, EditingAnotherFieldEndsTheFirst) {
  NumericFieldPtr first = makeField("1");
  std::vector<FieldPhase> second;
  NumericFieldOptions options;
  options.x = 300;
  options.y = 350;
  options.onEvent = [&](const NumericFieldEvent& event) { second.push_back(event.phase); };
  NumericFieldPtr other = newNumericField(options);
  app.tapAt(kFieldCentre);
  // The same offset inside the second field as kFieldCentre has in the first: 300 + 100, 350 + 30.
  app.tapAt({400, 380});
  EXPECT_EQ(phases(), (std::vector<FieldPhase>{FieldPhase::Began, FieldPhase::Ended}));
  EXPECT_EQ(second, std::vector<FieldPhase>{FieldPhase::Began});
  EXPECT_TRUE(other->keypadShown());
  app.tap("3");
  EXPECT_EQ(other->text(), "3");
  EXPECT_EQ(first->text(), "1");
}

// The popup that holds the field closes from the field's own callback.
TEST_F(NumericFieldTest, CallbackMayRemoveThePopupHoldingTheField) {
  for (FieldPhase closeOn : {FieldPhase::Edited, FieldPhase::Submitted, FieldPhase::Ended}) {
    GroupPtr popup = newGroup();
    NumericFieldPtr field;
    NumericFieldOptions options;
    options.x = 300;
    options.y = 200;
    options.onEvent = [&](const NumericFieldEvent& event) {
      if (event.phase != closeOn) return;
      // The field goes before the group that holds it, while its own callback is still running.
      // remove also empties the handle, which is checked below.
      remove(field);
      remove(popup);
    };
    field = newNumericField(options, popup.get());
    app.tapAt(kFieldCentre);
    // Ended needs a tap outside the field and keypad; the other two come from keys. For Submitted
    // the 8 first sends Edited, which the callback lets pass.
    if (closeOn == FieldPhase::Ended) {
      app.tapAt({1000, 100});
    } else {
      app.tap("8");
      if (closeOn == FieldPhase::Submitted) app.tap("OK");
    }
    EXPECT_EQ(field, nullptr);
    EXPECT_FALSE(app.showsText("OK")) << "the keypad goes with the field";
    // Editing has gone with the field, so this key must find nothing to type into.
    dispatchKey(SDLK_1);
  }
}

TEST_F(NumericFieldTest, RemovingAnEditedFieldTakesTheKeypadAway) {
  NumericFieldPtr field = makeField();
  app.tapAt(kFieldCentre);
  // No callback and no endEditing here: removal alone must close the keypad.
  remove(field);
  EXPECT_FALSE(app.showsText("OK"));
  // A key, then a tap low on the screen where the keypad was. Nothing is checked after them; they
  // need only run through without reaching the removed field.
  dispatchKey(SDLK_1);
  app.tapAt({640, 650});
}

}  // namespace
}  // namespace quorvane::platform
