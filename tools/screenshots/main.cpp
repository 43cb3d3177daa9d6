// The screenshot walker: builds every registered shot headless and writes it as a PNG.
// Usage: quorvane_screenshots [output-dir] [name-part]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/storage.h"
#include "platform/timer.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

std::vector<Shot>& shotList() {
  static std::vector<Shot> shots;
  return shots;
}

bool takeShot(const Shot& shot, const std::string& dir, const std::string& dataDir) {
  platform::resetToolkit();
  platform::AppOptions options;
  options.headless = true;
  options.windowWidth = shot.width;
  options.windowHeight = shot.height;
  if (!platform::appInit(options)) return false;
  platform::setDataDirectory(dataDir);
  shot.build();
  platform::advanceClock(shot.settleMs);
  platform::appRenderFrame();
  const std::string path = dir + "/" + shot.name + ".png";
  const bool saved = platform::appScreenshot(path);
  if (saved) std::printf("%s\n", path.c_str());
  platform::resetToolkit();
  platform::appShutdown();
  return saved;
}

}  // namespace

void registerShot(Shot shot) { shotList().push_back(std::move(shot)); }
const std::vector<Shot>& registeredShots() { return shotList(); }

}  // namespace quorvane::tools

int main(int argc, char** argv) {
  using namespace quorvane::tools;
  const std::string dir = argc > 1 ? argv[1] : "build/shots";
  const std::string only = argc > 2 ? argv[2] : "";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // A folder of this run's own: two runs at once (two checkouts on one machine) must not empty
  // each other's saves mid-shot.
  std::string runDir = (std::filesystem::temp_directory_path() / "quorvane-shots-XXXXXX").string();
  if (!mkdtemp(runDir.data())) {
    std::perror("quorvane_screenshots: no temporary folder");
    return EXIT_FAILURE;
  }
  const std::string dataDir = runDir + "/save";
  int failed = 0;
  for (const Shot& shot : registeredShots()) {
    if (!only.empty() && shot.name.find(only) == std::string::npos) continue;
    std::filesystem::remove_all(dataDir, error);  // every shot starts without a saved game
    if (!takeShot(shot, dir, dataDir)) ++failed;
  }
  std::filesystem::remove_all(runDir, error);
  return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
