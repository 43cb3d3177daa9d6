#pragma once
// The popup piece: one group laid over whatever is shown, holding, back to front, a backdrop that
// takes every touch and wheel movement over the whole screen (whatever picture it shows, or none),
// an optional full-screen picture, the panel picture, a title, a text that scrolls and a row of
// buttons. A popup is removed whole by removing its handle, so popups stack over one another and
// none leaves a piece behind. The caller's own controls go into the popup as into any group.
// Keys stop at a popup too: Escape and Enter reach only its own shortcuts, and when exactly one of
// its buttons is not its back button (Escape), Enter presses that one.
//
//   PopupPtr popup = newPopup({.panel = "panel.png", .title = {"Notice", style, {102, 52}},
//                              .buttons = {{.label = "okay", .cue = click, .action = close}}});
//   newSlider({...}, popup.get());   // extra controls live and die with the popup
//   remove(popup);                   // everything goes, harmless when already gone
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/display.h"

namespace quorvane::platform {

struct PopupTitle {
  std::string text{};  // empty: no title
  TextStyle style{};
  Vec2 topLeft{};
};

// A vertical scroll area holding one text wrapped at the area's width.
struct PopupText {
  std::string text{};
  Rect area{};         // height 0: no text area at all
  std::string mask{};  // as ScrollAreaOptions
  TextStyle style{};   // wrapWidth is set to the area's width
};

// A button of the popup. The cue (its sound, the caller's) runs first, then the action; both
// when a touch that pressed it is released on it. The action may remove the popup.
struct PopupButton {
  std::string label{};
  std::function<void()> cue{};
  std::function<void()> action{};
  ButtonOptions look{};  // images, font and position; its onRelease is replaced by cue + action
};

struct PopupOptions {
  std::string picture{};  // a full-screen picture behind the panel; empty: none
  std::string panel{};    // the panel picture, top-left at (0, 0); empty: none
  PopupTitle title{};
  // "= PopupText()", not "{}": GCC 12 at -O3 otherwise reads the text style's font as
  // uninitialised in callers' designated initializers that leave the text out
  // (-Wmaybe-uninitialized).
  PopupText text = PopupText();
  std::vector<PopupButton> buttons{};
  // Sees every touch phase that reaches the backdrop (the backdrop takes it either way).
  std::function<void(const TouchEvent&)> onBackdropTouch{};
};

class Popup : public Group {
 public:
  ScrollArea* textArea() const { return textArea_.get(); }
  Button* button(std::size_t index) const;  // in the order of PopupOptions::buttons; null past the end

 protected:
  Popup() = default;
  friend std::shared_ptr<Popup> newPopup(const PopupOptions&, Group*);

 private:
  ScrollAreaPtr textArea_;
  std::vector<ButtonPtr> buttons_;
};
using PopupPtr = std::shared_ptr<Popup>;

// Builds the popup in front of everything in parent (the stage when null).
PopupPtr newPopup(const PopupOptions& options, Group* parent = nullptr);

}  // namespace quorvane::platform
