/*
 * Turns texts, callbacks and positions into the descriptions that the toolkit's newPopup takes.
 * Nothing is shown or stored here: the calling module passes the results on and keeps the popup's
 * handle itself.
 */
#include "hub/popup_shared.h"

#include <utility>

namespace quorvane {

using namespace quorvane::platform;

namespace {

constexpr float kTitleSize = 50;
constexpr float kTextSize = 30;

}  // namespace

PopupTitle popupTitle(const std::string& title, Vec2 topLeft) {
  return {.text = title, .style = {.font = "Nakki LDR", .size = kTitleSize, .color = kWhite}, .topLeft = topLeft};
}

PopupText popupText(const std::string& text, float height, const std::string& mask) {
  return {.text = text,
          .area = {kPopupTextX, kPopupTextY, kPopupTextWidth, height},
          .mask = mask,
          .style = {.font = "Tektrron", .size = kTextSize, .color = kWhite}};
}

PopupButton popupCloseButton(std::function<void()> cue, std::function<void()> action) {
  PopupButton button{.cue = std::move(cue), .action = std::move(action)};
  button.look.image = button.look.pressedImage = "popup_button_close.png";
  button.look.x = kPopupClosePosition.x;
  button.look.y = kPopupClosePosition.y;
  button.look.shortcut = platform::Shortcut::back;
  return button;
}

// The side only picks the x from the row; both buttons share its y, so their order in a popup's
// button list does not decide where they stand.
PopupButton popupTrayButton(PopupSide side, const std::string& label, std::function<void()> cue,
                            std::function<void()> action, const PopupButtonRow& row) {
  PopupButton button{.label = label, .cue = std::move(cue), .action = std::move(action)};
  button.look.image = "ui_combat_button.png";
  button.look.pressedImage = "ui_combat_button_pressed.png";
  button.look.x = side == PopupSide::Left ? row.leftX : row.rightX;
  button.look.y = row.y;
  return button;
}

// Takes and returns the button by value, so it can wrap a popupTrayButton call inside a button
// list.
PopupButton goesBack(PopupButton button) {
  button.look.shortcut = platform::Shortcut::back;
  return button;
}

}  // namespace quorvane
