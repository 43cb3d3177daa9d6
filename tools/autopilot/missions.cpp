// The missions as the pilot reads them: the ship screen's mission log, the offers it takes or
// declines, and what their texts name (deliveries, the planet's price, systems to reach or leave).
#include "tools/autopilot/pilot.h"

#include <algorithm>

namespace quorvane::autopilot {

using namespace platform;
using driver::ShownText;

// The mission log's deliveries of goods bought in markets: "Deliver 10 Spice To Cygni".
void Pilot::readMissionLog() {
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
void Pilot::readMissionText(const std::string& mission) {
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
void Pilot::noteDelivery(const std::string& row) {
  if (!startsWith(row, "Deliver ")) return;
  const auto units = leadingNumber(row.substr(8));
  const std::size_t goodAt = row.find(' ', 8), to = row.find(" To ");
  if (!units || goodAt == std::string::npos || to == std::string::npos || to <= goodAt) return;
  const std::string good = row.substr(goodAt + 1, to - goodAt - 1);
  reserved_[good] += *units;
  deliveryTargets_[row.substr(to + 4)] = {good, *units};
}

bool Pilot::missionActive(const std::string& name) const { return missionLog_.count(name) != 0; }

// Playing on past the planet: its claim, the victory, is the one reward left unpressed.
bool Pilot::claimLeftUnpressed() const { return options_.playOn && missionActive("Claim Planet") && here_ == claimAt_; }

// "a planet of your own, for sale at Sol for 400000 credits", or "Bring 400000 credits to Sol".
void Pilot::notePlanetPrice(const std::string& text) {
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

// "Travel to Sadr to claim it": a system the ship is sent to, and where the planet is claimed.
void Pilot::noteTravelTarget(const std::string& text) {
  const std::size_t at = text.find("Travel to ");
  if (at == std::string::npos) return;
  const std::string system = text.substr(at + 10, text.find_first_of(" .,", at + 10) - at - 10);
  namedTargets_.insert(system);
  if (text.find(" to claim ", at) != std::string::npos) claimAt_ = system;
}

// The offer's first line names it: the longest text is the offer's own.
std::string Pilot::offerName(Popup& popup) const {
  std::string longest;
  for (const std::string& text : driver::shownTextStrings(popup))
    if (text.size() > longest.size()) longest = text;
  return longest.substr(0, longest.find('\n'));
}

// A quest is worth taking when the hold has room for what it loads and it carries nothing illegal.
bool Pilot::questFits(const std::string& text) const {
  for (const char* illegal : {"Firearms", "Guns", "Drones", "Biotics"})
    if (text.find(illegal) != std::string::npos) return false;
  const std::size_t slots = text.find(" cargo slots");
  if (slots == std::string::npos) return true;
  const std::size_t start = text.rfind(' ', slots - 1);
  const auto units = leadingNumber(text.substr(start + 1));
  return !(units && *units > holdSize_ - holdUsed_);
}

// A storyline mission is always taken; a quest when it fits.
void Pilot::answerOffer(Popup& popup, const std::string& text, bool storyline) {
  const bool take = storyline || questFits(text);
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
void Pilot::noteBeyond(const std::string& text) {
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

void Pilot::noteMission(const std::string& what) {
  report_.missionEvents.push_back("jump " + std::to_string(report_.jumps) + ": " + what);
}

}  // namespace quorvane::autopilot
