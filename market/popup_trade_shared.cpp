#include "market/popup_trade_shared.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "flow/audioManager.h"
#include "platform/controls.h"
#include "platform/display.h"

namespace quorvane {

using namespace quorvane::platform;

std::optional<int> tradeParseNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  return static_cast<int>(negative ? -value : value);
}

int tradeAmountFromText(std::string_view text, int limit) {
  const int amount = std::min(tradeParseNumber(text).value_or(0), limit);
  return std::max(amount, 0);
}

int tradeClampEntry(std::string_view text, int limit) {
  int entry = tradeParseNumber(text).value_or(1);
  if (entry < 1) entry = 1;
  if (entry > limit) entry = limit;
  return entry;
}

namespace {

// Layout on the popup panel "popup_combat.png" (full screen).
constexpr float kMarginX = 102;
constexpr float kTitleY = 48;
constexpr float kTextY = 124;
constexpr float kTextWidth = 1076;
constexpr float kTextHeight = 150;
constexpr float kQuantityY = 330;  // centre line of the quantity row
constexpr float kFieldWidth = 220;
constexpr float kFieldHeight = 64;
constexpr float kBottomButtonY = 626;

// The popup's objects, from popupTrade to unloadPopupTrade.
struct TradePopup {
  ImagePtr background;
  TextPtr title;
  ScrollAreaPtr textArea;
  ImagePtr fieldFrame;
  NumericFieldPtr field;
  ButtonPtr minus, plus, max, close, action, cancel;
  int limit = 1;
  int counter = 1;  // what "-", "+" and "max" work on; typing leaves it alone
  std::function<void(int)> onAction;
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
  popup->field->setText(std::to_string(tradeClampEntry(event.text, popup->limit)));
}

void act() {
  playButtonAcquire();
  const int amount = tradeAmountFromText(popup->field->text(), popup->limit);
  auto onAction = popup->onAction;
  unloadPopupTrade();
  if (onAction) onAction(amount);
}

void cancel() {
  playButtonCancel();
  unloadPopupTrade();
}

ButtonPtr smallButton(const std::string& label, float x, std::function<void()> onRelease) {
  ButtonOptions options;
  options.image = "ui_buysell_button.png";
  options.label = label;
  options.fontSize = 30;
  options.x = x;
  options.y = kQuantityY;
  options.onRelease = std::move(onRelease);
  return newButton(options);
}

ButtonPtr largeButton(const std::string& label, float x, std::function<void()> onRelease) {
  ButtonOptions options;
  options.image = "ui_combat_button.png";
  options.pressedImage = "ui_combat_button_pressed.png";
  options.label = label;
  options.x = x;
  options.y = kBottomButtonY;
  options.onRelease = std::move(onRelease);
  return newButton(options);
}

void buildQuantityRow() {
  const float centreX = kScreenWidth / 2;
  popup->fieldFrame = newImage("popup_textinput.png", centreX, kQuantityY);
  popup->fieldFrame->setAnchor(0.5f, 0.5f);
  NumericFieldOptions field;
  field.x = centreX - kFieldWidth / 2;
  field.y = kQuantityY - kFieldHeight / 2;
  field.width = kFieldWidth;
  field.height = kFieldHeight;
  field.text = "1";
  field.onEvent = onFieldEvent;
  popup->field = newNumericField(field);
  const float frameHalf = std::max(popup->fieldFrame->size().x, kFieldWidth) / 2;
  popup->minus = smallButton("-", centreX - frameHalf - 90, [] { stepCounter(-1); });
  popup->plus = smallButton("+", centreX + frameHalf + 90, [] { stepCounter(+1); });
  popup->max = smallButton("max", centreX + frameHalf + 260, counterToLimit);
}

}  // namespace

void popupTrade(const TradePopupOptions& options) {
  unloadPopupTrade();
  popup = std::make_unique<TradePopup>();
  popup->limit = options.limit;
  popup->onAction = options.onAction;

  popup->background = newImage("popup_combat.png", 0, 0);
  popup->background->setTouchHandler([](const TouchEvent&) { return true; });
  popup->title = newText(options.title, {.font = "Nakki LDR", .size = 50}, kMarginX, kTitleY);
  popup->textArea = newScrollArea({kMarginX, kTextY, kTextWidth, kTextHeight, ""});
  popup->textArea->insertContent(
      newText(options.text, {.font = "Tektrron", .size = 30, .wrapWidth = kTextWidth}, 0, 0));
  buildQuantityRow();

  ButtonOptions close;
  close.image = "popup_button_close.png";
  close.x = kScreenWidth - kMarginX + 20;
  close.y = kTitleY + 30;
  close.onRelease = cancel;
  popup->close = newButton(close);
  popup->action = largeButton(options.actionLabel, kScreenWidth / 2 - 300, act);
  popup->cancel = largeButton("cancel", kScreenWidth / 2 + 300, cancel);
}

void unloadPopupTrade() {
  if (!popup) return;
  // The field first: it takes its keypad with it.
  remove(popup->field);
  remove(popup->fieldFrame);
  remove(popup->minus);
  remove(popup->plus);
  remove(popup->max);
  remove(popup->close);
  remove(popup->action);
  remove(popup->cancel);
  remove(popup->textArea);
  remove(popup->title);
  remove(popup->background);
  popup.reset();
}

bool tradePopupOpen() { return popup != nullptr; }

}  // namespace quorvane
