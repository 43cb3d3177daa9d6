// Push button: a normal and a pressed look with a centred label. It takes the focus of the touch
// that presses it, so it alone decides whether that touch is released on it.
#include <algorithm>

#include "platform/controls_internal.h"

namespace quorvane::platform {

namespace {

// Buttons without an image draw a box around their label.
constexpr float kChromePadPerSize = 0.68f;  // side padding, per unit of font size
constexpr float kChromeMinWidthPerSize = 2.4f;
constexpr float kChromeHeightPerSize = 1.35f;
// The glow layers of newChrome sit at insets 0, 2 and 4, so this must stay above 4 for them to
// show around the face.
constexpr float kChromeInset = 6;
constexpr Color kChromeFill{12, 34, 70, 240};
constexpr Color kChromePressedFill = kAccentCyan;

}  // namespace

struct Button::State {
  ButtonOptions options;
  ObjectPtr normalLook;
  ObjectPtr pressedLook;
  TextPtr label;
  BoxPtr hitBox;
  Vec2 size;
  bool enabled = true;
  bool pressed = false;
  // Moves and ends with any other id are ignored, so a second finger lifting elsewhere can't
  // release the button.
  int touch = -1;  // the touch that pressed it, -1 when none
};

namespace {

void showPressed(Button::State& s, bool pressed) {
  s.pressed = pressed;
  s.normalLook->setVisible(!pressed);
  s.pressedLook->setVisible(pressed);
  if (s.label) s.label->setColor(pressed ? s.options.pressedLabelColor : s.options.labelColor);
}

TextStyle labelStyle(const ButtonOptions& o) {
  TextStyle style;
  style.font = o.font;
  style.size = o.fontSize;
  style.color = o.labelColor;
  style.align = TextAlign::Center;
  return style;
}

Vec2 chromeSize(const ButtonOptions& o, Vec2 labelSize) {
  const float width = labelSize.x + 2 * kChromePadPerSize * o.fontSize;
  return {std::max(kChromeMinWidthPerSize * o.fontSize, width), o.fontSize * kChromeHeightPerSize};
}

// The drawn look: a face inset in the button's rectangle with a soft glow around it.
ObjectPtr newChrome(Group& button, Vec2 size, bool pressed) {
  GroupPtr chrome = newGroup(&button);
  // The translucent layers lie on top of each other, so the glow grows denser towards the face.
  for (int layer = 0; layer < 3; ++layer) {
    const float inset = 2.0f * static_cast<float>(layer);
    newBox(inset, inset, size.x - 2 * inset, size.y - 2 * inset, chrome.get())->setFill(controls::kGlow);
  }
  BoxPtr face = newBox(kChromeInset, kChromeInset, size.x - 2 * kChromeInset, size.y - 2 * kChromeInset, chrome.get());
  face->setFill(pressed ? kChromePressedFill : kChromeFill);
  face->setStroke(kAccentCyan, 2);
  return chrome;
}

// Needs s.label to exist, since a button without an image is measured from it, and sets s.size,
// which placeLabel and the hit box depend on.
void buildLooks(Button& button, Button::State& s) {
  const ButtonOptions& o = s.options;
  if (o.image.empty()) {
    s.size = chromeSize(o, s.label->size());
    s.normalLook = newChrome(button, s.size, false);
    s.pressedLook = newChrome(button, s.size, true);
  } else {
    ImagePtr normal = newImage(o.image, 0, 0, &button);
    // Without a pressed image both looks show the same picture, and only the label's colour tells
    // them apart.
    ImagePtr pressed = newImage(o.pressedImage.empty() ? o.image : o.pressedImage, 0, 0, &button);
    s.size = normal->size();
    s.normalLook = normal;
    s.pressedLook = pressed;
  }
  // The looks were added after the label and would cover it.
  button.toFront(*s.label);
}

void placeLabel(Button::State& s) {
  s.label->setAnchor(0.5f, 0.5f);
  s.label->setPosition(s.size.x / 2, s.size.y / 2);
}

// Still on it: on its hit box, which is the button's size, or in the hit box's touch zone.
bool onButton(const Button::State& s, Vec2 p) { return touchIsOn(*s.hitBox, p); }

// Runs no callback, so cancelling a touch or disabling the button ends a press without acting on
// it.
void releaseTouch(Button::State& s) {
  s.touch = -1;
  showPressed(s, false);
}

bool buttonBegan(Button& button, Button::State& s, const TouchEvent& event) {
  // An area still moving claims the touch before any button state changes, so the tap that stops a
  // scroll neither shows a press nor runs onPress.
  if (ScrollArea* area = controls::enclosingScrollArea(button)) {
    if (ScrollAreaAccess::touchBegan(*area, event)) return true;
  }
  setFocus(*s.hitBox, event.id);
  s.touch = event.id;
  showPressed(s, true);
  const std::function<void()> onPress = s.options.onPress;
  // Runs last, with the touch already recorded, so a callback that disables the button also ends
  // this press through setEnabled.
  if (onPress) onPress();
  return true;
}

void buttonMoved(Button& button, Button::State& s, const TouchEvent& event) {
  ScrollArea* area = controls::enclosingScrollArea(button);
  if (area && ScrollAreaAccess::wantsDrag(*area, event)) {
    ScrollAreaAccess::takeDrag(*area, event);  // cancels this button's touch
    return;
  }
  // Sliding off shows the normal look but keeps the touch, so sliding back on presses the button
  // again.
  showPressed(s, onButton(s, event.pos));
}

void buttonEnded(Button::State& s, const TouchEvent& event) {
  const bool released = onButton(s, event.pos);
  // The button is back at rest before onRelease runs, so the callback sees pressed() as false.
  releaseTouch(s);
  const std::function<void()> onRelease = s.options.onRelease;
  if (released && !s.options.actOnPress && onRelease) onRelease();
}

bool handleButtonTouch(Button& button, Button::State& s, const TouchEvent& event) {
  if (event.phase == TouchPhase::Began) return s.enabled && buttonBegan(button, s, event);
  // After a release or setEnabled(false) the stored id is -1, so late events of the old touch are
  // consumed without effect.
  if (event.id != s.touch) return true;
  switch (event.phase) {
    case TouchPhase::Moved: buttonMoved(button, s, event); break;
    case TouchPhase::Ended: buttonEnded(s, event); break;
    default: releaseTouch(s); break;
  }
  return true;
}

}  // namespace

Button::Button() : state_(std::make_unique<State>()) {}
Button::~Button() = default;

ButtonPtr newButton(const ButtonOptions& options, Group* parent) {
  ButtonPtr button(new Button());
  Button::State& s = *button->state_;
  s.options = options;
  button->debugName_ = options.label.empty() ? options.image : options.label;
  s.label = newText(options.label, labelStyle(options), 0, 0, button.get());
  buildLooks(*button, s);
  placeLabel(s);
  s.hitBox = controls::newHitBox(0, 0, s.size.x, s.size.y, button.get());
  // The button holds the hit box and the hit box holds this handler, so a strong pointer here
  // would keep the button alive forever.
  std::weak_ptr<DisplayObject> weak = button->weak_from_this();
  s.hitBox->setTouchHandler([weak](const TouchEvent& event) {
    auto self = controls::lockControl<Button>(weak);
    return self ? handleButtonTouch(*self, *self->state_, event) : false;
  });
  // A shortcut acts as a whole tap: onPress, then onRelease unless actOnPress is set. It takes no
  // focus and doesn't change the look.
  if (options.shortcut) {
    setShortcut(*button, *options.shortcut, [weak] {
      auto self = controls::lockControl<Button>(weak);
      if (!self || !self->enabled()) return;
      const ButtonOptions tap = self->state_->options;  // the actions may remove the button
      if (tap.onPress) tap.onPress();
      if (!tap.actOnPress && tap.onRelease) tap.onRelease();
    });
  }
  showPressed(s, false);
  button->setAnchor(options.anchorX, options.anchorY);
  button->setPosition(options.x, options.y);
  (parent ? *parent : stage()).insert(button);
  return button;
}

bool Button::pressed() const { return state_->pressed; }
const std::string& Button::label() const { return state_->options.label; }
bool Button::enabled() const { return state_->enabled; }

void Button::setLabel(const std::string& label) {
  state_->options.label = label;
  state_->label->setText(label);
  // The new text has another width, so it is centred again; the box and the hit box keep the size
  // they got at creation.
  placeLabel(*state_);
}

void Button::setEnabled(bool enabled) {
  state_->enabled = enabled;
  if (!enabled && state_->touch >= 0) {
    // Must come before releaseTouch, which resets the id needed here.
    releaseFocus(state_->touch);
    releaseTouch(*state_);
  }
}

}  // namespace quorvane::platform
