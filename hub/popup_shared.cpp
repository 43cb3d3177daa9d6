#include "hub/popup_shared.h"

#include <utility>

namespace quorvane {

using namespace quorvane::platform;

PopupObjects popupObjects;

namespace {

constexpr float kTitleSize = 50;
constexpr float kTextSize = 30;

}  // namespace

ImagePtr popupNewTouchBlocker(const std::string& file) {
  ImagePtr image = newImage(file, 0, 0);
  image->setTouchHandler([](const TouchEvent&) { return true; });
  return image;
}

void popupShowPanel(const std::string& file) {
  remove(popupObjects.panel);
  popupObjects.panel = popupNewTouchBlocker(file);
}

void popupShowTitle(const std::string& title, Vec2 topLeft) {
  remove(popupObjects.title);
  TextStyle style{.font = "Nakki LDR", .size = kTitleSize, .color = kWhite};
  popupObjects.title = newText(title, style, topLeft.x, topLeft.y);
}

void popupShowText(const std::string& text, const PopupTextArea& area) {
  popupRemoveText();
  popupObjects.textArea = newScrollArea(
      {.x = kPopupTextX, .y = kPopupTextY, .width = area.width, .height = area.height, .mask = area.mask});
  TextStyle style{.font = "Tektrron", .size = kTextSize, .color = kWhite, .wrapWidth = area.width};
  popupObjects.text = newText(text, style, 0, 0);
  popupObjects.textArea->insertContent(popupObjects.text);
}

void popupShowCloseButton(std::function<void()> onRelease) {
  remove(popupObjects.closeButton);
  ButtonOptions options;
  options.image = options.pressedImage = "popup_button_close.png";
  options.x = kPopupClosePosition.x;
  options.y = kPopupClosePosition.y;
  options.onRelease = std::move(onRelease);
  popupObjects.closeButton = newButton(options);
}

void popupShowButton(PopupSide side, const std::string& label, std::function<void()> onRelease,
                     const PopupButtonRow& row) {
  ButtonPtr& button = side == PopupSide::Left ? popupObjects.leftButton : popupObjects.rightButton;
  remove(button);
  ButtonOptions options;
  options.image = "ui_combat_button.png";
  options.pressedImage = "ui_combat_button_pressed.png";
  options.label = label;
  options.x = side == PopupSide::Left ? row.leftX : row.rightX;
  options.y = row.y;
  options.onRelease = std::move(onRelease);
  button = newButton(options);
}

void popupRemoveText() {
  remove(popupObjects.text);
  remove(popupObjects.textArea);
}

}  // namespace quorvane
