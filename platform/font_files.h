#pragma once
// Where the file of a font family is. On the desktop fontconfig finds the installed fonts; the
// browser has no fontconfig, so the browser build ships its fonts among the assets, one file per
// family (platform/web/font_files_web.cpp).
#include <string>

namespace quorvane::platform::backend {

// The file of a family; with exact, only a file of that very family. "" when there is none.
std::string findFontFile(const std::string& family, bool exact);

}  // namespace quorvane::platform::backend
