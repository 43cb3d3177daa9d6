// The autopilot's hand and eyes: each step looks at what the screen shows, decides as a careful
// trader would and taps. It keeps its own notes (prices seen, ranges seen, its credits and
// upgrades as the screens last showed them); it never reads the game's records.
#include "tools/autopilot/autopilot.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <ostream>
#include <sstream>

#include "flow/main.h"
#include "flow/menus.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "tools/autopilot/reading.h"
#include "tools/autopilot/strategy.h"
#include "tools/driver/shown.h"

namespace quorvane::autopilot {

using namespace platform;
using driver::ShownText;

const char* endingName(Ending ending) {
  switch (ending) {
    case Ending::Victory: return "victory";
    case Ending::GameOver: return "game over";
    case Ending::StepLimit: return "step limit";
    case Ending::JumpLimit: return "jump limit";
    case Ending::Stuck: return "stuck";
    case Ending::Stopped: return "stopped";
  }
  return "";
}

std::string jumpLineText(const JumpLine& line) {
  std::ostringstream out;
  out << "jump " << line.jump << ": " << line.from << " -> " << line.to << "  credits " << line.credits << "  hold "
      << line.hold << "  upgrades " << line.upgrades << "  reputation " << line.reputation;
  return out.str();
}

std::string summaryText(const Report& r) {
  std::ostringstream out;
  out << "ended: " << endingName(r.ending) << (r.stuckOn.empty() ? "" : " (" + r.stuckOn + ")") << "\n"
      << "jumps " << r.jumps << ", taps " << r.taps << ", steps " << r.steps << ", player time "
      << static_cast<int>(r.playerSeconds / 60) << " min\n"
      << "credits " << r.startCredits << " -> " << r.credits << " (trade profit " << r.tradeProfit << ")\n"
      << "encounters " << r.encounters << ": fights " << r.fights << " (pirates destroyed " << r.kills
      << ", bounties " << r.bounties << "), flights " << r.flights << ", yields " << r.yields << ", searches "
      << r.searches << ", insured losses " << r.insuredLosses << "\n"
      << "missions taken " << r.missionsTaken << ", completed " << r.missionsCompleted << ", rewards " << r.rewards
      << "\n"
      << "sales " << r.sales << ", purchases " << r.purchases << ", upgrades bought " << r.upgradesBought
      << " for " << r.upgradeSpending << ", sold " << r.upgradesSold << "\n";
  for (const std::string& event : r.missionEvents) out << "  " << event << "\n";
  return out.str();
}

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kWaitMs = 100;
constexpr int kIdleLimit = 100;  // waits in a row with nothing to press
constexpr Vec2 kDialogTap{640, 40};
constexpr int kBackspaceKey = 8;
constexpr int kBrokeCredits = 500;
const std::vector<std::string> kCombatLabels = {"attack", "flee", "yield", "submit", "ignore", "trade", "board"};
const std::vector<std::string> kUpgradeRows = {"Shields:", "Weapons:", "Navigation:", "Cargo:", "Scanning:", "Insurance:"};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

enum class Screen { Popup, Dialog, Title, Credits, System, Market, Tech, Ship, Map, Combat, Unknown };

// Where the autopilot is in its visit of a system.
enum class Visit { Sell, Tech, Map, Buy, Jump };

class Pilot {
 public:
  explicit Pilot(const Options& options) : options_(options) {}

  Report play() {
    setClockForTest([this] { return static_cast<std::int64_t>(options_.seed) + static_cast<std::int64_t>(report_.playerSeconds); });
    startModules();
    loadMainMenu();
    while (!done_) {
      if (report_.steps >= options_.stepLimit) break;
      if (options_.stopWhen && options_.stopWhen()) {
        stop(Ending::Stopped);
        break;
      }
      ++report_.steps;
      step();
    }
    if (!done_) report_.ending = Ending::StepLimit;
    report_.credits = credits_;
    setClockForTest({});
    return report_;
  }

 private:
  // ---- The hand

  void afterAction() {
    advanceClock(kFrameMs);
    if (options_.afterAction) options_.afterAction();
  }

  void tapAtPoint(Vec2 at, double seconds) {
    ++report_.taps;
    report_.playerSeconds += seconds;
    driver::tapAt(at);
    afterAction();
  }
  void tap(const DisplayObject& object) { tapAtPoint(driver::centreOf(object), options_.secondsPerTap); }

  bool tapText(const std::string& text, const DisplayObject& root) {
    DisplayObject* target = driver::findShown(root, driver::textIs(text));
    if (!target) return false;
    tap(*target);
    return true;
  }
  bool tapText(const std::string& text) { return tapText(text, stage()); }

  void wheel(Vec2 at, float delta) {
    driver::wheelAt(at, delta);
    afterAction();
  }

  void wait() {
    advanceClock(kWaitMs);
    if (options_.afterAction) options_.afterAction();
  }

  bool shows(const std::string& text, const DisplayObject& root) const {
    return driver::findShown(root, driver::textIs(text)) != nullptr;
  }
  bool shows(const std::string& text) const { return shows(text, stage()); }

