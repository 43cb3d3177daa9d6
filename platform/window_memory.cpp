// The window file: a small JSON object, read with every field checked.
#include "platform/window_memory.h"

#include <nlohmann/json.hpp>

namespace quorvane::platform {

namespace {

// Sizes and positions a real window can have; anything beyond is a damaged file.
constexpr int kMinSize = 320;
constexpr int kMaxSize = 16384;
constexpr int kMaxOffset = 32768;

// The value is compared as a long long before any narrowing to int, so 5000000000 is refused and
// not wrapped into range. 1280.0 is refused too, being a floating-point number.
bool intIn(const nlohmann::json& value, int low, int high) {
  return value.is_number_integer() && value.get<long long>() >= low && value.get<long long>() <= high;
}

}  // namespace

std::optional<WindowPlacement> parseWindowPlacement(const std::string& text) {
  // With exceptions off, unreadable text yields a discarded value, which the is_object test turns
  // away.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  // Each contains must come before its [], which is undefined for a missing key on a const object.
  const bool sized = json.contains("width") && intIn(json["width"], kMinSize, kMaxSize) && json.contains("height") &&
                     intIn(json["height"], kMinSize, kMaxSize);
  const bool fullscreenKnown = json.contains("fullscreen") && json["fullscreen"].is_boolean();
  if (!sized || !fullscreenKnown) return std::nullopt;
  WindowPlacement placement;
  placement.width = json["width"].get<int>();
  placement.height = json["height"].get<int>();
  placement.fullscreen = json["fullscreen"].get<bool>();
  const bool hasX = json.contains("x"), hasY = json.contains("y");
  // A position is both coordinates or neither; with neither, placed stays false.
  if (hasX != hasY) return std::nullopt;
  if (hasX) {
    if (!intIn(json["x"], -kMaxOffset, kMaxOffset) || !intIn(json["y"], -kMaxOffset, kMaxOffset)) return std::nullopt;
    placement.placed = true;
    placement.x = json["x"].get<int>();
    placement.y = json["y"].get<int>();
  }
  return placement;
}

WindowPlacement placementToKeep(const WindowPlacement& shown, WindowFrame frame) {
  WindowPlacement kept = shown;
  // Only a placed window has a corner to move: one at 104, 130 with a frame of 4 and 30 is kept at
  // 100, 100.
  if (kept.placed) {
    kept.x -= frame.left;
    kept.y -= frame.top;
  }
  return kept;
}

std::string windowPlacementText(const WindowPlacement& placement) {
  nlohmann::json json = {
      {"width", placement.width}, {"height", placement.height}, {"fullscreen", placement.fullscreen}};
  // Leaving out x and y is how the text says "not placed" to parseWindowPlacement.
  if (placement.placed) {
    json["x"] = placement.x;
    json["y"] = placement.y;
  }
  return json.dump(2) + "\n";
}

}  // namespace quorvane::platform
