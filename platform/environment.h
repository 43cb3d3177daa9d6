#pragma once
// Environment facts the game asks about.
#include <string>
#include <vector>

namespace quorvane::platform {

// True on a desktop with no touch device: no multitouch and no native text entry.
bool isDesktopWithoutTouch();
// Tests: force the answer.
void setDesktopWithoutTouchForTest(bool value);

// The environment variable that names the assets folder, overriding every other place.
inline constexpr const char* kAssetsVariable = "QUORVANE_ASSETS";

// Where the game's pictures, sounds and music are. With QUORVANE_ASSETS set, that folder and no
// other. Otherwise share/quorvane/ under the executable's install prefix (the executable in
// <prefix>/bin), then assets/ beside the executable (the build tree). Nothing depends on the
// folder the program was built in, so an installed or moved game finds its files.
struct AssetSearch {
  std::string directory;           // ending in '/'; "" when none of the places is a folder
  std::vector<std::string> tried;  // every place looked at, in order
};
AssetSearch findAssetDirectory();

}  // namespace quorvane::platform