  const ShownText* textContaining(const std::vector<ShownText>& texts, const std::string& part) const {
    for (const ShownText& text : texts)
      if (text.text.find(part) != std::string::npos) return &text;
    return nullptr;
  }

  void stop(Ending ending, std::string why = {}) {
    report_.ending = ending;
    report_.stuckOn = std::move(why);
    done_ = true;
  }

  std::string shownSummary() const {
    std::string all;
    for (const std::string& text : driver::shownTextStrings(stage())) {
      if (all.size() > 300) break;
      all += (all.empty() ? "\"" : ", \"") + text.substr(0, 40) + "\"";
    }
    return all;
  }

  // ---- Looking

  Screen identify() const {
    if (driver::frontPopup()) return Screen::Popup;
    if (driver::findShown(stage(), driver::imageIs("ui_dialog.png"))) return Screen::Dialog;
    if (shows("new game") && !shows("Market")) return Screen::Title;
    if (shows("return")) return Screen::Credits;
    if (shows("travel") && shows("market")) return Screen::System;
    if (shows("Market") && shows("system")) return Screen::Market;
    if (shows("Tech Upgrades")) return Screen::Tech;
    if (shows("Ship Management")) return Screen::Ship;
    if (shows("back") && driver::findShown(stage(), isMarker)) return Screen::Map;
    for (const std::string& label : kCombatLabels)
      if (shows(label)) return Screen::Combat;
    return Screen::Unknown;
  }

  static bool isMarker(const DisplayObject& object) {
    const auto* image = dynamic_cast<const Image*>(&object);
    return image && startsWith(image->fileName(), "location_");
  }

  void step() {
    const Screen screen = identify();
    if (screen != Screen::Unknown) idle_ = 0;
    switch (screen) {
      case Screen::Popup: return onPopup(*driver::frontPopup());
      case Screen::Dialog: return onDialog();
      case Screen::Title: return onTitle();
      case Screen::Credits: return stop(report_.ending == Ending::Victory ? Ending::Victory : Ending::GameOver);
      case Screen::System: return onSystem();
      case Screen::Market: return onMarket();
      case Screen::Tech: return onTech();
      case Screen::Ship: return onShip();
      case Screen::Map: return onMap();
      case Screen::Combat: return onCombat();
      case Screen::Unknown: break;
    }
    if (++idle_ > kIdleLimit) return stop(Ending::Stuck, "nothing to press; shown: " + shownSummary());
    wait();
  }

  // ---- Title menu, system screen, ship screen

  void onTitle() {
    if (started_) return stop(Ending::GameOver);
    started_ = true;
    tapText(options_.start == Start::Continue ? "continue" : "new game");
  }

  // The old trader's reminder names the areas not visited yet: the ship screen is visited then.
  void onDialog() {
    for (const std::string& text : driver::shownTextStrings(stage()))
      if (text.find("still need to visit the") != std::string::npos && text.find("ship management") != std::string::npos)
        shipWanted_ = true;
    tapAtPoint(kDialogTap, options_.secondsPerDialog);
  }

  std::string systemName() const {
    for (const ShownText& text : driver::shownTexts(stage())) {
      const float cx = text.area.x + text.area.w / 2, cy = text.area.y + text.area.h / 2;
      if (cy < 110 && std::fabs(cx - kScreenWidth / 2) < 60) return text.text;
    }
    return {};
  }

  void onSystem() {
    if (journeying_ || here_.empty()) {
      journeying_ = false;
      inEncounter_ = false;
      here_ = systemName();
      eventsHere_ = eventPercents(eventLinesShown());
      visit_ = Visit::Sell;
      declinedHere_ = false;
      shipWanted_ = shipScreenWorks_;
      if (options_.atDocking) options_.atDocking();
      if (report_.jumps >= options_.jumpLimit && options_.jumpLimit > 0) return stop(Ending::JumpLimit);
    }
    if (shipWanted_) {
      shipWanted_ = false;
      tapText("ship");
      return;
    }
    if (!claimLeftUnpressed() && tapText("reward")) return;
    if (visit_ != Visit::Sell && !declinedHere_ && (tapText("mission") || tapText("quest"))) return;
    if (visit_ != Visit::Sell) lookedWithSpace_[here_] = std::max(lookedWithSpace_[here_], holdSize_ - holdUsed_);
    tapText(visit_ == Visit::Sell || visit_ == Visit::Buy ? "market" : visit_ == Visit::Tech ? "tech" : "travel");
  }

  // The system screen's event lines: "-This system is suffering from a drought."
  std::vector<std::string> eventLinesShown() const {
    std::vector<std::string> lines;
    for (const std::string& text : driver::shownTextStrings(stage())) {
      std::size_t start = 0;
      while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (text[start] == '-') lines.push_back(text.substr(start, end - start));
        start = end + 1;
      }
    }
    return lines;
  }

