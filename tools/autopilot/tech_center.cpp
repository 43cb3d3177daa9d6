// The tech center: the levels read from each row's boxes, upgrades bought while the trading
// capital allows, and sold when broke or for the planet's price.
#include "tools/autopilot/pilot.h"

#include <algorithm>

namespace quorvane::autopilot {

using namespace platform;
using driver::ShownText;

namespace {

const std::vector<std::string> kUpgradeRows = {
    "Shields:", "Weapons:", "Navigation:", "Cargo:", "Scanning:", "Insurance:"};

bool isUpgradeBox(const DisplayObject& object) {
  const auto* image = dynamic_cast<const Image*>(&object);
  return image && startsWith(image->fileName(), "ui_upgrades_button");
}

bool owned(const Image& box) { return box.fileName().find("obtained") != std::string::npos; }

}  // namespace

// The boxes of each row, left to right, from the pictures on the row's line.
std::vector<const Image*> Pilot::boxesOf(const std::string& row) const {
  const DisplayObject* label = driver::findShown(stage(), driver::textIs(row));
  if (!label) return {};
  const float y = driver::centreOf(*label).y;
  std::vector<const Image*> boxes;
  for (DisplayObject* object : driver::allShown(stage(), isUpgradeBox))
    if (std::fabs(driver::centreOf(*object).y - y) < 15) boxes.push_back(static_cast<const Image*>(object));
  std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->screenBounds().x < b->screenBounds().x; });
  return boxes;
}

void Pilot::readLevels() {
  for (const std::string& row : kUpgradeRows) {
    const auto boxes = boxesOf(row);
    levels_[row] = static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](auto* b) { return owned(*b); }));
  }
}

void Pilot::readTechCredits() {
  const auto texts = driver::shownTexts(stage());
  for (const ShownText& text : texts)
    if (startsWith(text.text, "Credits: "))
      if (auto credits = numberAfter(text.text, "Credits: ")) credits_ = *credits;
}

// Selects a box and presses the tech center's button; true when no refusal popup opened.
bool Pilot::pressForBox(const Image& box, const std::string& button) {
  tap(box);
  tapText(button);
  if (driver::frontPopup()) {  // refused
    closeAnyPopup();
    return false;
  }
  readTechCredits();
  readLevels();
  return true;
}

// Buys the next level of the row when the credits pay for it; true when bought.
bool Pilot::buyNextLevel(const std::string& row) {
  const auto boxes = boxesOf(row);
  const auto next = std::find_if(boxes.begin(), boxes.end(), [](auto* b) { return !owned(*b); });
  if (next == boxes.end()) return false;
  tap(**next);
  const auto texts = driver::shownTexts(stage());
  const ShownText* detail = textContaining(texts, "Cost: ");
  const auto cost = detail ? numberAfter(detail->text, "Cost: ") : std::nullopt;
  if (!cost || *cost > credits_ || !pressForBox(**next, "buy")) return false;
  ++report_.upgradesBought;
  report_.upgradeSpending += *cost;
  return true;
}

// Sells the top level of the row; true when sold.
bool Pilot::sellTopLevel(const std::string& row) {
  const auto boxes = boxesOf(row);
  const auto top = std::find_if(boxes.rbegin(), boxes.rend(), [](auto* b) { return owned(*b); });
  if (top == boxes.rend() || !pressForBox(**top, "sell")) return false;
  ++report_.upgradesSold;
  return true;
}

// Nothing to sell and no credits to buy with: an upgrade pays for the next cargo.
bool Pilot::broke() const {
  if (credits_ >= kBrokeCredits) return false;
  return std::all_of(held_.begin(), held_.end(),
                     [this](const auto& held) { return held.second <= keptOf(held.first); });
}

// At the planet's market with its price in credits and upgrades: the upgrades pay the rest,
// all but the navigation the ship needs to reach the claim.
void Pilot::sellForThePlanet() {
  while (credits_ < planetCost_) {
    const auto row = chooseUpgradeToSell(levels_, holdUsed_);
    if (!row || !sellTopLevel(*row)) return;
  }
}

// What the upgrades the planet may take would fetch.
int Pilot::planetResale() const { return missionActive("Buy A Planet") ? sellableValue(levels_, holdUsed_) : 0; }

// Saving for the planet from the moment its price is known until it is bought.
bool Pilot::saving() const { return planetCost_ > 0 && !missionActive("Claim Planet"); }

void Pilot::onTech() {
  readTechCredits();
  readLevels();
  if (visit_ == Visit::Tech) {
    if (broke()) {
      if (auto row = chooseUpgradeToSell(levels_, holdUsed_)) sellTopLevel(*row);
    } else if (saving() && here_ == planetAt_ && credits_ < planetCost_ && credits_ + planetResale() >= planetCost_) {
      sellForThePlanet();
    }
    for (int bought = 0; bought < 10; ++bought) {
      const auto row = chooseUpgrade(levels_, credits_, holdSize_, saving());
      if (!row || !buyNextLevel(*row)) break;
    }
    visit_ = Visit::Map;
  }
  tapText("system");
}

// The levels by tech row, "shields/weapons/navigation/cargo/scanning/insurance".
std::string Pilot::upgradesText() const {
  std::string text;
  for (const std::string& row : kUpgradeRows) {
    auto level = levels_.find(row);
    text += (text.empty() ? "" : "/") + std::to_string(level == levels_.end() ? 0 : level->second);
  }
  return text;
}

}  // namespace quorvane::autopilot
