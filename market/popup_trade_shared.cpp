#include "market/popup_trade_shared.h"

#include <algorithm>
#include <memory>

#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/popup.h"
#include "platform/timer.h"

namespace quorvane {

using namespace quorvane::platform;

namespace {

// The quantity row and the two action buttons on the shared popup layout. While the field is
// edited its keypad covers the lower 150 units of the screen, the panel's button tray with them;
// the buttons therefore stand above the tray, so "buy" can be pressed straight after typing.
constexpr float kTextHeight = 196;
constexpr float kQuantityY = 372;  // centre line of the quantity row
constexpr float kFieldWidth = 200;
constexpr float kFieldHeight = 60;
constexpr float kSmallButtonGap = 24;
constexpr float kSmallButtonWidth = 150;  // "ui_buysell_button.png"
constexpr float kActionButtonY = 484;

// The popup's root, which owns every object, and its state, from popupTradeAmount to
// unloadPopupTradeAmount.
struct TradePopup {
  PopupPtr root;
  NumericFieldPtr field;
  int limit = 1;
  int counter = 1;  // what "-", "+" and "max" work on; typing leaves it alone
  std::function<void(int)> onAction;
  // A touch outside the field ends its editing before that touch reaches what it landed on, and
  // the finished entry is corrected at once. When that same touch presses the action button, the
  // action trades what the player had typed, not the corrected entry (an emptied field buys
  // nothing). A touch is known by the clock time it began at; touches elsewhere forget it too.
  struct EndedEntry {
    std::string typed;
    double atMs = 0;
  };
  std::optional<EndedEntry> endedByTouch;
  std::string actionText;  // the text the action trades, taken when its button went down
};
std::unique_ptr<TradePopup> popup;

void showCounter() { popup->field->setText(std::to_string(popup->counter)); }

void stepCounter(int step) {
  playButtonAlt();
  int& counter = popup->counter;
  if (step < 0 && counter > 1) --counter;
  if (step > 0 && counter < popup->limit) ++counter;
  showCounter();
}

void counterToLimit() {
  playButtonAlt();
  popup->counter = popup->limit;
  showCounter();
}

void onFieldEvent(const NumericFieldEvent& event) {
  using Phase = NumericFieldEvent::Phase;
  if (event.phase != Phase::Ended && event.phase != Phase::Submitted) return;
  popup->endedByTouch.reset();
  if (event.phase == Phase::Ended) popup->endedByTouch = TradePopup::EndedEntry{event.text, clockMs()};
  popup->field->setText(std::to_string(tradeClampEntry(event.text, popup->limit)));
}

void forgetTypedText() { popup->endedByTouch.reset(); }

void pressAction() {
  const auto& ended = popup->endedByTouch;
  const bool sameTouch = ended && ended->atMs == clockMs();
  popup->actionText = sameTouch ? ended->typed : popup->field->text();
  forgetTypedText();
}

void act() {
  const int amount = tradeAmountFromText(popup->actionText, popup->limit);
  auto onAction = popup->onAction;
  unloadPopupTradeAmount();
  if (onAction) onAction(amount);
}

// The display face draws "-" and "+" small, so they get a larger size than "max".
void smallButton(const std::string& label, float fontSize, float x, std::function<void()> onRelease) {
  ButtonOptions options;
  options.image = "ui_buysell_button.png";
  options.label = label;
  options.fontSize = fontSize;
  options.x = x;
  options.y = kQuantityY;
  options.onPress = forgetTypedText;
  options.onRelease = std::move(onRelease);
  newButton(options, popup->root.get());
}

// One of the two large buttons, standing above the tray.
PopupButton largeButton(PopupSide side, const std::string& label, std::function<void()> cue,
                        std::function<void()> onPress, std::function<void()> action) {
  PopupButton button = popupTrayButton(side, label, std::move(cue), std::move(action),
                                       {kPopupButtons.leftX, kPopupButtons.rightX, kActionButtonY});
  button.look.onPress = std::move(onPress);
  return button;
}

void buildQuantityRow() {
  const float centreX = kScreenWidth / 2;
  ImagePtr fieldFrame = newImage("popup_textinput.png", centreX, kQuantityY, popup->root.get());
  fieldFrame->setAnchor(0.5f, 0.5f);
  NumericFieldOptions field;
  field.x = centreX - kFieldWidth / 2;
  field.y = kQuantityY - kFieldHeight / 2;
  field.width = kFieldWidth;
  field.height = kFieldHeight;
  field.text = "1";
  field.selected = true;  // typed digits replace the "1"
  field.fontSize = 34;
  field.maxLength = 6;
  field.onEvent = onFieldEvent;
  popup->field = newNumericField(field, popup->root.get());
  // "-" left of the frame, "+" and "max" right of it.
  const float step = kSmallButtonGap + kSmallButtonWidth;
  const float frameEdge = fieldFrame->size().x / 2 + kSmallButtonGap + kSmallButtonWidth / 2;
  smallButton("-", 64, centreX - frameEdge, [] { stepCounter(-1); });
  smallButton("+", 64, centreX + frameEdge, [] { stepCounter(+1); });
  smallButton("max", 40, centreX + frameEdge + step, counterToLimit);
}

}  // namespace

void popupTradeAmount(const TradePopupOptions& options) {
  unloadPopupTradeAmount();
  popup = std::make_unique<TradePopup>();
  popup->limit = options.limit;
  popup->onAction = options.onAction;
  popup->root =
      newPopup({.panel = "popup_combat.png",
                .title = popupTitle(options.title),
                .text = popupText(options.text, kTextHeight, ""),
                .buttons = {popupCloseButton(playButtonCancel, unloadPopupTradeAmount),
                            largeButton(PopupSide::Left, options.actionLabel, playButtonAcquire, pressAction, act),
                            goesBack(largeButton(PopupSide::Right, "cancel", playButtonCancel, forgetTypedText,
                                                 unloadPopupTradeAmount))},
                .onBackdropTouch = [](const TouchEvent& event) {
                  if (event.phase == TouchPhase::Began) forgetTypedText();
                }});
  buildQuantityRow();
}

void unloadPopupTradeAmount() {
  if (!popup) return;
  remove(popup->root);  // the field goes with it and takes its keypad along
  popup.reset();
}

bool tradeAmountPopupOpen() { return popup != nullptr; }

}  // namespace quorvane
