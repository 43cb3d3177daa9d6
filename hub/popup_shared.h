#pragma once
// The look every game popup shares, as pieces for the toolkit's popup (platform/popup.h): the
// layout of the full-screen panels, the title, the scrolling text, the close button and the two
// tray buttons. A popup module keeps its one PopupPtr and removes it whole.
//
//   popup = platform::newPopup({.panel = "popup_combat.png",
//                               .title = popupTitle("Auto-Ignore"),
//                               .text = popupText(question, 276, "mask1076x276.png"),
//                               .buttons = {popupTrayButton(PopupSide::Left, "yes", playButton, answerYes)}});
//   platform::remove(popup);
#include <functional>
#include <string>

#include "hub/screen_layout.h"
#include "platform/display.h"
#include "platform/popup.h"

namespace quorvane {

// Layout of the full-screen popup panels ("popup_info.png", "popup_combat.png"): the title in the
// panel's top-left corner above its divider line, the text area under it with a margin of 102 on
// either side, the close button in the panel's top-right corner and the action buttons in the
// tray along the bottom edge.
inline constexpr platform::Vec2 kPopupTitlePosition{layout::kPopupTitle.x, layout::kPopupTitle.y};
inline constexpr float kPopupTextX = layout::kPopupText.x;
inline constexpr float kPopupTextY = layout::kPopupText.y;
inline constexpr float kPopupTextWidth = layout::kPopupText.w;
inline constexpr platform::Vec2 kPopupClosePosition{layout::kPopupCloseCentre.x, layout::kPopupCloseCentre.y};

// Where the two bottom buttons stand: the centres of the left and the right one, on one line.
struct PopupButtonRow {
  float leftX = 0;
  float rightX = 0;
  float y = 0;
};
inline constexpr PopupButtonRow kPopupButtons{layout::kPopupButtonLeftX, layout::kPopupButtonRightX,
                                              layout::kPopupButtonY};

// The title in "Nakki LDR" 50, white, at the panel's top left.
platform::PopupTitle popupTitle(const std::string& title, platform::Vec2 topLeft = kPopupTitlePosition);

// A vertical scroll area under the title holding `text` in "Tektrron" 30, white, wrapped at the
// area's width.
platform::PopupText popupText(const std::string& text, float height, const std::string& mask);

// The close button "popup_button_close.png" (one look for normal and pressed, no label) at the
// panel's top right.
platform::PopupButton popupCloseButton(std::function<void()> cue, std::function<void()> action);

// One of the two bottom buttons ("ui_combat_button.png", pressed "ui_combat_button_pressed.png",
// label "Nakki LDR" 50, white, black while pressed).
enum class PopupSide { Left, Right };
platform::PopupButton popupTrayButton(PopupSide side, const std::string& label, std::function<void()> cue,
                                      std::function<void()> action, const PopupButtonRow& row = kPopupButtons);

// The same button as a way back ("cancel", "no"): Escape presses it, like the close button. The
// popup's one other button, if it has only one, then answers Enter.
platform::PopupButton goesBack(platform::PopupButton button);

}  // namespace quorvane
