// One-line numeric field with an on-screen digit keypad. While a field is edited the keypad lies
// along the bottom of the screen in front of everything, and a transparent catcher over the rest
// of the screen notices a touch outside the field and the keypad, which ends the editing. The
// catcher lets that touch go on to whatever lies beneath, so the player's tap still counts.
// A field whose text starts selected shows it on a highlight until a key is typed, which then
// replaces it; a tap on the field drops the selection and edits as ever.
#include <SDL_keycode.h>

#include <array>
#include <string>

#include "platform/controls_internal.h"

namespace quorvane::platform {

namespace {

constexpr float kPadding = 14;
constexpr float kCaretWidth = 3;
constexpr Color kEditingFill{149, 252, 246, 30};
constexpr Color kSelectionFill = kAccentCyan;  // the selected digits are drawn black on it
constexpr float kSelectionMargin = 5;

// The keypad: one row of big keys along the bottom of the screen.
constexpr float kKeypadHeight = 150;
constexpr float kKeyGap = 12;
constexpr float kKeyMargin = 20;
constexpr float kKeyTop = 28;
constexpr float kKeyHeight = 102;
constexpr Color kSubmitFill{18, 92, 104, 255};

enum class KeyAction { Digit, Delete, Submit };
struct KeySpec {
  const char* label;
  KeyAction action;
};
constexpr std::array<KeySpec, 12> kKeys{{{"1", KeyAction::Digit},
                                         {"2", KeyAction::Digit},
                                         {"3", KeyAction::Digit},
                                         {"4", KeyAction::Digit},
                                         {"5", KeyAction::Digit},
                                         {"6", KeyAction::Digit},
                                         {"7", KeyAction::Digit},
                                         {"8", KeyAction::Digit},
                                         {"9", KeyAction::Digit},
                                         {"0", KeyAction::Digit},
                                         {"DEL", KeyAction::Delete},
                                         {"OK", KeyAction::Submit}}};

// The field being edited; at most one at a time.
std::weak_ptr<DisplayObject> editingField;

}  // namespace

struct NumericField::State {
  NumericFieldOptions options;
  std::string text;
  bool editing = false;
  bool selected = false;  // the first key typed replaces the whole text
  BoxPtr frame;
  BoxPtr selection;  // behind the digits while selected
  TextPtr label;
  BoxPtr caret;
  BoxPtr hitBox;
  int touch = -1;     // the touch that pressed the field
  int keyTouch = -1;  // the touch that pressed a key of the keypad
  GroupPtr keypad;    // on the stage while editing
  BoxPtr catcher;     // on the stage while editing
};

namespace {

using State = NumericField::State;

void showSelection(State& s) {
  const bool shown = s.selected && !s.text.empty();
  s.selection->setVisible(shown);
  s.label->setColor(shown ? kBlack : s.options.color);
  const Vec2 text = s.label->size();
  s.selection->setSize(text.x + 2 * kSelectionMargin, text.y);
  s.selection->setPosition(kPadding - kSelectionMargin, s.options.height / 2);
}

void refresh(State& s) {
  s.label->setText(s.text);
  showSelection(s);
  s.frame->setVisible(s.options.frame);
  s.frame->setFill(s.editing ? kEditingFill : controls::kTransparent);
  s.frame->setStroke(s.editing ? kAccentCyan : controls::kDimStroke, s.editing ? 2.0f : 1.5f);
  s.caret->setVisible(s.editing);
  s.caret->setPosition(kPadding + s.label->size().x + 2, s.options.height / 2);
}

void report(const State& s, NumericFieldEvent::Phase phase) {
  const auto onEvent = s.options.onEvent;  // a copy: the callback may remove the field
  if (onEvent) onEvent(NumericFieldEvent{phase, s.text});
}

void hideKeypad(State& s) {
  if (s.keypad && s.keypad->parent()) removeObject(*s.keypad);
  if (s.catcher && s.catcher->parent()) removeObject(*s.catcher);
  s.keypad.reset();
  s.catcher.reset();
}

// Stops editing without a report; true when the field was being edited.
bool stopEditing(State& s) {
  if (!s.editing) return false;
  s.editing = false;
  hideKeypad(s);
  refresh(s);
  return true;
}

// The first key typed at a selected text replaces it.
void dropSelectedText(State& s) {
  if (!s.selected) return;
  s.selected = false;
  s.text.clear();
}

void appendDigit(State& s, char digit) {
  dropSelectedText(s);
  if (s.text.size() >= s.options.maxLength) return;
  s.text += digit;
  refresh(s);
  report(s, NumericFieldEvent::Phase::Edited);
}

void deleteDigit(State& s) {
  if (s.selected) {
    dropSelectedText(s);
  } else {
    if (s.text.empty()) return;
    s.text.pop_back();
  }
  refresh(s);
  report(s, NumericFieldEvent::Phase::Edited);
}

void submit(State& s) {
  if (stopEditing(s)) report(s, NumericFieldEvent::Phase::Submitted);
}

// Runs a key of the keypad or the keyboard on the field being edited.
void pressKey(NumericField& field, State& s, const KeySpec& key) {
  if (!s.editing) return;
  if (!field.onStage()) {  // the field went away without ending its editing
    stopEditing(s);
    return;
  }
  switch (key.action) {
    case KeyAction::Digit: appendDigit(s, key.label[0]); break;
    case KeyAction::Delete: deleteDigit(s); break;
    case KeyAction::Submit: submit(s); break;
  }
}

// ---- the keypad

// Raw pointers: the key's own handler holds this, and the key owns the handler.
struct KeyLook {
  Box* face = nullptr;
  Text* label = nullptr;
  Color fill;
};

void showKeyPressed(const KeyLook& look, bool pressed) {
  look.face->setFill(pressed ? controls::kKeyPressedFill : look.fill);
  look.label->setColor(pressed ? kBlack : kWhite);
}

bool handleKeyTouch(NumericField& field, State& s, const KeySpec& key, const KeyLook& look, const TouchEvent& event) {
  const bool onKey = touchIsOn(*look.face, event.pos);
  if (event.phase == TouchPhase::Began) {
    setFocus(*look.face, event.id);
    s.keyTouch = event.id;
  } else if (event.id != s.keyTouch) {
    return true;
  }
  const bool ended = event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled;
  showKeyPressed(look, onKey && !ended);
  if (ended) s.keyTouch = -1;
  if (event.phase == TouchPhase::Ended && onKey) pressKey(field, s, key);
  return true;
}

void buildKey(NumericField& field, State& s, Group& pad, std::size_t index, float x, float width) {
  const KeySpec& key = kKeys[index];
  const bool digit = key.action == KeyAction::Digit;
  controls::addGlow(pad, {x, kKeyTop, width, kKeyHeight}, controls::kGlow, 2, 2);
  KeyLook look;
  look.fill = key.action == KeyAction::Submit ? kSubmitFill : controls::kKeyFill;
  BoxPtr face = newBox(x, kKeyTop, width, kKeyHeight, &pad);
  face->setStroke(controls::kDimStroke, 2);
  TextStyle style{"Nakki LDR", digit ? 60.0f : 44.0f, kWhite, TextAlign::Center, 0};
  TextPtr label = newText(key.label, style, x + width / 2, kKeyTop + kKeyHeight / 2, &pad);
  label->setAnchor(0.5f, 0.5f);
  look.face = face.get();
  look.label = label.get();
  showKeyPressed(look, false);
  std::weak_ptr<DisplayObject> weak = field.weak_from_this();
  face->setTouchHandler([weak, state = &s, &key, look](const TouchEvent& event) {
    auto self = controls::lockControl<NumericField>(weak);
    return self ? handleKeyTouch(*self, *state, key, look, event) : true;
  });
}

GroupPtr newKeypad(NumericField& field, State& s) {
  GroupPtr pad = newGroup(nullptr);
  pad->setPosition(0, kScreenHeight - kKeypadHeight);
  BoxPtr panel = newBox(0, 0, kScreenWidth, kKeypadHeight, pad.get());
  panel->setFill(controls::kPanelFill);
  panel->setTouchHandler([](const TouchEvent&) { return true; });  // touches between keys stop here
  panel->setTouchSurface(true);                                    // once no key's touch zone holds them
  controls::addGlowLine(*pad, {0, 0, kScreenWidth, 2}, kAccentCyan);
  const float count = static_cast<float>(kKeys.size());
  const float width = (kScreenWidth - 2 * kKeyMargin - (count - 1) * kKeyGap) / count;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    buildKey(field, s, *pad, i, kKeyMargin + static_cast<float>(i) * (width + kKeyGap), width);
  }
  return pad;
}

// A touch that begins outside the field and the keypad ends the editing and goes on to what lies
// beneath the catcher. Within the field's touch zone a touch is the field's, unless another
// control is drawn where it lands.
BoxPtr newCatcher(NumericField& field, State& s) {
  BoxPtr catcher = controls::newHitBox(0, 0, kScreenWidth, kScreenHeight, nullptr);
  catcher->setTouchSurface(true);  // the controls behind it keep their touch zones
  std::weak_ptr<DisplayObject> weak = field.weak_from_this();
  catcher->setTouchHandler([weak, state = &s](const TouchEvent& event) {
    auto self = controls::lockControl<NumericField>(weak);
    if (!self || event.phase != TouchPhase::Began) return false;
    if (self->onStage() && touchIsOn(*state->hitBox, event.pos)) return false;
    self->endEditing();
    return false;
  });
  return catcher;
}

// ---- the field itself

bool handleFieldTouch(NumericField& field, State& s, const TouchEvent& event) {
  if (event.phase == TouchPhase::Began) {
    setFocus(*s.hitBox, event.id);
    s.touch = event.id;
    return true;
  }
  if (event.id != s.touch) return true;
  const bool released = event.phase == TouchPhase::Ended && touchIsOn(*s.hitBox, event.pos);
  if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) s.touch = -1;
  if (released) {
    s.selected = false;
    field.beginEditing();
  }
  return true;
}

