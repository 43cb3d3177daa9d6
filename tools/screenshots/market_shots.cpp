// Shots of the market: both tabs, the buy popup with the keypad up, and the sell popup.
#include <cstdint>
#include <string>

#include "flow/newgame.h"
#include "galaxy/solarsystem.h"
#include "market/menu_buysell.h"
#include "market/popup_buy.h"
#include "market/popup_sell.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/touch.h"
#include "state/cargo.h"
#include "state/cargo_price.h"
#include "state/playerStats.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

using namespace platform;

// A new game at Sol with a few goods aboard, so both tabs have rows.
void marketGame() {
  newGameRecords(1'700'000'000);
  const std::string& sol = player.location;
  const std::pair<const char*, int> aboard[] = {{"Water", 6}, {"Robots", 2}, {"Spice", 1}};
  for (const auto& [name, stock] : aboard) {
    MarketEntry& entry = systemList.at(sol).cargoList[name];
    if (entry.availability == "Not Traded") entry.availability = "Neutral";
    cargoTypes.at(name).quantity = stock;
    cargoTypes.at(name).averagePaid = cargoGetSystemPrice(sol, name) - 3;
  }
  player.credits = 2750;
}

Text* findLabel(Group& group, const std::string& text) {
  for (const ObjectPtr& child : group.children()) {
    if (auto* label = dynamic_cast<Text*>(child.get()); label && label->text() == text) return label;
    if (auto* inner = dynamic_cast<Group*>(child.get()))
      if (Text* found = findLabel(*inner, text)) return found;
  }
  return nullptr;
}

// Taps the tab (or any object) showing the text, as a finger would.
void tapLabel(const std::string& text) {
  Text* label = findLabel(stage(), text);
  if (!label) return;
  const Rect r = label->screenBounds();
  const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  dispatchTouch(0, TouchPhase::Began, centre);
  dispatchTouch(0, TouchPhase::Ended, centre);
}

// The first good on the Buy tab.
std::string firstBuyable() { return marketListedGoods(player.location, MarketTab::Buy).front(); }

const ShotRegistration kMarketBuy{{"market_buy", [] {
                                     marketGame();
                                     setBuySell();
                                   }}};

const ShotRegistration kMarketSell{{"market_sell", [] {
                                      marketGame();
                                      setBuySell();
                                      tapLabel("Sell");
                                    }}};

// As it opens: the field's "1" selected, ready to be typed over.
const ShotRegistration kPopupBuy{{"popup_buy", [] {
                                    marketGame();
                                    setBuySell();
                                    popupBuy(player.location, firstBuyable());
                                  }}};

// "12" typed on the keyboard over the selected "1": the keypad comes up as for a tap.
const ShotRegistration kPopupBuyKeypad{{"popup_buy_keypad", [] {
                                          marketGame();
                                          setBuySell();
                                          popupBuy(player.location, firstBuyable());
                                          for (char digit : {'1', '2'}) dispatchKey(digit);
                                        }}};

const ShotRegistration kPopupSell{{"popup_sell", [] {
                                     marketGame();
                                     setBuySell();
                                     tapLabel("Sell");
                                     popupSell(player.location, "Water");
                                   }}};

}  // namespace

}  // namespace quorvane::tools
