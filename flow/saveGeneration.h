#pragma once
// Generations of the saved game, so that no crash, power cut or failed rename can leave a mix of
// two saves that loads.
//
// Every save is numbered after the save it follows, with a number no file on disk carries yet.
// Each of its seven files carries that number as its first member, "generation", and the marker,
// written last, names it. While a save is written, the files of the generation being played are
// kept beside the new ones under kept names ("player.json.previous"), so wherever a save is cut
// short, every file of that generation is still on disk, under its own name or its kept one. A
// save from before generations has the member nowhere and counts as generation 0.
//
//   saved text:  {"generation":12,"bribes":0,"cargoSpace":20,...}
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quorvane {

inline constexpr int kOldSaveGeneration = 0;
inline const std::string kGenerationKey = "generation";

// The number of the save that follows `saved` (nothing: no usable save on disk): one more, and 1
// again after the highest number a file may carry, so every save written can be read back.
int generationAfter(std::optional<int> saved);

// The number of a new save after `saved`, skipping every number a file on disk carries already
// (files of a save cut short, or of a damaged one), so no two saves ever share a number.
int freeGenerationAfter(std::optional<int> saved, const std::vector<int>& onDisk);

// Where a file of the previous generation is kept while a new one is written.
std::string keptFileName(const std::string& file);

// The generations that the files carry, under their own names or their kept ones, newest (highest)
// first: the saves a load can look for.
std::vector<int> generationsOnDisk(const std::vector<std::string>& files);

// The compact JSON object text with the generation put in front as its first member.
std::string withGeneration(const std::string& compactObject, int generation);

// The generation a data file's text carries: kOldSaveGeneration without the member; nothing when
// the text is not a JSON object or its member is not a generation number.
std::optional<int> generationOf(const std::string& text);

// The generation the marker names. A marker whose content is not an object holding the member
// (the content of an old save's marker was never looked at) names kOldSaveGeneration; nothing
// when its member is not a generation number.
std::optional<int> markerGeneration(const std::string& markerText);

// The text of the file in that generation: the file itself, or its kept copy; nothing when
// neither holds that generation.
std::optional<std::string> readFileOfGeneration(const std::string& file, int generation);

// The parsed record with its generation member taken out, for the record's own reader.
nlohmann::json withoutGeneration(const std::string& text);

}  // namespace quorvane