void buildField(NumericField& field, State& s) {
  const NumericFieldOptions& o = s.options;
  s.frame = newBox(0, 0, o.width, o.height, &field);
  s.selection = newBox(0, 0, 0, 0, &field);
  s.selection->setAnchor(0, 0.5f);
  s.selection->setFill(kSelectionFill);
  TextStyle style{o.font, o.fontSize, o.color, TextAlign::Left, 0};
  s.label = newText(s.text, style, kPadding, o.height / 2, &field);
  s.label->setAnchor(0, 0.5f);
  s.caret = newBox(0, 0, kCaretWidth, o.fontSize * 0.9f, &field);
  s.caret->setAnchor(0, 0.5f);
  s.caret->setFill(kAccentCyan);
  s.hitBox = controls::newHitBox(0, 0, o.width, o.height, &field);
  std::weak_ptr<DisplayObject> weak = field.weak_from_this();
  s.hitBox->setTouchHandler([weak, state = &s](const TouchEvent& event) {
    auto self = controls::lockControl<NumericField>(weak);
    return self ? handleFieldTouch(*self, *state, event) : false;
  });
}

// Keyboard keys and the keypad keys they stand for.
struct KeyboardKey {
  int keycode;
  std::size_t keypadKey;
};
constexpr std::array<KeyboardKey, 25> kKeyboard{{
    {SDLK_1, 0},          {SDLK_2, 1},
    {SDLK_3, 2},          {SDLK_4, 3},
    {SDLK_5, 4},          {SDLK_6, 5},
    {SDLK_7, 6},          {SDLK_8, 7},
    {SDLK_9, 8},          {SDLK_0, 9},
    {SDLK_KP_1, 0},       {SDLK_KP_2, 1},
    {SDLK_KP_3, 2},       {SDLK_KP_4, 3},
    {SDLK_KP_5, 4},       {SDLK_KP_6, 5},
    {SDLK_KP_7, 6},       {SDLK_KP_8, 7},
    {SDLK_KP_9, 8},       {SDLK_KP_0, 9},
    {SDLK_BACKSPACE, 10}, {SDLK_KP_BACKSPACE, 10},
    {SDLK_RETURN, 11},    {SDLK_RETURN2, 11},
    {SDLK_KP_ENTER, 11},
}};

}  // namespace

