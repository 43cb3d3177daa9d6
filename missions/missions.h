#pragma once
// The mission table: the seven storyline missions and sixteen side quests, each carrying its own
// rules as small functions (when it may be offered, what accepting it does, when it is done, what
// its reward is), and the save helpers for "tempMission.json", which holds only their statuses.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "state/namedtable.h"

namespace quorvane {

// A status only moves forward: inactive, then active, then completed.
inline const std::string kMissionInactive = "inactive";
inline const std::string kMissionActive = "active";
inline const std::string kMissionCompleted = "completed";

// The two kinds of mission: the storyline chain and the side jobs.
inline const std::string kMissionTypeMission = "mission";
inline const std::string kMissionTypeQuest = "quest";

// One mission. The tests read the player record, the hold and other missions' statuses and change
// nothing, so they may be run any number of times; the two actions run once each.
struct MissionRecord {
  std::string shortDescription;             // its row in the mission log and the first line of the offer
  std::string description;                  // the task, shown in the offer and in the mission log
  std::string missionStatus;                // kMissionInactive, kMissionActive or kMissionCompleted
  std::string missionType;                  // kMissionTypeMission or kMissionTypeQuest
  std::function<bool()> startRequirements;  // while inactive: true when it may be offered
  std::function<void()> startEvents;        // runs when the player accepts it
  std::vector<std::string> targetSystems;   // highlighted on the galaxy map while active
  std::function<bool()> endRequirements;    // while active: true when the reward can be collected
  std::string completedDescription;         // the text of the completion popup
  std::function<void()> setRewards;         // runs when the player collects the reward
};

// The one mission table of the program, keyed by the mission's name (also its display name and its
// key in the save file), in catalogue order: the storyline chain first, then the quests.
extern NamedTable<MissionRecord> missionList;

// Stores a mission under its name, replacing any mission of that name (in its place in the order).
void addMission(const std::string& name, std::string shortDescription, std::string description,
                std::string missionStatus, std::string missionType, std::function<bool()> startRequirements,
                std::function<void()> startEvents, std::vector<std::string> targetSystems,
                std::function<bool()> endRequirements, std::string completedDescription,
                std::function<void()> setRewards);

// Empties the table and adds the 23 missions of the catalogue with their initial statuses: only
// "Complete Tutorial" starts active. Runs at every game start, before saved statuses are laid over.
void populateMissions();

// The victory: collecting the reward of "Claim Planet" wins the game through
// navigation().openVictory (the combat screens' victory popup, filled in at start-up). Without it
// the reward only prints an "ERROR: " line, and the game goes on.

// ---- Mission progress: what the mission button presents, and what the popups change. ----

// The name of an active mission whose end test holds: storyline missions before quests, each in
// catalogue order. Nothing when none is done.
std::optional<std::string> getCompletedMission();
// The name of an inactive mission whose start test holds, in the same order. Nothing when none.
std::optional<std::string> getNewMission();
// The active missions of type "mission" and of type "quest".
int getActiveMissionCount();
int getActiveQuestCount();
// The names of the active missions of one type, in catalogue order (the ship's mission log).
std::vector<std::string> missionGetActive(const std::string& missionType);

// Accepting an offer: the mission becomes active, then its acceptance action runs.
void missionAccept(const std::string& name);
// Opening the completion popup of a quest counts it among the quests completed; a storyline
// mission counts nothing.
void missionCountCompletion(const std::string& name);
// Confirming a completion: the reward action runs, then the mission is completed.
void missionCollectReward(const std::string& name);
// The last storyline mission is never completed: its reward, the victory, runs on its own.
inline const std::string kClaimPlanet = "Claim Planet";

// True for the three statuses a mission can have; a save file holding anything else is damaged.
bool missionIsValidStatus(std::string_view status);

// One member of "tempMission.json": the mission's status under the key "mStatus".
struct SavedMissionStatus {
  std::string mStatus;

  bool operator==(const SavedMissionStatus&) const = default;
};
// The whole file: one member per mission name.
using SavedMissionStatuses = NamedTable<SavedMissionStatus>;

// Strict: anything but an object with a text "mStatus" holding a valid status throws
// SaveFormatError and leaves `s` unchanged. Other members of the object are ignored.
void to_json(nlohmann::json& j, const SavedMissionStatus& s);
void from_json(const nlohmann::json& j, SavedMissionStatus& s);

// Every mission's status, as "tempMission.json" holds it: {"Complete Tutorial": {"mStatus": ...}, ...}.
nlohmann::json missionGetSavedStatuses();

// Reads and checks the statuses of a save file without touching the table, so that the loader can
// reject a damaged file before it changes anything. Throws SaveFormatError naming the bad member.
SavedMissionStatuses missionReadSavedStatuses(const nlohmann::json& j);

// Lays checked statuses over the table: each mission named there takes its saved status, every
// other mission keeps its own, and names the table does not know are ignored.
void missionApplySavedStatuses(const SavedMissionStatuses& statuses);

}  // namespace quorvane
