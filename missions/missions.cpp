/*
 * Holds the mission table and moves its records from inactive through active to completed. A
 * search by status and test picks the one mission to present; the accept and collect functions
 * then take its name, change the status and run the record's own action. Saving writes statuses
 * alone. Loading happens in two steps, first reading and checking the whole file, then laying the
 * result over the populated table.
 */
#include "missions/missions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/console.h"
#include "state/ledger.h"
#include "state/namedtable_json.h"
#include "state/playerStats.h"
#include "state/strictjson.h"

namespace quorvane {

NamedTable<MissionRecord> missionList;

void addMission(const std::string& name, std::string shortDescription, std::string description,
                std::string missionStatus, std::string missionType, std::function<bool()> startRequirements,
                std::function<void()> startEvents, std::vector<std::string> targetSystems,
                std::function<bool()> endRequirements, std::string completedDescription,
                std::function<void()> setRewards) {
  // The values are matched to the fields of MissionRecord by position. The first four are all
  // strings, so a swapped pair would still compile.
  missionList[name] = MissionRecord{
      std::move(shortDescription),     std::move(description), std::move(missionStatus), std::move(missionType),
      std::move(startRequirements),    std::move(startEvents), std::move(targetSystems), std::move(endRequirements),
      std::move(completedDescription), std::move(setRewards)};
}

namespace {

// The first mission of each type in turn, storyline first, whose status is `status` and whose
// test holds. A test only runs for a mission of the right status and type.
std::optional<std::string> findMission(const std::string& status, std::function<bool()> MissionRecord::*test) {
  // The type is the outer loop, so a storyline mission wins over a quest even if the quest stands
  // earlier in the table.
  for (const std::string& type : {kMissionTypeMission, kMissionTypeQuest}) {
    for (const auto& [name, mission] : missionList) {
      if (mission.missionType != type || mission.missionStatus != status) continue;
      const std::function<bool()>& holds = mission.*test;
      // An empty test counts as not holding; calling an empty std::function would throw.
      if (holds && holds()) return name;
    }
  }
  return std::nullopt;
}

int countActive(const std::string& type) {
  return static_cast<int>(std::count_if(missionList.begin(), missionList.end(), [&type](const auto& entry) {
    return entry.second.missionType == type && entry.second.missionStatus == kMissionActive;
  }));
}

// Returns null for an unknown name after printing the error, so callers test the result before
// using it.
MissionRecord* missionNamed(const std::string& name, const char* function) {
  MissionRecord* mission = missionList.get(name);
  if (!mission) platform::consoleError("Invalid mission (" + name + ") in " + function + " (missions)");
  return mission;
}

void run(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace

std::optional<std::string> getCompletedMission() {
  return findMission(kMissionActive, &MissionRecord::endRequirements);
}

std::optional<std::string> getNewMission() { return findMission(kMissionInactive, &MissionRecord::startRequirements); }

int getActiveMissionCount() { return countActive(kMissionTypeMission); }
int getActiveQuestCount() { return countActive(kMissionTypeQuest); }

std::vector<std::string> missionGetActive(const std::string& missionType) {
  std::vector<std::string> names;
  for (const auto& [name, mission] : missionList)
    if (mission.missionType == missionType && mission.missionStatus == kMissionActive) names.push_back(name);
  return names;
}

void missionAccept(const std::string& name) {
  MissionRecord* mission = missionNamed(name, "missionAccept");
  if (!mission) return;
  mission->missionStatus = kMissionActive;
  run(mission->startEvents);
}

void missionCountCompletion(const std::string& name) {
  const MissionRecord* mission = missionNamed(name, "missionCountCompletion");
  // "Complete 4 Quests" reads this count, so storyline missions must not add to it.
  if (!mission || mission->missionType != kMissionTypeQuest) return;
  ledgerCount(player.questsCompleted);
}

void missionCollectReward(const std::string& name) {
  MissionRecord* mission = missionNamed(name, "missionCollectReward");
  if (!mission) return;
  // The record is used again after the reward has run, so a reward may change other missions'
  // statuses but must not clear the table.
  run(mission->setRewards);
  mission->missionStatus = kMissionCompleted;
}

bool missionIsValidStatus(std::string_view status) {
  const std::array<std::string_view, 3> statuses{kMissionInactive, kMissionActive, kMissionCompleted};
  return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

void to_json(nlohmann::json& j, const SavedMissionStatus& s) { j = {{"mStatus", s.mStatus}}; }

void from_json(const nlohmann::json& j, SavedMissionStatus& s) {
  // Parsed into a local first, so a throw from the read or the check leaves the caller's value as
  // it was.
  SavedMissionStatus parsed;
  readField(j, "mStatus", parsed.mStatus);
  if (!missionIsValidStatus(parsed.mStatus))
    throw SaveFormatError("field \"mStatus\" is not a mission status (" + parsed.mStatus + ")");
  s = std::move(parsed);
}

nlohmann::json missionGetSavedStatuses() {
  SavedMissionStatuses statuses;
  statuses.reserve(missionList.size());
  for (const auto& [name, mission] : missionList) statuses[name] = {mission.missionStatus};
  return statuses;
}

SavedMissionStatuses missionReadSavedStatuses(const nlohmann::json& j) { return j.get<SavedMissionStatuses>(); }

// Works only on a table that is already filled: populating it afterwards would reset the statuses
// again.
void missionApplySavedStatuses(const SavedMissionStatuses& statuses) {
  for (const auto& [name, saved] : statuses) {
    if (MissionRecord* mission = missionList.get(name)) mission->missionStatus = saved.mStatus;
  }
}

}  // namespace quorvane