NumericField::NumericField() : state_(std::make_unique<State>()) {}
NumericField::~NumericField() { hideKeypad(*state_); }

void NumericField::removedFromScreen() { stopEditing(*state_); }

NumericFieldPtr newNumericField(const NumericFieldOptions& options, Group* parent) {
  NumericFieldPtr field(new NumericField());
  State& s = *field->state_;
  s.options = options;
  s.text = options.text;
  s.selected = options.selected;
  field->debugName_ = "numeric field";
  field->setPosition(options.x, options.y);
  buildField(*field, s);
  refresh(s);
  (parent ? *parent : stage()).insert(field);
  std::weak_ptr<DisplayObject> weak = field->weak_from_this();
  setShortcut(*field, Shortcut::typing, [weak] {
    if (auto self = controls::lockControl<NumericField>(weak)) self->beginEditing();
  });
  return field;
}

const std::string& NumericField::text() const { return state_->text; }
bool NumericField::editing() const { return state_->editing; }
bool NumericField::keypadShown() const { return state_->keypad != nullptr; }

void NumericField::setText(const std::string& text) {
  state_->text = text;
  refresh(*state_);
}

void NumericField::beginEditing() {
  State& s = *state_;
  if (s.editing) return;
  auto self = controls::lockControl<NumericField>(weak_from_this());
  if (auto other = controls::lockControl<NumericField>(editingField); other && other != self) other->endEditing();
  s.editing = true;
  editingField = weak_from_this();
  s.catcher = newCatcher(*this, s);
  s.keypad = newKeypad(*this, s);
  refresh(s);
  report(s, NumericFieldEvent::Phase::Began);
}

