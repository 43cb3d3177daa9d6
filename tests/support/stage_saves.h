#pragma once
// The saves the game wrote at the stages of games the autopilot played, kept in the source tree
// (tests/flow/stage_saves/<stage>/, both generations of each) with stages.json saying where each
// was taken. Refreshed by one command (see docs/testing.md):
//   build/quorvane_autopilot --stage-saves tests/flow/stage_saves
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/autopilot/stage_saves.h"

namespace quorvane::testing {

inline std::filesystem::path stageSavesDir() {
  return std::filesystem::path(QUORVANE_SOURCE_DIR) / "tests" / "flow" / "stage_saves";
}

inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file of a stage's save, by name.
inline std::map<std::string, std::string> stageSaveFiles(const std::string& stage) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(stageSavesDir() / stage, error))
    files[entry.path().filename().string()] = fileText(entry.path());
  return files;
}

inline nlohmann::json stageManifest() {
  return nlohmann::json::parse(fileText(stageSavesDir() / autopilot::kStageManifest), nullptr, false);
}

}  // namespace quorvane::testing
