// Font files in the browser: the build ships each family the game uses as
// <asset directory>/fonts/<family in lower case, spaces as dashes>.ttf or .otf ("Bebas Neue" is
// fonts/bebas-neue.otf). Nothing else is installed, so only exact families are found.
#include "platform/font_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/display.h"

namespace quorvane::platform::backend {

namespace {

std::string shippedName(const std::string& family) {
  std::string name = family;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return c == ' ' ? '-' : static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

std::string findFontFile(const std::string& family, bool /*exact*/) {
  const std::string stem = assetDirectory() + "fonts/" + shippedName(family);
  for (const char* extension : {".ttf", ".otf"}) {
    std::error_code ignored;
    if (std::filesystem::exists(stem + extension, ignored)) return stem + extension;
  }
  return "";
}

}  // namespace quorvane::platform::backend
