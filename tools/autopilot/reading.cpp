/*
 * Turns the screen's text into numbers and small records, and gives nullopt as soon as an expected
 * part is missing. Both number readers end in leadingNumber, so they share its limits on sign,
 * digits and size. Market rows have no structure of their own in the display tree: they are
 * rebuilt from positions, starting at each matching button and collecting the texts level with it
 * to its left.
 */
#include "tools/autopilot/reading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace quorvane::autopilot {

// A sign with no digit after it gives nullopt, and reading ends at the first non-digit, so "4,000"
// gives 4. The loop stops once value reaches 10^12, before a long run of digits could overflow it;
// the result is then held within ±2147483647.
std::optional<int> leadingNumber(const std::string& text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
  long long value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 1'000'000'000'000LL)
    value = value * 10 + (text[at++] - '0');
  value = std::min<long long>(value, 2'147'483'647LL);
  return static_cast<int>(negative ? -value : value);
}

std::optional<int> numberAfter(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return std::nullopt;
  return leadingNumber(text.substr(at + key.size()));
}

namespace {

float middleY(const platform::Rect& r) { return r.y + r.h / 2; }

// Middles must lie less than 12 apart: 100 and 111 share a line, 100 and 112 do not.
bool onLine(const driver::ShownText& a, float y) { return std::fabs(middleY(a.object->screenBounds()) - y) < 12; }

// The row's cells left to right: good, price, units, difference in credits.
std::optional<MarketRowSeen> rowOn(const std::vector<driver::ShownText>& texts, const driver::ShownText& button) {
  const platform::Rect whole = button.object->screenBounds();
  const float y = middleY(whole);
  std::vector<const driver::ShownText*> cells;
  for (const driver::ShownText& text : texts)
    if (&text != &button && onLine(text, y) && text.area.x < whole.x) cells.push_back(&text);
  // The cells are told apart by position alone, so they must be sorted before being indexed.
  std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->area.x < b->area.x; });
  if (cells.size() < 4) return std::nullopt;
  const auto price = leadingNumber(cells[1]->text), units = leadingNumber(cells[2]->text),
             diff = leadingNumber(cells[3]->text);
  if (!price || !units || !diff) return std::nullopt;
  MarketRowSeen row{cells[0]->text, *price, *units, *diff, {whole.x + whole.w / 2, y}, false};
  // The half unit absorbs rounding when the shown area is compared with the full bounds.
  row.buttonWhole = button.area.w >= whole.w - 0.5f && button.area.h >= whole.h - 0.5f;
  return row;
}

}  // namespace

std::vector<MarketRowSeen> marketRows(const std::vector<driver::ShownText>& texts, const std::string& buttonLabel) {
  std::vector<MarketRowSeen> rows;
  for (const driver::ShownText& text : texts) {
    if (text.text != buttonLabel) continue;
    if (auto row = rowOn(texts, text)) rows.push_back(*row);
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.button.y < b.button.y; });
  return rows;
}

// The name ends at a colon followed by a newline, so the colon in "Shields: " cannot be taken for
// it.
std::optional<ShipStats> shipStats(const std::string& text) {
  const std::size_t colon = text.find(":\n");
  const auto shields = numberAfter(text, "Shields: "), hull = numberAfter(text, "Hull: ");
  if (colon == std::string::npos || !shields || !hull) return std::nullopt;
  return ShipStats{text.substr(0, colon), *shields, *hull};
}

// "buy all of your Water at 35" with "average of about 20" later gives Water, 35 and 20.
std::optional<TraderBid> traderBid(const std::string& text) {
  const std::string lead = "buy all of your ";
  const std::size_t at = text.find(lead);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t goodEnd = text.find(" at ", at + lead.size());
  if (goodEnd == std::string::npos) return std::nullopt;
  const auto price = leadingNumber(text.substr(goodEnd + 4));
  const auto paid = numberAfter(text, "average of about ");
  if (!price || !paid) return std::nullopt;
  return TraderBid{text.substr(at + lead.size(), goodEnd - at - lead.size()), *price, *paid};
}

}  // namespace quorvane::autopilot
