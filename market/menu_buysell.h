#pragma once
// The market screen: the goods of the player's system on a Buy tab and the goods in the hold on
// a Sell tab, each priced locally and compared with the galactic average, with a button per row
// that opens the buy or the sell popup.
//
//   addEvent(Scene::setBuySell, {""});   // the system screen's "market" button
//   ...                             // the queue calls setBuySell, which shows the Buy tab
//   openSellTab();                  // what the "Sell" tab does after removing the current list
//
// The pure rules below (which goods get a row, what a row shows, why "buy" refuses) run without
// a screen.
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

enum class MarketTab { Buy, Sell };

// The handler of the scene event "setBuySell": builds the screen for the player's location with
// the Buy tab selected. registerBuySellEvent() registers it with the scene queue.
void setBuySell();
void registerBuySellEvent();
// Build the list of a tab. Neither removes a list that is already there.
void openBuyTab();
void openSellTab();
// Removes every element of the screen, then completes "setBuySell".
void unloadBuySell();

// What the popups do after a trade: rebuild the list of `tab` at the scroll position the current
// list had, and rebuild the credits and cargo line. Does nothing while the screen is not shown.
void buySellRefreshAfterTrade(MarketTab tab);
// The scroll position of the current list (0 at the top, and while no list is shown).
float buySellListPosition();

// ---------------------------------------------------------------------------------------------
// Rules

// The goods that get a row, in the catalogue's order: traded here and in stock (Buy), or traded
// here and held (Sell).
std::vector<std::string> marketListedGoods(const std::string& systemName, MarketTab tab);

// The texts of one goods row.
struct MarketRow {
  std::string name;
  std::string price;        // "42 cr"
  std::string quantity;     // stock on the Buy tab, units held on the Sell tab
  std::string diffCredits;  // "+12 cr", "0 cr", "-6 cr"
  std::string diffPercent;  // "+40%", "0%", "-74%"
};
MarketRow marketRow(const std::string& systemName, const std::string& cargoName, MarketTab tab);

std::string marketFormatPrice(int price);
std::string marketFormatDiffCredits(int localPrice, int averagePrice);
// local ÷ average × 100 − 100 in double precision, rounded down (towards minus infinity); 0 for an
// average of 0.
int marketDiffPercent(int localPrice, int averagePrice);
std::string marketFormatDiffPercent(int localPrice, int averagePrice);

// Why a row's "buy" button refuses, if it does: no hold space, too few credits for one unit, or
// no stock, checked in that order.
struct MarketRefusal {
  std::string title;
  std::string text;
};
std::optional<MarketRefusal> marketBuyRefusal(const std::string& systemName, const std::string& cargoName);

// "Credits: 4000\nCargo Space: 12/20".
std::string marketCreditsLine();

}  // namespace quorvane
