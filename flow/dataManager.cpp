#include "flow/dataManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "flow/audioManager.h"
#include "flow/saveGeneration.h"
#include "galaxy/solarsystem.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "platform/storage.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"
#include "state/strictjson.h"

namespace quorvane {
namespace {

const std::string kPlayerFile = "player.json";
const std::string kCargoFile = "cargoTypes.json";
const std::string kSystemsFile = "systemList.json";
const std::string kSettingsFile = "settings.json";
const std::string kVolumeFile = "tempVolume.json";
const std::string kMissionFile = "tempMission.json";
const std::string kMarkerFile = "checkIfSaved.json";

std::optional<LoadFailure> loadFailure;

struct Volumes {
  double musicVol = 1.0;
  double sfxVol = 1.0;
};

void to_json(nlohmann::json& j, const Volumes& v) { j = {{"musicVol", v.musicVol}, {"sfxVol", v.sfxVol}}; }

void from_json(const nlohmann::json& j, Volumes& v) {
  Volumes parsed;
  readField(j, "musicVol", parsed.musicVol);
  readField(j, "sfxVol", parsed.sfxVol);
  v = parsed;
}

// Everything a save holds, read and checked before any of it replaces the game's records.
struct SavedGame {
  PlayerRecord player;
  NamedTable<CargoRecord> cargoTypes;
  NamedTable<SystemRecord> systemList;
  SettingsRecord settings;
  Volumes volumes;
  SavedMissionStatuses missions;
};

// A file of the save that could not be used.
struct DamagedFile {
  std::string file;
  std::string reason;
};
using ReadResult = std::optional<DamagedFile>;  // empty when the file was read

// Why the file holds no copy of the generation the marker names.
std::string whyNotOfGeneration(const std::string& file, int generation) {
  std::string whyUnreadable;
  std::optional<std::string> text = platform::readDataFile(file, &whyUnreadable);
  if (!text) return whyUnreadable.empty() ? "the file is missing or unreadable" : whyUnreadable;
  try {
    if (!nlohmann::json::parse(*text).is_object()) return "expected an object";
  } catch (const std::exception& e) {
    return e.what();
  }
  std::optional<int> held = generationOf(*text);
  if (!held) return "field \"" + kGenerationKey + "\" is not a save number";
  return "the file belongs to save " + std::to_string(*held) + ", the marker names save " + std::to_string(generation);
}

template <class Record>
ReadResult readSaveFile(const std::string& file, int generation, Record& out) {
  try {
    std::optional<std::string> text = readFileOfGeneration(file, generation);
    if (!text) return DamagedFile{file, whyNotOfGeneration(file, generation)};
    out = withoutGeneration(*text).get<Record>();
  } catch (const std::exception& e) {
    return DamagedFile{file, e.what()};
  }
  return std::nullopt;
}

// Runs one check of the whole save; its SaveFormatError names what is wrong in `file`.
template <class Check>
ReadResult checkFile(const std::string& file, Check&& check) {
  try {
    check();
  } catch (const std::exception& e) {
    return DamagedFile{file, e.what()};
  }
  return std::nullopt;
}

// The records must also fit together as a game leaves them: the built-in goods and systems, the
// ship at one of them, and a hold its cargo level holds.
ReadResult checkConsistent(const SavedGame& saved) {
  if (auto damaged = checkFile(kCargoFile, [&] { cargoRequireCompleteCatalogue(saved.cargoTypes); })) return damaged;
  if (auto damaged = checkFile(kSystemsFile, [&] { systemsRequireCompleteGalaxy(saved.systemList); })) return damaged;
  if (!saved.systemList.contains(saved.player.location))
    return DamagedFile{kPlayerFile, "the ship is at \"" + saved.player.location + "\", which is not in the galaxy"};
  return checkFile(kCargoFile, [&] {
    cargoRequireHoldWithin(saved.cargoTypes, cargoSizeAtLevel(saved.player.upgradeCargo),
                           cargoSizeAtLevel(kMaxUpgradeLevel));
  });
}

// Reads one generation of the save, whole.
ReadResult readSavedGame(int generation, SavedGame& saved) {
  if (auto damaged = readSaveFile(kPlayerFile, generation, saved.player)) return damaged;
  if (auto damaged = readSaveFile(kCargoFile, generation, saved.cargoTypes)) return damaged;
  if (auto damaged = readSaveFile(kSystemsFile, generation, saved.systemList)) return damaged;
  if (auto damaged = readSaveFile(kSettingsFile, generation, saved.settings)) return damaged;
  if (auto damaged = readSaveFile(kVolumeFile, generation, saved.volumes)) return damaged;
  if (auto damaged = readSaveFile(kMissionFile, generation, saved.missions)) return damaged;
  return checkConsistent(saved);
}

// Reads the generation the marker names, whole.
ReadResult readNewestSave(const std::string& marker, SavedGame& saved) {
  std::optional<int> generation = markerGeneration(marker);
  if (!generation) return DamagedFile{kMarkerFile, "field \"" + kGenerationKey + "\" is not a save number"};
  return readSavedGame(*generation, saved);
}

// The save before the one the marker names, when it is whole on disk: every save keeps the files
// of the one before beside its own until the next save.
std::optional<SavedGame> readSaveBefore(const std::string& marker) {
  std::optional<int> generation = markerGeneration(marker);
  if (!generation || *generation <= kOldSaveGeneration) return std::nullopt;
  SavedGame older;
  if (readSavedGame(*generation - 1, older)) return std::nullopt;
  return older;
}

// The generation of the save on disk, as its marker names it; nothing without a usable marker.
std::optional<int> savedGeneration() {
  std::optional<std::string> marker = platform::readDataFile(kMarkerFile);
  return marker ? markerGeneration(*marker) : std::nullopt;
}

// The kept name when the file on disk belongs to the save the marker names: that file must stay
// until the new marker is written. A file of another generation, left by a save cut short, is not
// needed (the marker's generation of it is already kept).
std::string keepNameIfSaved(const std::string& file, std::optional<int> saved) {
  if (!saved) return "";
  std::optional<std::string> text = platform::readDataFile(file);
  return text && generationOf(*text) == *saved ? keptFileName(file) : "";
}

// Compact JSON; a text that is not valid UTF-8 is written with replacement characters rather than
// aborting the save.
std::string compact(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

double volumeFraction(double v) { return std::clamp(v, 0.0, 1.0); }

void applySavedGame(SavedGame&& saved) {
  // The files list every table's members by name; the game walks its tables in catalogue order.
  cargoPutInCatalogueOrder(saved.cargoTypes);
  systemsPutInCatalogueOrder(saved.systemList);
  player = std::move(saved.player);
  cargoTypes = std::move(saved.cargoTypes);
  systemList = std::move(saved.systemList);
  settings = saved.settings;
  musicVolume = volumeFraction(saved.volumes.musicVol);
  sfxVolume = volumeFraction(saved.volumes.sfxVol);
  applyMusicVolume();
  // Only the statuses are saved; the missions' texts and rules stay those of the built-in table.
  missionApplySavedStatuses(saved.missions);
}

// A marker that is there but refused unread (not a regular file, too large, nested too deep):
// the save cannot be told apart from damage, so it is reported as a damaged file, not taken for
// no save at all.
bool reportRefusedMarker(const std::string& why) {
  platform::consoleError("The saved game file \"" + kMarkerFile + "\" is damaged (" + why + "); the saved game was not loaded.");
  loadFailure = LoadFailure{kMarkerFile, why, false};
  return false;
}

}  // namespace

bool checkIfData() {
  // A marker refused unread still means a save is there, so that "continue" can say it is damaged.
  std::string whyUnreadable;
  return platform::readDataFile(kMarkerFile, &whyUnreadable).has_value() || !whyUnreadable.empty();
}

void saveData() {
  const std::optional<int> saved = savedGeneration();
  const int generation = generationAfter(saved);
  std::vector<platform::DataFileWrite> files;
  auto add = [&](const std::string& file, const nlohmann::json& record) {
    files.push_back({file, withGeneration(compact(record), generation), keepNameIfSaved(file, saved)});
  };
  add(kPlayerFile, player);
  add(kCargoFile, cargoTypes);
  add(kSystemsFile, systemList);
  add(kSettingsFile, settings);
  add(kVolumeFile, Volumes{musicVolume, sfxVolume});
  add(kMissionFile, missionGetSavedStatuses());
  files.push_back({kMarkerFile, withGeneration(compact({{"isSaved", "yep"}}), generation)});
  platform::writeDataFiles(files);
}

bool loadData() {
  loadFailure.reset();
  std::string whyUnreadable;
  std::optional<std::string> marker = platform::readDataFile(kMarkerFile, &whyUnreadable);
  if (!marker) return whyUnreadable.empty() ? false : reportRefusedMarker(whyUnreadable);
  SavedGame saved;
  ReadResult damaged = readNewestSave(*marker, saved);
  if (!damaged) {
    applySavedGame(std::move(saved));
    return true;
  }
  // A damaged file of the newest save: the save before it, if whole, loses the player one visit
  // to the station rather than the whole game.
  std::optional<SavedGame> older = readSaveBefore(*marker);
  platform::consoleError("The saved game file \"" + damaged->file + "\" is damaged (" + damaged->reason + "); " +
                         (older ? "the save before it was loaded." : "the saved game was not loaded."));
  loadFailure = LoadFailure{damaged->file, damaged->reason, older.has_value()};
  if (!older) return false;
  applySavedGame(std::move(*older));
  return true;
}

const std::optional<LoadFailure>& lastLoadError() { return loadFailure; }

}  // namespace quorvane