  // The mission log's deliveries of goods bought in markets: "Deliver 10 Spice To Cygni".
  void readMissionLog() {
    reserved_.clear();
    deliveryTargets_.clear();
    std::set<std::string> rows;
    for (int turn = 0; turn < 10; ++turn) {
      const std::size_t before = rows.size();
      std::optional<Vec2> list;
      for (const ShownText& text : driver::shownTexts(stage())) {
        rows.insert(text.text);
        if (text.text == "Quests" || text.text == "Missions") list = Vec2{text.area.x + text.area.w / 2, text.area.y};
      }
      if (!list || (turn > 0 && rows.size() == before)) break;
      wheel(*list, -3);
    }
    for (const std::string& row : rows) noteDelivery(row);
    missionLog_ = rows;
    questHunting_ = missionActive("Complete 4 Quests");
  }

  // Touches the mission's row in the log and reads what its popup says.
  void readMissionText(const std::string& mission) {
    for (int turn = 0; turn < 10; ++turn) {
      if (DisplayObject* row = driver::findShown(stage(), driver::textIs(mission))) {
        tap(*row);
        if (Popup* popup = driver::frontPopup()) noteBeyond(popupText(*popup));
        closeAnyPopup();
        return;
      }
      const DisplayObject* list = driver::findShown(stage(), driver::textIs("Missions"));
      if (!list) return;
      wheel(driver::centreOf(*list), 3);
    }
  }

  // "Deliver 10 Spice To Cygni": ten units of Spice kept aboard for Cygni.
  void noteDelivery(const std::string& row) {
    if (!startsWith(row, "Deliver ")) return;
    const auto units = leadingNumber(row.substr(8));
    const std::size_t goodAt = row.find(' ', 8), to = row.find(" To ");
    if (!units || goodAt == std::string::npos || to == std::string::npos || to <= goodAt) return;
    const std::string good = row.substr(goodAt + 1, to - goodAt - 1);
    reserved_[good] += *units;
    deliveryTargets_[row.substr(to + 4)] = {good, *units};
  }

  void onShip() {
    shipScreenWorks_ = true;
    wait();  // the lists draw their rows on the frames after the screen is built
    const auto texts = driver::shownTexts(stage());
    readMissionLog();
    if (missionActive("Upgrade Navigation") && staySystems_.empty()) readMissionText("Upgrade Navigation");
    if (const ShownText* status = textContaining(texts, "Reputation:")) {
      const std::string& s = status->text;
      reputation_.clear();
      for (const char* who : {"Police: ", "Pirates: ", "Traders: "}) {
        const std::size_t at = s.find(who, s.find("Reputation:"));
        if (at == std::string::npos) continue;
        const std::size_t end = s.find('\n', at);
        reputation_ += (reputation_.empty() ? "" : ", ") + s.substr(at, end == std::string::npos ? end : end - at);
      }
    }
    tapText("system");
  }

  // ---- Market

  void readCreditsLine() {
    const auto texts = driver::shownTexts(stage());
    const ShownText* line = textContaining(texts, "Credits: ");
    if (!line) return;
    if (auto credits = numberAfter(line->text, "Credits: ")) credits_ = *credits;
    if (report_.startCredits == 0 && report_.jumps == 0) report_.startCredits = credits_;
    if (auto free = numberAfter(line->text, "Cargo Space: ")) {
      const std::size_t slash = line->text.find('/', line->text.find("Cargo Space: "));
      if (slash != std::string::npos)
        if (auto size = leadingNumber(line->text.substr(slash + 1))) {
          holdSize_ = *size;
          holdUsed_ = *size - *free;
        }
    }
  }

  std::vector<MarketRowSeen> rowsShown(const std::string& label) const {
    return marketRows(driver::shownTexts(stage()), label);
  }

