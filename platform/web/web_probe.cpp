// What the page and the browser tests can ask the running game. Every answer is a JSON text that
// stays valid until the next call.
#include "platform/web/web_probe.h"

#include <SDL_version.h>
#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/display_internal.h"
#include "platform/web/deferred_assets_web.h"
#include "platform/timer.h"

// The SDL built for the browser, not emscripten's SDL 1 emulation headers of the same names.
static_assert(SDL_MAJOR_VERSION == 2, "the browser build needs the SDL2 headers from scripts/web.sh");

namespace quorvane::platform {

namespace {

struct FrameTimes {
  int count = 0;
  double totalMs = 0;
  double longestMs = 0;
};

bool firstFrameShown = false;

FrameTimes& frameTimes() {
  static FrameTimes times;
  return times;
}

std::string& lastAnswer() {
  static std::string answer;
  return answer;
}

const char* answer(const nlohmann::json& value) {
  lastAnswer() = value.dump();
  return lastAnswer().c_str();
}

// Every named object the player can see (texts by their text, images by their file), in drawing
// order, with the part of the virtual screen it covers.
void collectShown(const Group& group, nlohmann::json& shown) {
  for (const ObjectPtr& child : group.children()) {
    if (!child->visible() || child->alpha() <= 0) continue;
    if (const auto* inner = dynamic_cast<const Group*>(child.get())) {
      collectShown(*inner, shown);
      continue;
    }
    const Rect area = intersect(child->screenBounds(), visibleScreenArea(*child));
    if (child->debugName().empty() || area.w <= 0 || area.h <= 0) continue;
    shown.push_back({{"name", child->debugName()},
                     {"kind", dynamic_cast<const Text*>(child.get()) ? "text" : "image"},
                     {"x", area.x},
                     {"y", area.y},
                     {"w", area.w},
                     {"h", area.h}});
  }
}

}  // namespace

void noteBrowserFrame(double startMs, double endMs) {
  FrameTimes& times = frameTimes();
  const double ms = endMs - startMs;
  if (!firstFrameShown) {
    firstFrameShown = true;
    consoleLine("quorvane: first frame shown at " + std::to_string(static_cast<int>(endMs)) + " ms");
    startDeferredAssetsDownload();
  }
  ++times.count;
  times.totalMs += ms;
  times.longestMs = std::max(times.longestMs, ms);
}

}  // namespace quorvane::platform

using namespace quorvane::platform;

extern "C" {

// The shown objects and where the virtual screen lies in the page: a point (x, y) in units is at
// (left + x * scale, top + y * scale) in CSS pixels of the page. clockMs is the game's clock.
EMSCRIPTEN_KEEPALIVE const char* quorvane_shown() {
  nlohmann::json shown = nlohmann::json::array();
  collectShown(stage(), shown);
  const Vec2 origin = appVirtualToWindowPoint({0, 0});
  const Vec2 corner = appVirtualToWindowPoint({kScreenWidth, kScreenHeight});
  return answer({{"left", origin.x},
                 {"top", origin.y},
                 {"scale", (corner.x - origin.x) / kScreenWidth},
                 {"pixelWidth", appPixelWidth()},
                 {"pixelHeight", appPixelHeight()},
                 {"clockMs", clockMs()},
                 {"objects", shown}});
}

// The frames drawn since the last call: how many, and their average and longest time in ms.
EMSCRIPTEN_KEEPALIVE const char* quorvane_frame_times() {
  FrameTimes& times = frameTimes();
  nlohmann::json result = {{"frames", times.count},
                           {"averageMs", times.count ? times.totalMs / times.count : 0},
                           {"longestMs", times.longestMs}};
  times = FrameTimes{};
  return answer(result);
}

// The file of the music playing, or "" (the tests see when the music starts).
EMSCRIPTEN_KEEPALIVE const char* quorvane_music() { return answer(musicFile()); }

}  // extern "C"
