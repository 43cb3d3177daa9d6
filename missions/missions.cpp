#include "missions/missions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "state/strictjson.h"

namespace quorvane {

NamedTable<MissionRecord> missionList;

void addMission(const std::string& name, std::string shortDescription, std::string description,
                std::string missionStatus, std::string missionType, std::function<bool()> startRequirements,
                std::function<void()> startEvents, std::vector<std::string> targetSystems,
                std::function<bool()> endRequirements, std::string completedDescription,
                std::function<void()> setRewards) {
  missionList[name] = MissionRecord{std::move(shortDescription), std::move(description),
                                    std::move(missionStatus),    std::move(missionType),
                                    std::move(startRequirements), std::move(startEvents),
                                    std::move(targetSystems),    std::move(endRequirements),
                                    std::move(completedDescription), std::move(setRewards)};
}

bool missionIsValidStatus(std::string_view status) {
  const std::array<std::string_view, 3> statuses{kMissionInactive, kMissionActive, kMissionCompleted};
  return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

void to_json(nlohmann::json& j, const SavedMissionStatus& s) { j = {{"mStatus", s.mStatus}}; }

void from_json(const nlohmann::json& j, SavedMissionStatus& s) {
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

void missionApplySavedStatuses(const SavedMissionStatuses& statuses) {
  for (const auto& [name, saved] : statuses) {
    if (MissionRecord* mission = missionList.get(name)) mission->missionStatus = saved.mStatus;
  }
}

}  // namespace quorvane
