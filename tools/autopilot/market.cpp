// The market visit: the hold sold but for what the deliveries keep, the market's prices noted,
// the deliveries' goods bought, and later the cargo the journey plans.
#include "tools/autopilot/pilot.h"

#include <algorithm>

namespace quorvane::autopilot {

using namespace platform;
using driver::ShownText;

namespace {

constexpr int kBackspaceKey = 8;

}  // namespace

void Pilot::readCreditsLine() {
  const auto texts = driver::shownTexts(stage());
  const ShownText* line = textContaining(texts, "Credits: ");
  if (!line) return;
  if (auto credits = numberAfter(line->text, "Credits: ")) credits_ = *credits;
  if (report_.startCredits == 0 && report_.jumps == 0) report_.startCredits = credits_;
  auto free = numberAfter(line->text, "Cargo Space: ");
  if (!free) return;
  const std::size_t slash = line->text.find('/', line->text.find("Cargo Space: "));
  if (slash == std::string::npos) return;
  if (auto size = leadingNumber(line->text.substr(slash + 1))) {
    holdSize_ = *size;
    holdUsed_ = *size - *free;
  }
}

std::vector<MarketRowSeen> Pilot::rowsShown(const std::string& label) const {
  return marketRows(driver::shownTexts(stage()), label);
}

// The list's rows are drawn near the view only: every row, top to bottom, by wheel steps.
std::vector<MarketRowSeen> Pilot::allRows(const std::string& label) {
  std::map<std::string, MarketRowSeen> found;
  std::vector<MarketRowSeen> ordered;
  scrollListToTop(label);
  for (int turn = 0; turn < 30; ++turn) {
    const auto rows = rowsShown(label);
    if (rows.empty()) break;
    bool fresh = false;
    for (const MarketRowSeen& row : rows)
      if (found.emplace(row.good, row).second) {
        ordered.push_back(row);
        fresh = true;
      }
    if (!fresh && turn > 0) break;
    wheel(rows.front().button, -2);
  }
  return ordered;
}

void Pilot::scrollListToTop(const std::string& label) {
  for (int i = 0; i < 5; ++i) {
    const auto rows = rowsShown(label);
    if (rows.empty()) return;
    wheel(rows.front().button, 20);
  }
}

// Scrolls until the good's row button is whole on the screen, and taps it.
bool Pilot::tapRow(const std::string& label, const std::string& good) {
  scrollListToTop(label);
  for (int turn = 0; turn < 30; ++turn) {
    const auto rows = rowsShown(label);
    if (rows.empty()) return false;
    for (const MarketRowSeen& row : rows)
      if (row.good == good && row.buttonWhole) {
        tapAtPoint(row.button, options_.secondsPerTap);
        return true;
      }
    wheel(rows.front().button, -1);
  }
  return false;
}

// In the buy or sell popup now shown: the most the popup allows, then its action.
bool Pilot::tradeAll(const std::string& action) {
  Popup* popup = driver::frontPopup();
  if (!popup || !shows("max", *popup)) return false;
  tapText("max", *popup);
  return tapText(action, *popup);
}

// In the buy or sell popup now shown: types the amount on the keyboard's digit keys, then acts.
bool Pilot::enterAmount(int units, const std::string& action) {
  Popup* popup = driver::frontPopup();
  DisplayObject* field = popup ? driver::findShown(*popup, driver::textIs("1")) : nullptr;
  if (!field) return false;
  tap(*field);
  driver::pressKey(kBackspaceKey);
  for (char digit : std::to_string(units)) driver::pressKey(digit);
  afterAction();
  return tapText(action, *popup);
}

// What the hold keeps of a good: the units the deliveries want, unless the credits are gone.
int Pilot::keptOf(const std::string& good) const {
  if (credits_ < kBrokeCredits) return 0;  // then a delivery's goods pay for the trade again
  auto kept = reserved_.find(good);
  return kept == reserved_.end() ? 0 : kept->second;
}

int Pilot::heldOf(const std::string& good) const {
  auto held = held_.find(good);
  return held == held_.end() ? 0 : held->second;
}

// A market row teaches the good's level there, its events taken out.
void Pilot::learnLevel(MarketSeen& market, const MarketRowSeen& row) {
  auto event = eventsHere_.find(row.good);
  market.levelPercent[row.good] =
      levelPercentOf(row.price, row.price - row.averageDiff, event == eventsHere_.end() ? 0 : event->second);
}

// Sells everything the deliveries do not keep, one good after another.
void Pilot::sellHold() {
  tapText("Sell");
  std::set<std::string> tried;
  for (int turn = 0; turn < 20; ++turn) {
    const std::vector<MarketRowSeen> rows = allRows("sell");
    held_.clear();
    for (const MarketRowSeen& row : rows) {
      held_[row.good] = row.units;
      learnLevel(seen_[here_], row);
    }
    auto next = std::find_if(rows.begin(), rows.end(), [&](const MarketRowSeen& row) {
      return !tried.count(row.good) && row.units > keptOf(row.good);
    });
    if (next == rows.end()) break;
    tried.insert(next->good);
    const int amount = next->units - keptOf(next->good);
    if (!tapRow("sell", next->good)) break;
    const auto paid = numberAfter(popupShownText(), "You have paid about ");
    if (!(amount >= next->units ? tradeAll("sell") : enterAmount(amount, "sell"))) {
      closeAnyPopup();
      break;
    }
    ++report_.sales;
    report_.tradeProfit += (next->price - paid.value_or(next->price)) * amount;
  }
  readCreditsLine();
  tapText("Buy");
}

std::string Pilot::popupShownText() const {
  Popup* popup = driver::frontPopup();
  return popup ? popupText(*popup) : std::string();
}

void Pilot::recordMarket() {
  MarketSeen& market = seen_[here_];
  market.listed.clear();
  market.atJump = report_.jumps;
  for (const MarketRowSeen& row : allRows("buy")) {
    market.listed[row.good] = {row.price, row.price - row.averageDiff, row.units, report_.jumps};
    learnLevel(market, row);
  }
}

void Pilot::buyPlan() {
  if (tapRow("buy", plan_.good) && tradeAll("buy")) {
    const int before = holdUsed_;
    readCreditsLine();
    ++report_.purchases;
    held_[plan_.good] += holdUsed_ - before;
  }
  closeAnyPopup();
}

// What a delivery still needs, bought where the market has it with the credits above the
// trading capital: the trade that pays for everything goes on.
void Pilot::buyReserved() {
  for (const auto& [good, units] : reserved_) {
    const auto& listed = seen_[here_].listed;
    const auto price = listed.find(good);
    if (price == listed.end() || price->second.price <= 0) continue;
    const int spare = credits_ - tradingCapital(holdSize_);
    const int missing =
        std::min({units - heldOf(good), spare / price->second.price, price->second.stock, holdSize_ - holdUsed_});
    if (missing <= 0) continue;
    if (tapRow("buy", good) && enterAmount(missing, "buy")) {
      const int before = holdUsed_;
      readCreditsLine();
      ++report_.purchases;
      held_[good] += holdUsed_ - before;
    }
    closeAnyPopup();
  }
}

void Pilot::onMarket() {
  readCreditsLine();
  if (visit_ == Visit::Sell) {
    sellHold();
    recordMarket();
    buyReserved();
    visit_ = Visit::Tech;
  } else if (visit_ == Visit::Buy) {
    buyPlan();
    visit_ = Visit::Jump;
  }
  tapText("system");
}

}  // namespace quorvane::autopilot
