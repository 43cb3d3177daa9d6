#pragma once
// The display objects that the game's popups share by name, and the pieces every popup is built
// from. Every popup lies on a full-screen panel that takes every touch, so only one popup can be
// open at a time and one set of handles serves them all: a popup builds its objects in these
// handles and its unload function removes the ones it built.
//
//   popupShowPanel("popup_combat.png");
//   popupShowTitle("Auto-Ignore");
//   popupShowText(question, {1076, 276, "mask1076x276.png"});
//   popupShowButton(PopupSide::Left, "yes", [] { ... });
//   ...
//   platform::remove(popupObjects.panel);   // each unload removes what it showed
#include <functional>
#include <string>

#include "platform/controls.h"
#include "platform/display.h"

namespace quorvane {

struct PopupObjects {
  platform::ImagePtr background;  // a full-screen backdrop behind the panel (settings)
  platform::ImagePtr panel;
  platform::TextPtr title;
  platform::ScrollAreaPtr textArea;
  platform::TextPtr text;  // the text inside textArea
  platform::ButtonPtr closeButton;
  platform::ButtonPtr leftButton;   // "yes", "save", ...
  platform::ButtonPtr rightButton;  // "no", "cancel", ...
};

// The shared handles of whichever popup is open.
extern PopupObjects popupObjects;

// Layout of the full-screen popup panels ("popup_info.png", "popup_combat.png"): the title in the
// panel's top-left corner above its divider line, the text area under it with a margin of 102 on
// either side, the close button in the panel's top-right corner and the action buttons in the
// tray along the bottom edge.
inline constexpr platform::Vec2 kPopupTitlePosition{102, 52};
inline constexpr float kPopupTextX = 102;
inline constexpr float kPopupTextY = 128;
inline constexpr float kPopupTextWidth = 1076;
inline constexpr platform::Vec2 kPopupClosePosition{1160, 80};  // centre of the close button

// Where the two bottom buttons stand: the centres of the left and the right one, on one line.
struct PopupButtonRow {
  float leftX = 0;
  float rightX = 0;
  float y = 0;
};
inline constexpr PopupButtonRow kPopupButtons{340, 940, 616};

// An image shown at the screen's top-left corner that answers every touch as handled and does
// nothing, so nothing behind it reacts while a popup is open.
platform::ImagePtr popupNewTouchBlocker(const std::string& file);

// The panel in popupObjects.panel (replacing any left over).
void popupShowPanel(const std::string& file);

// The title in "Nakki LDR" 50, white, at the panel's top left, in popupObjects.title.
void popupShowTitle(const std::string& title, platform::Vec2 topLeft = kPopupTitlePosition);

// A vertical scroll area under the title holding `text` in "Tektrron" 30, white, wrapped at the
// area's width, in popupObjects.textArea and popupObjects.text.
struct PopupTextArea {
  float width = kPopupTextWidth;
  float height = 0;
  std::string mask;
};
void popupShowText(const std::string& text, const PopupTextArea& area);

// The close button "popup_button_close.png" (one look for normal and pressed, no label) at the
// panel's top right, in popupObjects.closeButton. It acts when a touch that pressed it is
// released on it.
void popupShowCloseButton(std::function<void()> onRelease);

// One of the two bottom buttons ("ui_combat_button.png", pressed "ui_combat_button_pressed.png",
// label "Nakki LDR" 50, white, black while pressed), in popupObjects.leftButton or rightButton.
// A button of the same name left over from another popup is removed first.
enum class PopupSide { Left, Right };
void popupShowButton(PopupSide side, const std::string& label, std::function<void()> onRelease,
                     const PopupButtonRow& row = kPopupButtons);

// Removes the text area and the text inside it, each if it exists.
void popupRemoveText();

}  // namespace quorvane
