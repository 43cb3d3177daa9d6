#include "flow/dataManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/audioManager.h"
#include "flow/navigation.h"
#include "flow/saveGeneration.h"
#include "galaxy/solarsystem.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "platform/storage.h"
#include "state/cargo.h"
#include "state/namedtable_json.h"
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
const std::vector<std::string> kDataFiles = {kPlayerFile,   kCargoFile,  kSystemsFile,
                                             kSettingsFile, kVolumeFile, kMissionFile};

const std::string kSaveFailureTitle = "Not Saved";

std::optional<LoadFailure> loadFailure;
std::optional<std::string> saveFailingBecause;  // set from a failed save until one goes through

// What the player reads about a failed write, by the system's error.
struct WriteErrorWords {
  int error;
  const char* words;
};
const WriteErrorWords kWriteErrorWords[] = {
    {ENOSPC, "the disk is full"},
    {EDQUOT, "the disk is full"},
    {EROFS, "the disk cannot be written"},
    {EACCES, "the save folder cannot be written"},
    {EPERM, "the save folder cannot be written"},
    {EBUSY, "the save folder is locked against this copy of the game"},  // the storage's refusal
};

std::string whySaveFailed(const platform::WriteError& failure) {
  for (const WriteErrorWords& entry : kWriteErrorWords)
    if (entry.error == failure.error) return entry.words;
  if (failure.name.empty()) return "the save folder cannot be written";
  const std::string file = "\u201c" + failure.name + "\u201d";
  if (failure.error == EISDIR) return "a folder named " + file + " stands where the save file goes";
  return "the file " + file + " cannot be written" +
         (failure.error ? " (" + std::string(std::strerror(failure.error)) + ")" : "");
}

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

// The save "continue" finds on disk: the generation it loads, and why that is not the one the
// marker names.
struct SaveOnDisk {
  std::optional<int> generation;  // nothing when no generation is whole
  SavedGame game;
  std::optional<int> marked;           // the generation the marker names, when it can be believed
  std::optional<DamagedFile> damaged;  // the first fault found; empty when the marker's save loaded
};

// Why a marker cannot be believed: one the game wrote names a generation some file carries.
std::string whyMarkerUnreadable(std::optional<int> named) {
  if (!named) return "field \"" + kGenerationKey + "\" is not a save number";
  if (*named == kOldSaveGeneration) return "it names no save, and the files are of numbered saves";
  return "it names save " + std::to_string(*named) + ", which no file holds";
}

// The generation the marker names, when a file on disk carries it. A marker without the member
// names an old save, believed only while no file carries a number ("generation" nowhere).
std::optional<int> believedMarker(const std::string& marker, const std::vector<int>& onDisk) {
  std::optional<int> named = markerGeneration(marker);
  if (!named || std::find(onDisk.begin(), onDisk.end(), *named) == onDisk.end()) return std::nullopt;
  if (*named == kOldSaveGeneration && onDisk.front() != kOldSaveGeneration) return std::nullopt;
  return named;
}

// The marker's text; "" for a marker that is there but refused unread (not a regular file, over
// the size or nesting limit), which then counts as a marker that cannot be believed, with
// whyRefused saying why. Nothing when there is no marker.
std::optional<std::string> markerOnDisk(std::string* whyRefused = nullptr) {
  std::string why;
  std::optional<std::string> marker = platform::readDataFile(kMarkerFile, &why);
  if (whyRefused) *whyRefused = why;
  if (!marker && !why.empty()) return "";
  return marker;
}

// The generation the marker names when it is whole; otherwise the newest generation that is whole
// on disk (every save keeps the one before beside it until the next), with the fault that stopped
// the marker's.
SaveOnDisk findSave(const std::string& marker) {
  SaveOnDisk found;
  const std::vector<int> onDisk = generationsOnDisk(kDataFiles);
  found.marked = believedMarker(marker, onDisk);
  if (found.marked) {
    found.damaged = readSavedGame(*found.marked, found.game);
    if (!found.damaged) {
      found.generation = found.marked;
      return found;
    }
  } else {
    found.damaged = DamagedFile{kMarkerFile, whyMarkerUnreadable(markerGeneration(marker))};
  }
  for (int generation : onDisk) {
    if (generation == found.marked) continue;
    SavedGame whole;
    if (readSavedGame(generation, whole)) continue;
    found.generation = generation;
    found.game = std::move(whole);
    break;
  }
  return found;
}

// The generations a save starts from: the one being played (the one a "continue" loads now, or,
// when none is whole, the one the marker names) and the one the marker names.
struct SaveToKeep {
  std::optional<int> played;
  std::optional<int> marked;
};

// What this run last found of the save on disk, or left there, with the marker's text then.
// Nothing else writes the data folder while the game runs, so while the marker still holds that
// text a save starts from it rather than reading and checking the whole save again.
struct KnownSave {
  std::string directory;
  std::string marker;
  SaveToKeep keep;
};
std::optional<KnownSave> knownSave;

