// The pilot's hand and eyes, and the step that sends each screen to its handling.
#include "tools/autopilot/pilot.h"

#include <cstdint>

#include "flow/main.h"
#include "flow/menus.h"
#include "platform/random.h"
#include "platform/timer.h"

namespace quorvane::autopilot {

using namespace platform;
using driver::ShownText;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kWaitMs = 100;
constexpr int kIdleLimit = 100;  // waits in a row with nothing to press

}  // namespace

Report Pilot::play() {
  // The game's clock reads the seed plus the player seconds spent so far, cut to whole seconds:
  // seed 1000 and 2.9 seconds give 1002. Equal seeds and equal taps so give equal times.
  setClockForTest(
      [this] { return static_cast<std::int64_t>(options_.seed) + static_cast<std::int64_t>(report_.playerSeconds); });
  startModules();
  loadMainMenu();
  while (!done_) {
    if (report_.steps >= options_.stepLimit) break;
    if (options_.stopWhen && options_.stopWhen()) {
      stop(Ending::Stopped);
      break;
    }
    ++report_.steps;
    step();
  }
  // Both other ways out of the loop go through stop(), which sets done_, so here only the step
  // limit can have ended the run.
  if (!done_) report_.ending = Ending::StepLimit;
  report_.credits = credits_;
  // The clock function holds this pilot's address, so it must be taken out before the pilot can go
  // away.
  setClockForTest({});
  return report_;
}

// ---- The hand

void Pilot::afterAction() {
  advanceClock(kFrameMs);
  if (options_.afterAction) options_.afterAction();
}

void Pilot::tapAtPoint(Vec2 at, double seconds) {
  ++report_.taps;
  // Counted before the tap, so that whatever the tap sets off already reads the later time.
  report_.playerSeconds += seconds;
  driver::tapAt(at);
  afterAction();
  if (options_.playerTime) options_.playerTime(seconds);
}

void Pilot::tap(const DisplayObject& object) { tapAtPoint(driver::centreOf(object), options_.secondsPerTap); }

bool Pilot::tapText(const std::string& text, const DisplayObject& root) {
  DisplayObject* target = driver::findShown(root, driver::textIs(text));
  if (!target) return false;
  tap(*target);
  return true;
}

bool Pilot::tapText(const std::string& text) { return tapText(text, stage()); }

void Pilot::wheel(Vec2 at, float delta) {
  driver::wheelAt(at, delta);
  afterAction();
}

void Pilot::wait() {
  advanceClock(kWaitMs);
  if (options_.afterAction) options_.afterAction();
}

// Only marks the run as over: the current step still runs to its end, and play() leaves its loop
// at the next check.
void Pilot::stop(Ending ending, std::string why) {
  report_.ending = ending;
  report_.stuckOn = std::move(why);
  done_ = true;
}

// ---- The eyes

bool Pilot::shows(const std::string& text, const DisplayObject& root) const {
  return driver::findShown(root, driver::textIs(text)) != nullptr;
}

bool Pilot::shows(const std::string& text) const { return shows(text, stage()); }

// The result points into the caller's vector, which must outlive it; null when no text contains
// the part.
const ShownText* Pilot::textContaining(const std::vector<ShownText>& texts, const std::string& part) const {
  for (const ShownText& text : texts)
    if (text.text.find(part) != std::string::npos) return &text;
  return nullptr;
}

std::string Pilot::shownSummary() const {
  std::string all;
  for (const std::string& text : driver::shownTextStrings(stage())) {
    // Checked before adding, so the last piece may carry the summary past 300, to 344 at most.
    if (all.size() > 300) break;
    all += (all.empty() ? "\"" : ", \"") + text.substr(0, 40) + "\"";
  }
  return all;
}

// The first match wins, so the order matters: a popup or dialog is answered before the screen it
// appears on.
Screen Pilot::identify() const {
  if (driver::frontPopup()) return Screen::Popup;
  if (driver::findShown(stage(), driver::imageIs("ui_dialog.png"))) return Screen::Dialog;
  if (shows("new game") && !shows("Market")) return Screen::Title;
  if (shows("return")) return Screen::Credits;
  if (shows("travel") && shows("market")) return Screen::System;
  if (shows("Market") && shows("system")) return Screen::Market;
  if (shows("Tech Upgrades")) return Screen::Tech;
  if (shows("Ship Management")) return Screen::Ship;
  if (shows("back") && driver::findShown(stage(), isMarker)) return Screen::Map;
  for (const std::string& label : kCombatLabels)
    if (shows(label)) return Screen::Combat;
  return Screen::Unknown;
}

bool Pilot::isMarker(const DisplayObject& object) {
  const auto* image = dynamic_cast<const Image*>(&object);
  return image && startsWith(image->fileName(), "location_");
}

void Pilot::step() {
  const Screen screen = identify();
  if (screen != Screen::Unknown) idle_ = 0;
  switch (screen) {
    case Screen::Popup: return onPopup(*driver::frontPopup());
    case Screen::Dialog: return onDialog();
    case Screen::Title: return onTitle();
    // A victory noted earlier in the report survives the credits screen; any other ending becomes
    // GameOver.
    case Screen::Credits: return stop(report_.ending == Ending::Victory ? Ending::Victory : Ending::GameOver);
    case Screen::System: return onSystem();
    case Screen::Market: return onMarket();
    case Screen::Tech: return onTech();
    case Screen::Ship: return onShip();
    case Screen::Map: return onMap();
    case Screen::Combat: return onCombat();
    case Screen::Unknown: break;
  }
  // A hundred unknown looks in a row each wait 100 ms, ten seconds of game time; the next one
  // gives up. A recognised screen in between starts the count again.
  if (++idle_ > kIdleLimit) return stop(Ending::Stuck, "nothing to press; shown: " + shownSummary());
  wait();
}

}  // namespace quorvane::autopilot