void NumericField::endEditing() {
  auto self = controls::lockControl<NumericField>(weak_from_this());
  if (stopEditing(*state_)) report(*state_, NumericFieldEvent::Phase::Ended);
}

namespace {

const KeySpec* keypadKeyOf(int sdlKeycode) {
  for (const KeyboardKey& key : kKeyboard)
    if (key.keycode == sdlKeycode) return &kKeys[key.keypadKey];
  return nullptr;
}

// A digit or Backspace with no field being edited starts the front-most field's editing, as a
// tap on it would, where the screen's controls would take a tap (not behind a popup).
NumericFieldPtr fieldStartedByTyping(int sdlKeycode) {
  const KeySpec* key = keypadKeyOf(sdlKeycode);
  if (!key || key->action == KeyAction::Submit || !pressShortcut(Shortcut::typing)) return nullptr;
  return controls::lockControl<NumericField>(editingField);
}

}  // namespace

bool dispatchKey(int sdlKeycode) {
  auto field = controls::lockControl<NumericField>(editingField);
  if (!field || !field->editing()) field = fieldStartedByTyping(sdlKeycode);
  if (!field || !field->editing()) return false;
  if (sdlKeycode == SDLK_ESCAPE) {
    field->endEditing();
    return true;
  }
  if (const KeySpec* key = keypadKeyOf(sdlKeycode)) pressKey(*field, *field->state_, *key);
  return true;
}

}  // namespace quorvane::platform
