// Environment facts: whether the game runs on a desktop without a touch screen, and where its
// assets are.
#include "platform/environment.h"

#include "platform/app_internal.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace quorvane::platform {

namespace {
std::optional<bool>& forcedDesktop() {
  static std::optional<bool> forced;
  return forced;
}
namespace fs = std::filesystem;

std::string asFolder(const fs::path& path) {
  std::string folder = path.lexically_normal().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The executable's own folder, as the system reports it ("" when it cannot tell).
fs::path executableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path folder = fs::path(base).parent_path();  // the base path ends in a separator
  SDL_free(base);
  return folder;
}

std::vector<std::string> assetCandidates() {
  if (const char* named = std::getenv(kAssetsVariable); named && *named) return {asFolder(named)};
  const fs::path executable = executableFolder();
  if (executable.empty()) return {};
  return {asFolder(executable.parent_path() / "share" / "quorvane"), asFolder(executable / "assets")};
}

}  // namespace

AssetSearch findAssetDirectory() {
  AssetSearch search;
  search.tried = assetCandidates();
  for (const std::string& candidate : search.tried) {
    std::error_code ignored;
    if (fs::is_directory(candidate, ignored)) {
      search.directory = candidate;
      break;
    }
  }
  return search;
}

bool isDesktopWithoutTouch() {
  if (forcedDesktop()) return *forcedDesktop();
  return SDL_GetNumTouchDevices() == 0;
}

void setDesktopWithoutTouchForTest(bool value) { forcedDesktop() = value; }

void resetEnvironmentForTest() { forcedDesktop().reset(); }

}  // namespace quorvane::platform
