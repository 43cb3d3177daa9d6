// The title menu, the old trader's dialog, and the system and ship screens: where each visit of a
// system begins and what it goes to next.
#include "tools/autopilot/pilot.h"

#include <algorithm>

namespace quorvane::autopilot {

using namespace platform;
using driver::ShownText;

namespace {

constexpr Vec2 kDialogTap{640, 40};

}  // namespace

void Pilot::onTitle() {
  if (started_) return stop(Ending::GameOver);
  started_ = true;
  tapText(options_.start == Start::Continue ? "continue" : "new game");
}

// The old trader's reminder names the areas not visited yet: the ship screen is visited then.
void Pilot::onDialog() {
  for (const std::string& text : driver::shownTextStrings(stage()))
    if (text.find("still need to visit the") != std::string::npos && text.find("ship management") != std::string::npos)
      shipWanted_ = true;
  tapAtPoint(kDialogTap, options_.secondsPerDialog);
}

std::string Pilot::systemName() const {
  for (const ShownText& text : driver::shownTexts(stage())) {
    const float cx = text.area.x + text.area.w / 2, cy = text.area.y + text.area.h / 2;
    if (cy < 110 && std::fabs(cx - kScreenWidth / 2) < 60) return text.text;
  }
  return {};
}

// Docked at a system from a journey (or the start): a new visit begins.
void Pilot::arrive() {
  journeying_ = false;
  inEncounter_ = false;
  here_ = systemName();
  eventsHere_ = eventPercents(eventLinesShown());
  visit_ = Visit::Sell;
  declinedHere_ = false;
  shipWanted_ = shipScreenWorks_;
  if (options_.atDocking) options_.atDocking();
}

void Pilot::onSystem() {
  if (journeying_ || here_.empty()) {
    arrive();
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
std::vector<std::string> Pilot::eventLinesShown() const {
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

void Pilot::onShip() {
  shipScreenWorks_ = true;
  wait();  // the lists draw their rows on the frames after the screen is built
  const auto texts = driver::shownTexts(stage());
  readMissionLog();
  if (missionActive("Upgrade Navigation") && staySystems_.empty()) readMissionText("Upgrade Navigation");
  readReputation(texts);
  tapText("system");
}

// The ship's status: "Reputation:" and a line for each of the police, the pirates and the traders.
void Pilot::readReputation(const std::vector<ShownText>& texts) {
  const ShownText* status = textContaining(texts, "Reputation:");
  if (!status) return;
  const std::string& s = status->text;
  reputation_.clear();
  for (const char* who : {"Police: ", "Pirates: ", "Traders: "}) {
    const std::size_t at = s.find(who, s.find("Reputation:"));
    if (at == std::string::npos) continue;
    const std::size_t end = s.find('\n', at);
    reputation_ += (reputation_.empty() ? "" : ", ") + s.substr(at, end == std::string::npos ? end : end - at);
  }
}

}  // namespace quorvane::autopilot
