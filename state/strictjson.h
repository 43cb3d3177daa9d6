#pragma once
// Strict readers for the saved game's records. A save file may be damaged on disk, so every field a
// record needs must be present with the right JSON type; otherwise the reader throws (an exception
// derived from std::exception) and the loader keeps the game state it had.
//
// nlohmann's own get<int>() quietly turns booleans and fractions into numbers, which would let a
// damaged file through; these readers do not.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {

struct SaveFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The member `key` of the object `j`; throws when `j` is not an object or has no such member.
inline const nlohmann::json& requireMember(const nlohmann::json& j, const std::string& key) {
  if (!j.is_object()) throw SaveFormatError("expected an object holding \"" + key + "\"");
  auto it = j.find(key);
  if (it == j.end()) throw SaveFormatError("missing field \"" + key + "\"");
  return *it;
}

inline void readField(const nlohmann::json& j, const std::string& key, bool& out) {
  const auto& v = requireMember(j, key);
  if (!v.is_boolean()) throw SaveFormatError("field \"" + key + "\" must be true or false");
  out = v.get<bool>();
}

// Whole numbers: a JSON integer in range, or a fraction-free JSON number (some writers emit 4000.0).
// The range is checked on the double before it is converted: converting a double outside the
// target type (1e300, 2^63) is undefined behaviour. Every int is exact in a double, so nothing in
// range is lost on the way.
inline void readField(const nlohmann::json& j, const std::string& key, int& out) {
  const auto& v = requireMember(j, key);
  if (!v.is_number()) throw SaveFormatError("field \"" + key + "\" must be a number");
  const double d = v.get<double>();
  const bool inRange = d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
  if (!inRange || std::trunc(d) != d) throw SaveFormatError("field \"" + key + "\" must be a whole number");
  out = static_cast<int>(d);
}

inline void readField(const nlohmann::json& j, const std::string& key, double& out) {
  const auto& v = requireMember(j, key);
  if (!v.is_number()) throw SaveFormatError("field \"" + key + "\" must be a number");
  out = v.get<double>();
}

inline void readField(const nlohmann::json& j, const std::string& key, std::string& out) {
  const auto& v = requireMember(j, key);
  if (!v.is_string()) throw SaveFormatError("field \"" + key + "\" must be a text");
  out = v.get<std::string>();
}

// The longest text a save may hold, in bytes: names and descriptions run to a few hundred
// characters, and the text renderer's cost grows with the square of the length.
inline constexpr std::size_t kMaxSavedTextBytes = 1000;

// Throws unless the text is at most kMaxSavedTextBytes long and free of control characters (the
// game writes none into the texts it saves; C0, DEL and, in UTF-8, the C1 range U+0080..U+009F).
inline void requireSavedText(const std::string& key, const std::string& text) {
  if (text.size() > kMaxSavedTextBytes)
    throw SaveFormatError("field \"" + key + "\" is longer than " + std::to_string(kMaxSavedTextBytes) + " bytes");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (c < 0x20 || c == 0x7F || c1) throw SaveFormatError("field \"" + key + "\" holds a control character");
  }
}

// Throws unless lo <= value <= hi (a level read from a file indexes the statistics tables).
inline void requireRange(const std::string& key, int value, int lo, int hi) {
  if (value < lo || value > hi)
    throw SaveFormatError("field \"" + key + "\" is outside " + std::to_string(lo) + ".." + std::to_string(hi));
}

}  // namespace quorvane
