// The journey: where the missions, the deliveries' supplies and the quests send the ship, the
// plan of the next jump and its cargo, and the jump itself on the map.
#include "tools/autopilot/pilot.h"

#include <algorithm>
#include <ostream>

namespace quorvane::autopilot {

using namespace platform;

namespace {

// The systems whose markers lie inside the range circle, the ship's own left out.
std::vector<std::string> inRange(const std::vector<MarkerSeen>& markers, const RangeCircle& circle) {
  std::vector<std::string> systems;
  for (const MarkerSeen& seen : markers) {
    const float d = distance(driver::centreOf(*seen.marker), circle.centre);
    if (d > 2 && d < circle.radius - 2) systems.push_back(seen.system);
  }
  return systems;
}

bool selected(const DisplayObject& marker) {
  const auto* image = dynamic_cast<const Image*>(&marker);
  return image && image->fileName().find("_selected") != std::string::npos;
}

}  // namespace

// The systems a mission sends the ship to now: green labels, and the targets the missions'
// texts named (off the screen, still on the chart).
std::vector<std::string> Pilot::missionTargets(const std::vector<MarkerSeen>& markers) const {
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

// With navigation bought for it, "Upgrade Navigation" wants a docking beyond the systems its
// description names.
std::vector<std::string> Pilot::beyondTargets() const {
  if (!missionActive("Upgrade Navigation") || levels_.count("Navigation:") == 0 || levels_.at("Navigation:") == 0 ||
      !staySystems_.count(here_))
    return {};
  std::vector<std::string> beyond;
  for (const std::string& system : chartedSystems())
    if (!staySystems_.count(system)) beyond.push_back(system);
  return beyond;
}

// Markets that sell what a delivery still lacks.
std::vector<std::string> Pilot::supplyTargets() const {
  std::vector<std::string> sources;
  for (const auto& [good, units] : reserved_)
    if (boughtForQuests_.count(good) && heldOf(good) < units)
      for (const std::string& system : goodSources(seen_, good, report_.jumps))
        if (system != here_) sources.push_back(system);
  return sources;
}

// The first jump towards what matters most: a mission's system, a delivery's supplies, the
// systems beyond the inner ones, then a system to look for quests at.
std::optional<std::string> Pilot::nextHop(const std::vector<MarkerSeen>& markers) const {
  std::optional<std::string> towards = firstHopTowards(missionTargets(markers));
  if (!towards) towards = firstHopTowards(supplyTargets());
  if (!towards) towards = firstHopTowards(beyondTargets());
  if (!towards && questHunting_)
    towards = firstHopTowards(questProbes(chartedSystems(), lookedWithSpace_, holdSize_ - holdUsed_));
  return towards;
}

// Plans the journey from the map; false when it left the map instead (after the survey).
bool Pilot::planJourney() {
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
  std::optional<std::string> towards = nextHop(markers);
  if (towards && std::find(reach.begin(), reach.end(), *towards) == reach.end()) towards.reset();
  plan_ = choosePlan(here_, towards ? std::vector<std::string>{*towards} : reach, seen_, tradingBudget(),
                     holdSize_ - holdUsed_, report_.jumps);
  return true;
}

// A trade risks all but a small reserve: the only costs a careful trader meets are cargo
// taken by pirates, which the reserve outlives.
int Pilot::tradingBudget() const { return credits_ - std::min(kTradingReserve, credits_ / 5); }

void Pilot::onMap() {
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

void Pilot::recordJump() {
  ++report_.jumps;
  journeying_ = true;
  JumpLine line{report_.jumps,
                here_,
                plan_.destination,
                credits_,
                std::to_string(holdUsed_) + "/" + std::to_string(holdSize_),
                upgradesText(),
                reputation_};
  report_.creditsAtJumps.push_back(credits_);
  if (options_.log) *options_.log << jumpLineText(line) << "\n";
  report_.jumpLines.push_back(std::move(line));
}

}  // namespace quorvane::autopilot
