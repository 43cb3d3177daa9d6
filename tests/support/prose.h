#pragma once
// Measures of the game's own writing: descriptions are checked for length and sentence count.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace quorvane::testing {

// Characters as a reader counts them: UTF-8 code points, not bytes (the texts use typographic
// apostrophes).
inline std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Sentences: each '.', '!' or '?' followed by a blank or by the end of the text.
inline std::size_t sentences(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool mark = text[i] == '.' || text[i] == '!' || text[i] == '?';
    if (mark && (i + 1 == text.size() || text[i + 1] == ' ')) ++count;
  }
  return count;
}

}  // namespace quorvane::testing
