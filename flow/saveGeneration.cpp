#include "flow/saveGeneration.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/storage.h"
#include "state/amounts.h"

namespace quorvane {
namespace {

const std::string kGenerationPrefix = "{\"" + kGenerationKey + "\":";

// A generation number is a whole number from 1 up; 0 is the old save's.
bool isGeneration(long long value) { return value >= 1 && value <= kCountCeiling; }

// The member of a parsed file: 0 when absent, nothing when it is not a generation number.
std::optional<int> generationMember(const nlohmann::json& j) {
  auto it = j.find(kGenerationKey);
  if (it == j.end()) return kOldSaveGeneration;
  if (!it->is_number_integer() || !isGeneration(it->get<long long>())) return std::nullopt;
  return it->get<int>();
}

// The number at the front of a text the game wrote itself, read without parsing the whole file
// (the save reads every file's generation before it writes).
std::optional<int> leadingGeneration(std::string_view text) {
  if (!text.starts_with(kGenerationPrefix)) return std::nullopt;
  const char* first = text.data() + kGenerationPrefix.size();
  const char* last = text.data() + text.size();
  long long value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc{} || end == last || (*end != ',' && *end != '}') || !isGeneration(value)) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<nlohmann::json> parsedObject(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  return j;
}

}  // namespace

int generationAfter(std::optional<int> saved) {
  const int last = saved.value_or(kOldSaveGeneration);
  return last >= kCountCeiling ? 1 : last + 1;
}

int freeGenerationAfter(std::optional<int> saved, const std::vector<int>& onDisk) {
  int next = generationAfter(saved);
  // At most every file's two copies hold a number, so a free one comes within a few steps.
  while (std::find(onDisk.begin(), onDisk.end(), next) != onDisk.end()) next = generationAfter(next);
  return next;
}

std::string keptFileName(const std::string& file) { return file + ".previous"; }

std::vector<int> generationsOnDisk(const std::vector<std::string>& files) {
  std::vector<int> found;
  for (const std::string& file : files)
    for (const std::string& name : {file, keptFileName(file)}) {
      std::optional<std::string> text = platform::readDataFile(name);
      std::optional<int> generation = text ? generationOf(*text) : std::nullopt;
      if (generation && std::find(found.begin(), found.end(), *generation) == found.end()) found.push_back(*generation);
    }
  std::sort(found.begin(), found.end(), std::greater<>());
  return found;
}

std::string withGeneration(const std::string& compactObject, int generation) {
  const std::string body = compactObject.size() > 2 ? "," + compactObject.substr(1) : "}";
  return kGenerationPrefix + std::to_string(generation) + body;
}

std::optional<int> generationOf(const std::string& text) {
  if (auto leading = leadingGeneration(text)) return leading;
  std::optional<nlohmann::json> j = parsedObject(text);
  return j ? generationMember(*j) : std::nullopt;
}

std::optional<int> markerGeneration(const std::string& markerText) {
  if (auto leading = leadingGeneration(markerText)) return leading;
  std::optional<nlohmann::json> j = parsedObject(markerText);
  return j ? generationMember(*j) : kOldSaveGeneration;
}

std::optional<std::string> readFileOfGeneration(const std::string& file, int generation) {
  for (const std::string& name : {file, keptFileName(file)}) {
    std::optional<std::string> text = platform::readDataFile(name);
    if (text && generationOf(*text) == generation) return text;
  }
  return std::nullopt;
}

nlohmann::json withoutGeneration(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text);
  if (j.is_object()) j.erase(kGenerationKey);
  return j;
}

}  // namespace quorvane