void remember(const std::string& marker, SaveToKeep keep) {
  knownSave = KnownSave{platform::dataDirectory(), marker, keep};
}

SaveToKeep saveToKeep(const SaveOnDisk& found) {
  return {found.generation ? found.generation : found.marked, found.marked};
}

SaveToKeep saveToKeepNow() {
  std::optional<std::string> marker = markerOnDisk();
  if (!marker) return {};
  if (knownSave && knownSave->directory == platform::dataDirectory() && knownSave->marker == *marker)
    return knownSave->keep;
  remember(*marker, saveToKeep(findSave(*marker)));
  return knownSave->keep;
}

// The marker's text for a generation; an old save's marker holds no number.
std::string markerText(int generation) {
  const std::string marker = R"({"isSaved":"yep"})";
  return generation == kOldSaveGeneration ? marker : withGeneration(marker, generation);
}

// The kept name when the file on disk belongs to the generation being played: that file must stay
// until the new marker is written. A file of another generation, left by a save cut short or
// damaged, is not needed (the played generation's copy of it is already kept).
std::string keepNameIfPlayed(const std::string& file, std::optional<int> played) {
  if (!played) return "";
  std::optional<std::string> text = platform::readDataFile(file);
  return text && generationOf(*text) == *played ? keptFileName(file) : "";
}

// Compact JSON; a text that is not valid UTF-8 is written with replacement characters rather than
// aborting the save.
std::string compact(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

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

}  // namespace

// A marker refused unread still means a save is there, so that "continue" can say it is damaged.
bool checkIfData() { return markerOnDisk().has_value(); }

void saveData() {
  const SaveToKeep keep = saveToKeepNow();
  // After a load that fell back from a damaged save, the marker first names the generation
  // played, so that a save cut short from here on leaves that one the save the marker names.
  if (keep.played && keep.played != keep.marked) {
    const std::string marker = markerText(*keep.played);
    if (!platform::writeDataFiles({{kMarkerFile, marker}})) {
      reportSaveFailure(whySaveFailed(platform::lastWriteError()));
      return;
    }
    remember(marker, {keep.played, keep.played});
  }
  const int generation = freeGenerationAfter(keep.played, generationsOnDisk(kDataFiles));
  std::vector<platform::DataFileWrite> files;
  auto add = [&](const std::string& file, const nlohmann::json& record) {
    files.push_back({file, withGeneration(compact(record), generation), keepNameIfPlayed(file, keep.played)});
  };
  add(kPlayerFile, player);
  add(kCargoFile, cargoTypes);
  add(kSystemsFile, systemList);
  add(kSettingsFile, settings);
  add(kVolumeFile, Volumes{musicVolume, sfxVolume});
  add(kMissionFile, missionGetSavedStatuses());
  files.push_back({kMarkerFile, markerText(generation)});
  if (!platform::writeDataFiles(files)) {
    reportSaveFailure(whySaveFailed(platform::lastWriteError()));
    return;
  }
  remember(files.back().contents, {generation, generation});
  if (platform::writesKeptOnReturn()) reportSaveSuccess();  // else the browser's storage says so later
}

bool loadData() {
  loadFailure.reset();
  std::string whyRefused;
  std::optional<std::string> marker = markerOnDisk(&whyRefused);
  if (!marker) return false;
  SaveOnDisk found = findSave(*marker);
  if (!whyRefused.empty()) found.damaged = DamagedFile{kMarkerFile, whyRefused};
  remember(*marker, saveToKeep(found));
  if (!found.damaged) {
    applySavedGame(std::move(found.game));
    return true;
  }
  // A damaged file of the newest save: the save before it, if whole, loses the player one visit
  // to the station rather than the whole game. A damaged marker loses nothing: the newest whole
  // generation on disk is the last save.
  const bool loaded = found.generation.has_value();
  const std::string& file = found.damaged->file;
  const std::string instead =
      file == kMarkerFile ? "the newest whole save was loaded." : "the save before it was loaded.";
  platform::consoleError("The saved game file \"" + file + "\" is damaged (" + found.damaged->reason + "); " +
                         (loaded ? instead : "the saved game was not loaded."));
  loadFailure = LoadFailure{file, found.damaged->reason, loaded};
  if (!loaded) return false;
  applySavedGame(std::move(found.game));
  return true;
}

void reportSaveFailure(const std::string& why) {
  if (saveFailingBecause) return;  // told already; told again after a save goes through
  saveFailingBecause = why;
  platform::consoleError("The game cannot be saved (" + why +
                         "); the last save stays as it was, in saveData (dataManager)");
  if (navigation().showSaveFailure) navigation().showSaveFailure(kSaveFailureTitle, saveFailureSentence(why));
}

void reportSaveSuccess() { saveFailingBecause.reset(); }

const std::optional<std::string>& saveFailure() { return saveFailingBecause; }

std::string saveFailureSentence(const std::string& why) {
  return "The game cannot be saved because " + why + "; you can play on, and your last save stays as it was.";
}

const std::optional<LoadFailure>& lastLoadError() { return loadFailure; }

}  // namespace quorvane
