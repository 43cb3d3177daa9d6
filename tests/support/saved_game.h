#pragma once
// Helpers for tests of the saved game: the whole game state as one comparable value, a fresh game
// from a seed, and the save's files as JSON.
//
//   freshGame(1);                        // as the start sequence builds a new game
//   GameState before = GameState::current();
//   editSaveFile("player.json", [](json& j) { j["credits"] = -500; });
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/audioManager.h"
#include "flow/newgame.h"
#include "galaxy/solarsystem.h"
#include "missions/missions.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"

namespace quorvane::testing {

// The six files of a save beside its marker, in the order they are written.
inline const std::vector<std::string> kSaveDataFiles = {"player.json",   "cargoTypes.json", "systemList.json",
                                                        "settings.json", "tempVolume.json", "tempMission.json"};

// Every record the save holds, to compare the game state before and after.
struct GameState {
  PlayerRecord player;
  NamedTable<CargoRecord> cargoTypes;
  NamedTable<SystemRecord> systemList;
  SettingsRecord settings;
  double musicVolume, sfxVolume;
  std::vector<std::string> missionStatuses;  // in catalogue order
  bool operator==(const GameState&) const = default;

  static GameState current() {
    std::vector<std::string> statuses;
    for (const auto& [name, mission] : missionList) statuses.push_back(name + ": " + mission.missionStatus);
    return {quorvane::player,
            quorvane::cargoTypes,
            quorvane::systemList,
            quorvane::settings,
            quorvane::musicVolume,
            quorvane::sfxVolume,
            statuses};
  }

  // Puts these records back as the game's own (the missions' statuses by catalogue order).
  void restore() const {
    quorvane::player = player;
    quorvane::cargoTypes = cargoTypes;
    quorvane::systemList = systemList;
    quorvane::settings = settings;
    quorvane::musicVolume = musicVolume;
    quorvane::sfxVolume = sfxVolume;
    applyMusicVolume();
    std::size_t i = 0;
    for (auto& [name, mission] : missionList) {
      if (i < missionStatuses.size()) mission.missionStatus = missionStatuses[i].substr(name.size() + 2);
      ++i;
    }
  }

  // The first record that differs from `other`'s, for a failure message; empty when none does.
  std::string firstDifference(const GameState& other) const {
    if (!(player == other.player)) return "the player record";
    if (!(cargoTypes == other.cargoTypes)) return "the cargo catalogue";
    if (!(systemList == other.systemList)) return "the system table";
    if (!(settings == other.settings)) return "the settings";
    if (musicVolume != other.musicVolume || sfxVolume != other.sfxVolume) return "the volumes";
    if (missionStatuses != other.missionStatuses) return "the missions' statuses";
    return {};
  }
};

// A new game as the start sequence builds it, from a given seed.
inline void freshGame(std::uint64_t seed) {
  newGameRecords(seed);
  settings = SettingsRecord{};
  musicVolume = sfxVolume = 1.0;
}

inline std::string saveFileText(const std::string& name) { return platform::readDataFile(name).value_or("<none>"); }

// Rewrites one file of the save on disk through an edit of its JSON.
inline void editSaveFile(const std::string& name, const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json j = nlohmann::json::parse(saveFileText(name));
  edit(j);
  platform::writeDataFile(name, j.dump());
}

}  // namespace quorvane::testing
