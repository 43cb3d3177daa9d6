// Font files on the desktop, found through fontconfig.
#include "platform/font_files.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace quorvane::platform::backend {

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can give for the bytes of a non-ASCII name.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// With exact, only when fontconfig's best match is that family.
std::string findFontFile(const std::string& family, bool exact) {
  if (!FcInit()) return "";
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return "";
  // Both substitutions must come before FcFontMatch, which expects a pattern already filled in by
  // the configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return "";
  std::string file;
  FcChar8* matchedFamily = nullptr;
  FcChar8* matchedFile = nullptr;
  // Fontconfig answers an unknown family with its nearest font, so a match alone proves nothing;
  // exact compares the family name, ignoring ASCII case.
  const bool named = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch;
  if (FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch &&
      (!exact || (named && lower(reinterpret_cast<const char*>(matchedFamily)) == lower(family)))) {
    // Copied because matchedFile points into match, destroyed next.
    file = reinterpret_cast<const char*>(matchedFile);
  }
  FcPatternDestroy(match);
  return file;
}

}  // namespace quorvane::platform::backend