  // The list's rows are drawn near the view only: every row, top to bottom, by wheel steps.
  std::vector<MarketRowSeen> allRows(const std::string& label) {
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

  void scrollListToTop(const std::string& label) {
    for (int i = 0; i < 5; ++i) {
      const auto rows = rowsShown(label);
      if (rows.empty()) return;
      wheel(rows.front().button, 20);
    }
  }

  // Scrolls until the good's row button is whole on the screen, and taps it.
  bool tapRow(const std::string& label, const std::string& good) {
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
  bool tradeAll(const std::string& action) {
    Popup* popup = driver::frontPopup();
    if (!popup || !shows("max", *popup)) return false;
    tapText("max", *popup);
    return tapText(action, *popup);
  }

  void closeAnyPopup() {
    for (int i = 0; i < 3; ++i) {
      Popup* popup = driver::frontPopup();
      if (!popup) return;
      onPopup(*popup);
    }
  }

  // What the hold keeps of a good: the units the deliveries want, unless the credits are gone.
  int keptOf(const std::string& good) const {
    if (credits_ < kBrokeCredits) return 0;  // then a delivery's goods pay for the trade again
    auto kept = reserved_.find(good);
    return kept == reserved_.end() ? 0 : kept->second;
  }

  // A market row teaches the good's level there, its events taken out.
  void learnLevel(MarketSeen& market, const MarketRowSeen& row) {
    auto event = eventsHere_.find(row.good);
    market.levelPercent[row.good] =
        levelPercentOf(row.price, row.price - row.averageDiff, event == eventsHere_.end() ? 0 : event->second);
  }

  // Sells everything the deliveries do not keep, one good after another.
  void sellHold() {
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

  std::string popupShownText() const {
    Popup* popup = driver::frontPopup();
    return popup ? popupText(*popup) : std::string();
  }

  void recordMarket() {
    MarketSeen& market = seen_[here_];
    market.listed.clear();
    market.atJump = report_.jumps;
    for (const MarketRowSeen& row : allRows("buy")) {
      market.listed[row.good] = {row.price, row.price - row.averageDiff, row.units, report_.jumps};
      learnLevel(market, row);
    }
  }

  void buyPlan() {
    if (tapRow("buy", plan_.good) && tradeAll("buy")) {
      const int before = holdUsed_;
      readCreditsLine();
      ++report_.purchases;
      held_[plan_.good] += holdUsed_ - before;
    }
    closeAnyPopup();
  }

  int heldOf(const std::string& good) const {
    auto held = held_.find(good);
    return held == held_.end() ? 0 : held->second;
  }

  // In the buy or sell popup now shown: types the amount on the keyboard's digit keys, then acts.
  bool enterAmount(int units, const std::string& action) {
    Popup* popup = driver::frontPopup();
    DisplayObject* field = popup ? driver::findShown(*popup, driver::textIs("1")) : nullptr;
    if (!field) return false;
    tap(*field);
    driver::pressKey(kBackspaceKey);
    for (char digit : std::to_string(units)) driver::pressKey(digit);
    afterAction();
    return tapText(action, *popup);
  }

  // What a delivery still needs, bought where the market has it with the credits above the
  // trading capital: the trade that pays for everything goes on.
  void buyReserved() {
    for (const auto& [good, units] : reserved_) {
      const auto& listed = seen_[here_].listed;
      const auto price = listed.find(good);
      if (price == listed.end() || price->second.price <= 0) continue;
      const int spare = credits_ - tradingCapital(holdSize_);
      const int missing = std::min({units - heldOf(good), spare / price->second.price, price->second.stock,
                                    holdSize_ - holdUsed_});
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

  void onMarket() {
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

  // ---- Tech center

  // The boxes of each row, left to right, from the pictures on the row's line.
  std::vector<const Image*> boxesOf(const std::string& row) const {
    const DisplayObject* label = driver::findShown(stage(), driver::textIs(row));
    if (!label) return {};
    const float y = driver::centreOf(*label).y;
    std::vector<const Image*> boxes;
    for (DisplayObject* object : driver::allShown(stage(), [](const DisplayObject& o) {
           const auto* image = dynamic_cast<const Image*>(&o);
           return image && startsWith(image->fileName(), "ui_upgrades_button");
         }))
      if (std::fabs(driver::centreOf(*object).y - y) < 15) boxes.push_back(static_cast<const Image*>(object));
    std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->screenBounds().x < b->screenBounds().x; });
    return boxes;
  }

  static bool owned(const Image& box) { return box.fileName().find("obtained") != std::string::npos; }

  void readLevels() {
    for (const std::string& row : kUpgradeRows) {
      const auto boxes = boxesOf(row);
      levels_[row] = static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](auto* b) { return owned(*b); }));
    }
  }

  void readTechCredits() {
    const auto texts = driver::shownTexts(stage());
    for (const ShownText& text : texts)
      if (startsWith(text.text, "Credits: "))
        if (auto credits = numberAfter(text.text, "Credits: ")) credits_ = *credits;
  }

  // Selects a box and presses the tech center's button; true when no refusal popup opened.
  bool pressForBox(const Image& box, const std::string& button) {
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
  bool buyNextLevel(const std::string& row) {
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
  bool sellTopLevel(const std::string& row) {
    const auto boxes = boxesOf(row);
    const auto top = std::find_if(boxes.rbegin(), boxes.rend(), [](auto* b) { return owned(*b); });
    if (top == boxes.rend() || !pressForBox(**top, "sell")) return false;
    ++report_.upgradesSold;
    return true;
  }

  bool missionActive(const std::string& name) const { return missionLog_.count(name) != 0; }

  // Playing on past the planet: its claim, the victory, is the one reward left unpressed.
  bool claimLeftUnpressed() const { return options_.playOn && missionActive("Claim Planet") && here_ == claimAt_; }

  // Nothing to sell and no credits to buy with: an upgrade pays for the next cargo.
  bool broke() const {
    if (credits_ >= kBrokeCredits) return false;
    return std::all_of(held_.begin(), held_.end(), [this](const auto& held) { return held.second <= keptOf(held.first); });
  }

  // At the planet's market with its price in credits and upgrades: the upgrades pay the rest,
  // all but the navigation the ship needs to reach the claim.
  void sellForThePlanet() {
    while (credits_ < planetCost_) {
      const auto row = chooseUpgradeToSell(levels_, holdUsed_);
      if (!row || !sellTopLevel(*row)) return;
    }
  }

  // What the upgrades the planet may take would fetch.
  int planetResale() const { return missionActive("Buy A Planet") ? sellableValue(levels_, holdUsed_) : 0; }

  // Saving for the planet from the moment its price is known until it is bought.
  bool saving() const { return planetCost_ > 0 && !missionActive("Claim Planet"); }

  void onTech() {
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

  std::string upgradesText() const {
    std::string text;
    for (const std::string& row : kUpgradeRows) {
      auto level = levels_.find(row);
      text += (text.empty() ? "" : "/") + std::to_string(level == levels_.end() ? 0 : level->second);
    }
    return text;
  }

  // ---- Galaxy map

  struct MarkerSeen {
    std::string system;
    const DisplayObject* marker = nullptr;
    bool missionTarget = false;  // its label is green
  };

  static bool greenLabel(const Text& label) {
    const Color c = label.style().color;
    return c.g > 200 && c.b < 160 && c.r < 160;
  }

  // Each system label with the marker left of it on its line.
  std::vector<MarkerSeen> markersShown() const {
    std::vector<DisplayObject*> markers = driver::allShown(stage(), isMarker);
    std::vector<MarkerSeen> found;
    for (const ShownText& text : driver::shownTexts(stage())) {
      const Rect label = text.object->screenBounds();
      const float y = label.y + label.h / 2;
      const DisplayObject* nearest = nullptr;
      float best = 200;
      for (const DisplayObject* marker : markers) {
        const Vec2 c = driver::centreOf(*marker);
        const float gap = label.x - c.x;
        if (std::fabs(c.y - y) < 3 && gap > 0 && gap < best) {
          best = gap;
          nearest = marker;
        }
      }
      if (nearest) found.push_back({text.text, nearest, greenLabel(*text.object)});
    }
    return found;
  }

  struct RangeCircle {
    Vec2 centre;
    float radius = 0;
  };
  std::optional<RangeCircle> rangeCircle() const {
    DisplayObject* circle =
        driver::findShown(stage(), [](const DisplayObject& d) { return dynamic_cast<const Circle*>(&d) != nullptr; });
    if (!circle) return std::nullopt;
    const Rect r = circle->screenBounds();
    return RangeCircle{{r.x + r.w / 2, r.y + r.h / 2}, r.w / 2};
  }

  static std::vector<std::string> inRange(const std::vector<MarkerSeen>& markers, const RangeCircle& circle) {
    std::vector<std::string> systems;
    for (const MarkerSeen& seen : markers) {
      const float d = distance(driver::centreOf(*seen.marker), circle.centre);
      if (d > 2 && d < circle.radius - 2) systems.push_back(seen.system);
    }
    return systems;
  }

  // The whole galaxy on the screen: the wheel zooms out about the middle.
  void zoomOut() { wheel({kScreenWidth / 2, kScreenHeight / 2}, -15); }

  // Every system's place on one chart, kept from map to map: a view is fitted to the chart by two
  // systems it shows that the chart knows (the map only pans and zooms). The first view starts it.
  void chartMarkers(const std::vector<MarkerSeen>& markers) {
    std::vector<std::pair<Vec2, Vec2>> known;  // screen, chart
    for (const MarkerSeen& seen : markers)
      if (auto place = chart_.find(seen.system); place != chart_.end())
        known.push_back({driver::centreOf(*seen.marker), place->second});
    float scale = 1;
    Vec2 origin{0, 0};
    if (!chart_.empty()) {
      const auto far = std::find_if(known.begin(), known.end(), [&known](const auto& k) {
        return distance(k.first, known.front().first) > 20;
      });
      if (known.empty() || far == known.end()) return;  // nothing to fit by
      scale = distance(far->second, known.front().second) / distance(far->first, known.front().first);
      origin = {known.front().second.x - known.front().first.x * scale, known.front().second.y - known.front().first.y * scale};
    }
    chartScale_ = scale;
    for (const MarkerSeen& seen : markers) {
      const Vec2 at = driver::centreOf(*seen.marker);
      chart_[seen.system] = {origin.x + at.x * scale, origin.y + at.y * scale};
    }
  }

  // A point of the map's backdrop away from every marker and button, where a drag pans.
  std::optional<Vec2> emptyBackdropPoint() const {
    const std::vector<DisplayObject*> markers = driver::allShown(stage(), isMarker);
    for (float y = 150; y < 560; y += 37)
      for (float x = 150; x < 1130; x += 41) {
        const bool clear = std::none_of(markers.begin(), markers.end(), [&](DisplayObject* m) {
          return distance(driver::centreOf(*m), {x, y}) < 60;
        });
        if (clear) return Vec2{x, y};
      }
    return std::nullopt;
  }

  // Pans the zoomed-out map around its edges once, charting what comes into view.
  void surveyGalaxy() {
    surveyed_ = true;
    const Vec2 moves[] = {{500, 0}, {0, 300}, {-500, 0}, {-500, 0}, {0, -300}, {0, -300}, {500, 0}, {500, 0}};
    for (Vec2 move : moves) {
      const auto from = emptyBackdropPoint();
      if (!from) break;
      driver::dragAt(*from, {from->x + move.x, from->y + move.y});
      afterAction();
      chartMarkers(markersShown());
    }
  }

  // The jumps of the fewest-jumps route on the chart from here to the system; empty without one.
  std::vector<std::string> routeTo(const std::string& target) const {
    if (!chart_.count(target) || !chart_.count(here_) || chartRange_ <= 0) return {};
    std::map<std::string, std::string> cameFrom{{here_, here_}};
    std::vector<std::string> frontier{here_};
    for (std::size_t i = 0; i < frontier.size(); ++i) {
      const std::string at = frontier[i];
      if (at == target) break;
      for (const auto& [system, place] : chart_)
        if (!cameFrom.count(system) && distance(place, chart_.at(at)) < chartRange_ * 0.98f) {
          cameFrom[system] = at;
          frontier.push_back(system);
        }
    }
    if (!cameFrom.count(target)) return {};
    std::vector<std::string> route;
    for (std::string step = target; step != here_; step = cameFrom.at(step)) route.insert(route.begin(), step);
    return route;
  }

  // The systems a mission sends the ship to now: green labels, and the targets the missions'
  // texts named (off the screen, still on the chart).
  std::vector<std::string> missionTargets(const std::vector<MarkerSeen>& markers) const {
    std::set<std::string> targets(namedTargets_.begin(), namedTargets_.end());
    for (const MarkerSeen& seen : markers)
      if (seen.missionTarget) targets.insert(seen.system);
    std::vector<std::string> wanted;
    for (const std::string& system : targets) {
      if (system == here_) continue;
      // Not before the planet's price is saved, nor before the goods bought for a delivery are aboard.
      if (planetCost_ > credits_ + planetResale() && system == planetAt_) continue;
      if (options_.playOn && system == claimAt_) continue;
      if (auto delivery = deliveryTargets_.find(system); delivery != deliveryTargets_.end() &&
                                                         boughtForQuests_.count(delivery->second.first) &&
                                                         heldOf(delivery->second.first) < delivery->second.second)
        continue;
      wanted.push_back(system);
    }
    return wanted;
  }

  // Plans the journey from the map; false when it left the map instead (after the survey).
  bool planJourney() {
    zoomOut();
    const auto circle = rangeCircle();
    if (!circle) return true;
    std::vector<MarkerSeen> markers = markersShown();
    chartMarkers(markers);
    if (chartScale_ > 0) chartRange_ = circle->radius * chartScale_;
    const std::vector<std::string> reach = inRange(markers, *circle);
    if (!surveyed_) {
      surveyGalaxy();
      tapText("back");  // the map again from its start, for the jump
      visit_ = Visit::Map;
      return false;
    }
    std::optional<std::string> towards = firstHopTowards(missionTargets(markers));
    if (!towards) towards = firstHopTowards(supplyTargets());
    if (!towards) towards = firstHopTowards(beyondTargets());
    if (!towards && questHunting_) towards = firstHopTowards(questProbes(chartedSystems(), lookedWithSpace_, holdSize_ - holdUsed_));
    if (towards && std::find(reach.begin(), reach.end(), *towards) == reach.end()) towards.reset();
    plan_ = choosePlan(here_, towards ? std::vector<std::string>{*towards} : reach, seen_, tradingBudget(),
                       holdSize_ - holdUsed_, report_.jumps);
    return true;
  }

  // The first jump of the shortest route to the nearest of the targets.
  std::optional<std::string> firstHopTowards(const std::vector<std::string>& targets) const {
    std::optional<std::string> towards;
    std::size_t fewest = SIZE_MAX;
    for (const std::string& target : targets)
      if (const auto route = routeTo(target); !route.empty() && route.size() < fewest) {
        fewest = route.size();
        towards = route.front();
      }
    return towards;
  }

  // With navigation bought for it, "Upgrade Navigation" wants a docking beyond the systems its
  // description names.
  std::vector<std::string> beyondTargets() const {
    if (!missionActive("Upgrade Navigation") || levels_.count("Navigation:") == 0 || levels_.at("Navigation:") == 0 ||
        !staySystems_.count(here_))
      return {};
    std::vector<std::string> beyond;
    for (const std::string& system : chartedSystems())
      if (!staySystems_.count(system)) beyond.push_back(system);
    return beyond;
  }

  // Markets that sell what a delivery still lacks.
  std::vector<std::string> supplyTargets() const {
    std::vector<std::string> sources;
    for (const auto& [good, units] : reserved_)
      if (boughtForQuests_.count(good) && heldOf(good) < units)
        for (const std::string& system : goodSources(seen_, good, report_.jumps))
          if (system != here_) sources.push_back(system);
    return sources;
  }

  std::vector<std::string> chartedSystems() const {
    std::vector<std::string> systems;
    for (const auto& [system, place] : chart_)
      if (system != here_) systems.push_back(system);
    return systems;
  }

  // A trade risks all but a small reserve: the only costs a careful trader meets are cargo
  // taken by pirates, which the reserve outlives.
  int tradingBudget() const { return credits_ - std::min(kTradingReserve, credits_ / 5); }

  bool selected(const DisplayObject& marker) const {
    const auto* image = dynamic_cast<const Image*>(&marker);
    return image && image->fileName().find("_selected") != std::string::npos;
  }

  void onMap() {
    if (visit_ == Visit::Map || visit_ == Visit::Sell || visit_ == Visit::Tech) {
      if (!planJourney()) return;
      if (plan_.destination.empty()) return stop(Ending::Stuck, "no system in range");
      if (!plan_.good.empty()) {
        visit_ = Visit::Buy;
        tapText("back");
        return;
      }
      visit_ = Visit::Jump;
    } else {
      zoomOut();
    }
    for (const MarkerSeen& seen : markersShown()) {
      if (seen.system != plan_.destination) continue;
      tap(*seen.marker);
      if (!selected(*seen.marker)) return stop(Ending::Stuck, "the tap missed the marker of " + plan_.destination);
      if (!tapText("jump")) return stop(Ending::Stuck, "no jump to " + plan_.destination);
      recordJump();
      return;
    }
    stop(Ending::Stuck, "destination not shown: " + plan_.destination);
  }

  void recordJump() {
    ++report_.jumps;
    journeying_ = true;
    JumpLine line{report_.jumps, here_, plan_.destination, credits_,
                  std::to_string(holdUsed_) + "/" + std::to_string(holdSize_), upgradesText(), reputation_};
    report_.creditsAtJumps.push_back(credits_);
    if (options_.log) *options_.log << jumpLineText(line) << "\n";
    report_.jumpLines.push_back(std::move(line));
  }

  // ---- Encounters

  void onCombat() {
    EncounterView view;
    for (const std::string& label : kCombatLabels)
      if (shows(label)) view.buttons.insert(label);
    for (const ShownText& text : driver::shownTexts(stage()))
      if (auto stats = shipStats(text.text)) {
        if (stats->name == "You") {
          view.shields = stats->shields;
          view.hull = stats->hull;
        } else {
          view.enemy = stats->name;
        }
      }
    if (!inEncounter_) {
      inEncounter_ = true;
      fighting_ = false;
      ++report_.encounters;
    }
    view.weaponsLevel = levels_["Weapons:"];
    view.fighting = fighting_;
    const bool fight = options_.fightPirates && view.enemy == "Pirate" && view.buttons.count("attack");
    const std::string button = fight ? "attack" : chooseEncounterButton(view);
    if (button == "flee") ++report_.flights;
    if (button == "attack" && !fighting_) ++report_.fights;
    if (button == "attack") fighting_ = true;
    if (button == "yield") ++report_.yields;
    if (button == "submit") ++report_.searches;
    if (button == "ignore") inEncounter_ = false;
    if (button.empty() || !tapText(button)) stop(Ending::Stuck, "encounter: " + shownSummary());
  }

  // ---- Popups

  std::string popupText(Popup& popup) const {
    std::string all;
    for (const std::string& text : driver::shownTextStrings(popup)) all += text + "\n";
    return all;
  }

  void onPopup(Popup& popup) {
    const std::string text = popupText(popup);
    auto has = [&](const char* label) { return shows(label, popup); };
    inEncounter_ = false;
    if (has("Victory")) {
      report_.ending = Ending::Victory;
      tapText("okay", popup);
      return;
    }
    if (has("Game Over")) {
      tapText("okay", popup);
      return stop(Ending::GameOver);
    }
    if (has("Destroyed")) ++report_.insuredLosses;
    if (has("Killed Enemy")) {
      ++report_.kills;
      report_.bounties += numberAfter(text, "bounty of ").value_or(0);
    }
    notePlanetPrice(text);
    if (auto at = text.find("Travel to "); at != std::string::npos) {
      const std::string system = text.substr(at + 10, text.find_first_of(" .,", at + 10) - at - 10);
      namedTargets_.insert(system);
      if (text.find(" to claim ", at) != std::string::npos) claimAt_ = system;
    }
    if (has("Completed")) {
      ++report_.missionsCompleted;
      report_.rewards += numberAfter(text, "Reward: ").value_or(0);
      noteMission("completed at " + here_);
    }
    if (has("max")) {  // a buy or sell popup the autopilot did not mean to open
      tapText("cancel", popup);
      return;
    }
    if (has("accept")) return answerOffer(popup, text, has("New Mission"));
    if (has("yes") && has("no")) {
      const auto bid = traderBid(text);
      const bool take = has("Trade") && bid && bid->unitPrice > bid->averagePaid && keptOf(bid->good) == 0;
      if (take) {
        report_.tradeProfit += (bid->unitPrice - bid->averagePaid) * heldOf(bid->good);
        held_.erase(bid->good);
      }
      tapText(take ? "yes" : "no", popup);
      return;
    }
    for (const char* button : {"pay", "take", "okay"})
      if (has(button)) {
        tapText(button, popup);
        return;
      }
    if (DisplayObject* close = driver::findShown(popup, driver::imageIs("popup_button_close.png"))) return tap(*close);
    stop(Ending::Stuck, "popup: " + shownSummary());
  }

  // "a planet of your own, for sale at Sol for 400000 credits", or "Bring 400000 credits to Sol".
  void notePlanetPrice(const std::string& text) {
    if (const std::size_t at = text.find("for sale at "); at != std::string::npos) {
      const std::size_t name = at + 12, end = text.find(" for ", name);
      const auto cost = end == std::string::npos ? std::nullopt : leadingNumber(text.substr(end + 5));
      if (cost) {
        planetAt_ = text.substr(name, end - name);
        planetCost_ = *cost;
      }
    }
    if (auto cost = numberAfter(text, "Bring "); cost && text.find(" credits to ") != std::string::npos) {
      const std::size_t to = text.find(" credits to ") + 12;
      planetAt_ = text.substr(to, text.find_first_of(" .", to) - to);
      planetCost_ = *cost;
    }
  }

  // The offer's first line names it: the longest text is the offer's own.
  std::string offerName(Popup& popup) const {
    std::string longest;
    for (const std::string& text : driver::shownTextStrings(popup))
      if (text.size() > longest.size()) longest = text;
    return longest.substr(0, longest.find('\n'));
  }

  // A storyline mission is always taken; a quest when the hold has room for what it loads and it
  // carries nothing illegal.
  void answerOffer(Popup& popup, const std::string& text, bool storyline) {
    bool take = storyline;
    if (!storyline) {
      take = true;
      for (const char* illegal : {"Firearms", "Guns", "Drones", "Biotics"})
        if (text.find(illegal) != std::string::npos) take = false;
      const std::size_t slots = text.find(" cargo slots");
      if (slots != std::string::npos) {
        const std::size_t start = text.rfind(' ', slots - 1);
        const auto units = leadingNumber(text.substr(start + 1));
        if (units && *units > holdSize_ - holdUsed_) take = false;
      }
    }
    notePlanetPrice(text);
    noteBeyond(text);
    // "Bring 10 units of Spice to Cygni": a good to buy in a market, not one the quest loads.
    if (auto units = numberAfter(text, "Bring "); units && take) {
      const std::string lead = " units of ";
      const std::size_t at = text.find(lead), to = text.find(" to ", at == std::string::npos ? 0 : at);
      if (at != std::string::npos && to != std::string::npos)
        boughtForQuests_.insert(text.substr(at + lead.size(), to - at - lead.size()));
    }
    if (take) {
      ++report_.missionsTaken;
      noteMission("accepted " + offerName(popup));
      tapText("accept", popup);
    } else {
      declinedHere_ = true;
      tapText("cancel", popup);
    }
  }

  // "jump beyond Sol, Cas, Pegasi and Corvi, out to the rest of the galaxy"
  void noteBeyond(const std::string& text) {
    const std::size_t at = text.find("beyond ");
    if (at == std::string::npos) return;
    std::string list = text.substr(at + 7, text.find(", out", at) - at - 7);
    for (std::size_t and_ = list.find(" and "); and_ != std::string::npos; and_ = list.find(" and "))
      list.replace(and_, 5, ", ");
    for (std::size_t start = 0; start < list.size();) {
      const std::size_t end = std::min(list.find(", ", start), list.size());
      staySystems_.insert(list.substr(start, end - start));
      start = end + 2;
    }
  }

  void noteMission(const std::string& what) {
    report_.missionEvents.push_back("jump " + std::to_string(report_.jumps) + ": " + what);
  }

  Options options_;
  Report report_;
  bool done_ = false, started_ = false, journeying_ = false, shipWanted_ = false, inEncounter_ = false;
  bool declinedHere_ = false, shipScreenWorks_ = false, fighting_ = false, questHunting_ = false;
  std::set<std::string> missionLog_;             // the ship screen's texts, the active missions' rows among them
  std::map<std::string, int> lookedWithSpace_;   // system -> the most free space quests were looked for with
  std::map<std::string, int> eventsHere_;        // good -> the percent this system's events add
  std::set<std::string> staySystems_;            // the systems "Upgrade Navigation" wants left behind
  std::map<std::string, int> reserved_;
  std::map<std::string, int> held_;      // the hold as the sell tab last listed it
  std::map<std::string, std::pair<std::string, int>> deliveryTargets_;  // system -> the good and units delivered there
  std::map<std::string, Vec2> chart_;    // every system seen on a map, on one chart
  float chartScale_ = 0, chartRange_ = 0;
  bool surveyed_ = false;
  std::set<std::string> boughtForQuests_;  // goods the quests taken need bought in markets
  std::set<std::string> namedTargets_;   // systems a mission text told the ship to travel to  // goods the mission log's deliveries need, by good
  int planetCost_ = 0;                   // the planet's price, once its mission is taken
  std::string planetAt_;
  std::string claimAt_;                  // where the bought planet is claimed
  int idle_ = 0;
  std::string here_;
  Visit visit_ = Visit::Sell;
  Plan plan_;
  GalaxySeen seen_;
  std::map<std::string, std::pair<int, int>> paid_;  // good -> price paid, units
  std::map<std::string, int> levels_;                // tech row -> boxes owned
  int credits_ = 0, holdUsed_ = 0, holdSize_ = 0;
  std::string reputation_ = "-";
};

}  // namespace

Report run(const Options& options) { return Pilot(options).play(); }

}  // namespace quorvane::autopilot
