/*
 * Lists the goods of the player's system on a Buy and a Sell tab and opens the trade popups from
 * their rows. The rules turn system and cargo records into row texts, refusals and the credits
 * line without touching the display. The screen part keeps its tab, goods and list together, and
 * its row callbacks find a good by row index. A tab change or a trade throws the list away and
 * builds a new one. setBuySell has to run before a tab can open, and unloadBuySell ends the scene.
 */
#include "market/menu_buysell.h"

#include <cmath>

#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "hub/popup_info.h"
#include "hub/screen_layout.h"
#include "hub/station_frame.h"
#include "market/popup_buy.h"
#include "market/popup_sell.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "state/cargo.h"
#include "state/cargo_price.h"
#include "state/cargo_catalogue.h"
#include "state/playerStats.h"

namespace quorvane {

using namespace quorvane::platform;

// ---------------------------------------------------------------------------------------------
// Rules

namespace {

// Only the plus is added by hand, since to_string writes the minus itself: 5 gives "+5 cr", -3
// gives "-3 cr" and 0 gives "0 cr" with no sign.
std::string signedText(int value, const std::string& unit) {
  std::string text = value > 0 ? "+" : "";
  return text + std::to_string(value) + unit;
}

// "Not Traded" hides a good on both tabs, even one the player holds. Otherwise Buy goes by the
// system's stock and Sell by the player's own quantity, and zero means no row.
bool listedOn(MarketTab tab, const MarketEntry& entry, const CargoRecord& cargo) {
  if (entry.availability == "Not Traded") return false;
  return tab == MarketTab::Buy ? entry.inStock > 0 : cargo.quantity > 0;
}

}  // namespace

std::vector<std::string> marketListedGoods(const std::string& systemName, MarketTab tab) {
  std::vector<std::string> goods;
  auto system = systemList.find(systemName);
  if (system == systemList.end()) {
    consoleError("Unknown system (" + systemName + ") in marketListedGoods (menu_buysell)");
    return goods;
  }
  // The catalogue's order becomes the order of the rows. A good without an entry in this system is
  // skipped, but one with an entry must also have a record in cargoTypes.
  for (const CargoCatalogueEntry& good : cargoCatalogue) {
    const std::string name(good.name);
    auto entry = system->second.cargoList.find(name);
    if (entry == system->second.cargoList.end()) continue;
    if (listedOn(tab, entry->second, cargoTypes.at(name))) goods.push_back(name);
  }
  return goods;
}

std::string marketFormatPrice(int price) { return std::to_string(price) + " cr"; }

std::string marketFormatDiffCredits(int localPrice, int averagePrice) {
  return signedText(localPrice - averagePrice, " cr");
}

// An average of zero or less gives 0 instead of a division by it. Small differences are uneven
// because of the rounding: 1001 against 1000 shows 0%, while 999 against 1000 shows -1%.
int marketDiffPercent(int localPrice, int averagePrice) {
  if (averagePrice <= 0) return 0;
  // In double precision exactly as the market has always shown it, then rounded down, so a
  // negative difference goes down to the next whole number (4 against 15 shows -74%).
  const double percent = static_cast<double>(localPrice) / averagePrice * 100.0 - 100.0;
  return static_cast<int>(std::floor(percent));
}

std::string marketFormatDiffPercent(int localPrice, int averagePrice) {
  return signedText(marketDiffPercent(localPrice, averagePrice), "%");
}

// The quantity follows the tab: the system's stock for Buy, the player's holding for Sell. Both
// differences compare the local price with the price in the cargo record. The names are looked up
// without a fallback, so they should come from marketListedGoods.
MarketRow marketRow(const std::string& systemName, const std::string& cargoName, MarketTab tab) {
  const CargoRecord& cargo = cargoTypes.at(cargoName);
  const int local = cargoGetSystemPrice(systemName, cargoName);
  const int held = tab == MarketTab::Buy ? systemList.at(systemName).cargoList.at(cargoName).inStock : cargo.quantity;
  return {cargoName, marketFormatPrice(local), std::to_string(held), marketFormatDiffCredits(local, cargo.price),
          marketFormatDiffPercent(local, cargo.price)};
}

// The order decides which message appears when several apply: a full hold comes before missing
// credits, and those before missing stock. The price tested is that of one unit, and credits equal
// to it are enough.
std::optional<MarketRefusal> marketBuyRefusal(const std::string& systemName, const std::string& cargoName) {
  if (cargoGetRemainingSpace() <= 0)
    return MarketRefusal{"No Space",
                         "You do not have any free cargo space. You cannot buy cargo until you "
                         "make room."};
  if (player.credits < cargoGetSystemPrice(systemName, cargoName))
    return MarketRefusal{"No Credits", "You do not have enough credits to buy any of this type of cargo."};
  if (systemList.at(systemName).cargoList.at(cargoName).inStock <= 0)
    return MarketRefusal{"No Stock", "This system is currently sold out of this type of cargo."};
  return std::nullopt;
}

// Credits and space are two lines of one text, so a single stationFrameSetCredits call renews both
// after a trade.
std::string marketCreditsLine() {
  return "Credits: " + std::to_string(player.credits) + "\nCargo Space: " + std::to_string(cargoGetRemainingSpace()) +
         "/" + std::to_string(playerGetCargoSize());
}

// ---------------------------------------------------------------------------------------------
// The screen

namespace {

// Placement on the panels of the frame "ui_buysell.png": the title on its plate and the credits
// line on its panel, each 24 units in; "system" centred between the credits panel and the frame's
// right edge; the tab bar and the list just inside their panels, the list's first rows the header
// band.
constexpr Rect inset(layout::Box box, double dx, double dy) {
  // The margins come off both sides: the tab panel, 1248 by 56 at (16, 104), inset by 8 and 2
  // becomes 1232 by 52 at (24, 106).
  return {static_cast<float>(box.x + dx), static_cast<float>(box.y + dy), static_cast<float>(box.w - 2 * dx),
          static_cast<float>(box.h - 2 * dy)};
}
// The x of "system" works out as (980 + 1264) / 2 = 1122.
constexpr StationFrameLayout kFrame{
    .picture = "ui_buysell.png",
    .title = {layout::kMarketTitle.x + 24, layout::kMarketTitle.cy()},
    .creditsLine = {layout::kMarketCredits.x + 24, layout::kMarketCredits.cy()},
    .systemButton = {(layout::kMarketCredits.right() + layout::kMarketTabs.right()) / 2, 54}};
constexpr Rect kTabs = inset(layout::kMarketTabs, 8, 2);
constexpr Rect kList = inset(layout::kMarketList, 6, 6);
constexpr float kHeaderHeight = layout::kMarketHeaderH, kItemHeight = 76;
constexpr float kRowFontSize = 28;

// The six columns: where each sits in a row and what its header says on each tab.
struct Column {
  const char* buyHeader;
  const char* sellHeader;
  float centre;  // the name column starts at its x instead
};
// renderItem relies on this order: the first five columns match its list of row texts, and index 5
// places the button.
constexpr Column kColumns[] = {
    {"Cargo Type", "Cargo Type", 32},       {"Price", "Price", 440},
    {"No. Avail.", "No. Owned", 620},       {"Gal Diff (cr)", "Gal Diff (cr)", 810},
    {"Gal Diff (%)", "Gal Diff (%)", 1000}, {"Buy", "Sell", 1150},
};

// What the screen keeps besides its root: the parts it rebuilds and the list's goods.
struct BuySellParts {
  StationFrame frame;
  TableViewPtr list;
  MarketTab tab = MarketTab::Buy;
  std::vector<std::string> goods;  // the goods of the list's rows, after the header
};
ScreenRoot<BuySellParts> screen;

void cell(Group& row, const std::string& text, std::size_t column, float height, Color color) {
  auto label = newText(text, {.font = "Tektrron", .size = kRowFontSize, .color = color}, kColumns[column].centre,
                       height / 2, &row);
  label->setAnchor(column == 0 ? 0.0f : 0.5f, 0.5f);
}

// Selling goes straight to its popup. Buying is checked at the moment of the press, because
// credits and space may have changed since the row was drawn.
void onRowButton(const std::string& cargoName) {
  playButton();
  const std::string& location = player.location;
  if (screen->tab == MarketTab::Sell) {
    popupSell(location, cargoName);
    return;
  }
  if (auto refusal = marketBuyRefusal(location, cargoName)) {
    popupInfo(refusal->title, refusal->text);
    return;
  }
  popupBuy(location, cargoName);
}

void renderHeader(Group& row) {
  const bool buy = screen->tab == MarketTab::Buy;
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    cell(row, buy ? kColumns[i].buyHeader : kColumns[i].sellHeader, i, kHeaderHeight, kAccentCyan);
}

void renderItem(Group& row, const std::string& cargoName) {
  const MarketRow texts = marketRow(player.location, cargoName, screen->tab);
  const std::string* values[] = {&texts.name, &texts.price, &texts.quantity, &texts.diffCredits, &texts.diffPercent};
  for (std::size_t i = 0; i < std::size(values); ++i) cell(row, *values[i], i, kItemHeight, kWhite);
  ButtonOptions button;
  button.image = "ui_buysell_button.png";
  button.label = screen->tab == MarketTab::Buy ? "buy" : "sell";
  button.fontSize = 30;
  button.x = kColumns[5].centre;
  button.y = kItemHeight / 2;
  button.actOnPress = true;
  // The name is captured by value, as the press comes after this call has returned and the goods
  // list may have been replaced by then.
  button.onPress = [cargoName] { onRowButton(cargoName); };
  newButton(button, &row);
}

void renderRow(Group& row, std::size_t index, RowKind kind) {
  if (!screen.shown()) return;
  if (kind == RowKind::Header) return renderHeader(row);
  // Row 0 is the header, so row n shows goods[n - 1]. An item row with index 0 would wrap to a
  // huge number and fail the test too.
  if (index - 1 < screen->goods.size()) renderItem(row, screen->goods[index - 1]);
}

void onRowTouch(const RowTouch& touch) {
  using Phase = RowTouch::Phase;
  // The header has no description, and a row beyond the goods is dropped before its index is used.
  if (!screen.shown() || touch.index == 0 || touch.index - 1 >= screen->goods.size()) return;
  if (touch.phase == Phase::Press) return;
  // A tap on the Sell tab opens the description without the cue.
  if (touch.phase == Phase::Release || screen->tab == MarketTab::Buy) playButtonAlt();
  const std::string& name = screen->goods[touch.index - 1];
  popupInfo(name, cargoTypes.at(name).desc);
}

void openTab(MarketTab tab) {
  if (!screen.shown()) {
    consoleError("The market list was asked for while the market is not shown (menu_buysell)");
    return;
  }
  screen->tab = tab;
  // Tab and goods are set before any row is inserted, because renderRow reads both to fill the
  // rows.
  screen->goods = marketListedGoods(player.location, tab);
  TableViewOptions options;
  options.x = kList.x;
  options.y = kList.y;
  options.width = kList.w;
  options.height = kList.h;
  options.onRowRender = renderRow;
  options.onRowTouch = onRowTouch;
  // This overwrites the handle without removing an older list, so onTabSelected and
  // buySellRefreshAfterTrade remove theirs before they call openTab.
  screen->list = newTableView(options, screen.root());
  screen->list->insertRow(RowKind::Header, kHeaderHeight);
  for (std::size_t i = 0; i < screen->goods.size(); ++i) screen->list->insertRow(RowKind::Item, kItemHeight);
}

void onTabSelected(std::size_t index) {
  playButtonAlt();
  remove(screen->list);
  openTab(index == 0 ? MarketTab::Buy : MarketTab::Sell);
}

}  // namespace

void setBuySell() {
  BuySellParts& parts = screen.build();
  Group& root = *screen.root();
  parts.frame = stationFrameShow(root, kFrame, "Market", marketCreditsLine(), unloadBuySell);
  newTabBar({.x = kTabs.x,
             .y = kTabs.y,
             .width = kTabs.w,
             .height = kTabs.h,
             .labels = {"Buy", "Sell"},
             .onSelect = onTabSelected},
            &root);
  // Comes after build, since openTab refuses to work until the screen is shown.
  openBuyTab();
}

void registerBuySellEvent() {
  registerEventHandler(Scene::setBuySell, [](const SceneEvent&) { setBuySell(); });
}

void openBuyTab() { openTab(MarketTab::Buy); }
void openSellTab() { openTab(MarketTab::Sell); }

// A trade can add or drop rows, so the list is rebuilt. The scroll position has to be read before
// the old list goes, and is put back once the new one has its rows.
void buySellRefreshAfterTrade(MarketTab tab) {
  if (!screen.shown()) return;
  const float position = buySellListPosition();
  remove(screen->list);
  openTab(tab);
  screen->list->setContentPosition(position);
  stationFrameSetCredits(screen->frame, marketCreditsLine());
}

// Gives 0, the same as an unscrolled list, when the market or its list is not there.
float buySellListPosition() { return screen.shown() && screen->list ? screen->list->contentPosition() : 0; }

// The screen is taken down before its scene is reported complete, so the market is gone when the
// event queue hears of it. The "system" button ends with this call.
void unloadBuySell() {
  screen.unload();
  eventCompleted(Scene::setBuySell);
}

}  // namespace quorvane
