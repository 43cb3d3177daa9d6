#include "platform/popup.h"

#include <algorithm>
#include <utility>

namespace quorvane::platform {

namespace {

// The backdrop is a transparent box over the whole screen: it, not the pictures in front of it,
// takes the touches, so a popup blocks the screen below even when its art is partial, see-through
// or missing.
void addBackdrop(Popup& popup, std::function<void(const TouchEvent&)> observe) {
  BoxPtr backdrop = newBox(0, 0, kScreenWidth, kScreenHeight, &popup);
  backdrop->setFill({0, 0, 0, 0});
  backdrop->setTouchSurface(true);  // the popup's controls answer in their touch zones over it
  backdrop->setTouchHandler([observe = std::move(observe)](const TouchEvent& event) {
    if (observe) observe(event);
    return true;
  });
  backdrop->setWheelHandler([](float) { return true; });
}

void addPicture(Popup& popup, const std::string& file) {
  if (!file.empty()) newImage(file, 0, 0, &popup);
}

void addTitle(Popup& popup, const PopupTitle& title) {
  if (!title.text.empty()) newText(title.text, title.style, title.topLeft.x, title.topLeft.y, &popup);
}

ScrollAreaPtr addText(Popup& popup, const PopupText& text) {
  if (text.area.h <= 0) return nullptr;
  const Rect& a = text.area;
  ScrollAreaPtr area = newScrollArea({.x = a.x, .y = a.y, .width = a.w, .height = a.h, .mask = text.mask}, &popup);
  TextStyle style = text.style;
  style.wrapWidth = a.w;
  area->insertContent(newText(text.text, style, 0, 0));
  return area;
}

ButtonPtr addButton(Popup& popup, const PopupButton& button) {
  ButtonOptions options = button.look;
  options.label = button.label;
  options.onRelease = [cue = button.cue, action = button.action] {
    if (cue) cue();
    if (action) action();
  };
  return newButton(options, &popup);
}

// "okay" beside "cancel", "buy" beside a close cross and "cancel": the one button that is not a
// way back is the popup's answer. Two or more such buttons leave Enter to the caller.
void giveEnterToTheOnlyConfirmingButton(std::vector<PopupButton>& buttons) {
  const auto confirming = [](const PopupButton& b) { return b.look.shortcut != Shortcut::back; };
  if (std::count_if(buttons.begin(), buttons.end(), confirming) != 1) return;
  PopupButton& only = *std::find_if(buttons.begin(), buttons.end(), confirming);
  if (!only.look.shortcut) only.look.shortcut = Shortcut::confirm;
}

}  // namespace

Button* Popup::button(std::size_t index) const { return index < buttons_.size() ? buttons_[index].get() : nullptr; }

PopupPtr newPopup(const PopupOptions& options, Group* parent) {
  PopupPtr popup(new Popup());
  popup->debugName_ = "popup";
  (parent ? *parent : stage()).insert(popup);
  addBackdrop(*popup, options.onBackdropTouch);
  addPicture(*popup, options.picture);
  addPicture(*popup, options.panel);
  addTitle(*popup, options.title);
  popup->textArea_ = addText(*popup, options.text);
  setShortcutBarrier(*popup);
  std::vector<PopupButton> buttons = options.buttons;
  giveEnterToTheOnlyConfirmingButton(buttons);
  for (const PopupButton& button : buttons) popup->buttons_.push_back(addButton(*popup, button));
  return popup;
}

}  // namespace quorvane::platform
