// The headless test driver: the real toolkit with a fresh state for every test.
#include "tests/support/driver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/storage.h"
#include "platform/timer.h"
#include "tools/driver/shown.h"

namespace quorvane::testing {

namespace {

// One frame at 60 per second, about 16.67 ms.
constexpr double kFrameMs = 1000.0 / 60.0;

using driver::findShown;
using driver::imageIs;
using driver::textContains;
using driver::textIs;

std::vector<std::string> textsShownIn(const DisplayObject& root) { return driver::shownTextStrings(root); }
std::vector<std::string> imagesShownIn(const DisplayObject& root) { return driver::shownImageFiles(root); }

// Turns two items A and B into "A", "B" for a failure message; an empty list gives an empty
// string.
std::string quotedList(const std::vector<std::string>& items) {
  std::ostringstream out;
  for (std::size_t i = 0; i < items.size(); ++i) out << (i ? ", " : "") << '"' << items[i] << '"';
  return out.str();
}

// The front-most shown object inside root with the text or image; fails the test, naming what
// is shown there, without one.
DisplayObject* requireTextIn(const DisplayObject& root, const std::string& text) {
  DisplayObject* target = findShown(root, textIs(text));
  if (!target)
    ADD_FAILURE() << "no shown object with the text \"" << text
                  << "\"; shown texts: " << quotedList(textsShownIn(root));
  // ADD_FAILURE records the failure but lets the test run on, so callers get null here and must
  // check it before using the object.
  return target;
}

// The same contract as requireTextIn, matched by image file: a recorded failure and null when
// nothing fits.
DisplayObject* requireImageIn(const DisplayObject& root, const std::string& file) {
  DisplayObject* target = findShown(root, imageIs(file));
  if (!target)
    ADD_FAILURE() << "no shown image of the file \"" << file << "\"; shown images: " << quotedList(imagesShownIn(root));
  return target;
}

}  // namespace

// Clears what an earlier test left in the toolkit, then starts it without a window, then points
// storage at the temporary folder. The member dataDir_ already exists when this body runs.
// ADD_FAILURE is used because the ASSERT macros return from the function, which a constructor does
// not allow.
TestApp::TestApp() {
  platform::resetToolkit();
  platform::AppOptions options;
  options.headless = true;
  if (!platform::appInit(options)) ADD_FAILURE() << "the headless app did not start";
  platform::setDataDirectory(dataDir_.path());
}

TestApp::~TestApp() {
  // Resets while the app is still up, and only then shuts it down.
  platform::resetToolkit();
  platform::appShutdown();
}  // then dataDir_ removes the temporary directory

// Sends the key through SDL's own queue and handles pending events at once, so its effects are in
// place on return. Only the key-down event is sent, with no release after it.
void TestApp::pressKey(int sdlKeycode, int modifiers) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sdlKeycode;
  e.key.keysym.mod = static_cast<Uint16>(modifiers);
  SDL_PushEvent(&e);
  platform::appProcessPendingEvents();
}

// Press and release fall on the same point with no clock time between them; a test that needs a
// long press uses pressAt, advance and releaseAt.
void TestApp::tapAt(Vec2 p) {
  pressAt(p);
  releaseAt(p);
}

// These three hand touches straight to the dispatcher, past the SDL queue. A gesture keeps one id
// from press to release; a second finger needs another id.
void TestApp::pressAt(Vec2 p, int id) { dispatchTouch(id, platform::TouchPhase::Began, p); }
void TestApp::moveTo(Vec2 p, int id) { dispatchTouch(id, platform::TouchPhase::Moved, p); }
void TestApp::releaseAt(Vec2 p, int id) { dispatchTouch(id, platform::TouchPhase::Ended, p); }

void TestApp::dragAt(Vec2 from, Vec2 to, int steps, int id) { driver::dragAt(from, to, steps, id); }

void TestApp::pinchAt(Vec2 centre, float startDistance, float endDistance, int steps) {
  driver::pinchAt(centre, startDistance, endDistance, steps);
}

void TestApp::wheelAt(Vec2 p, float deltaY) { dispatchWheel(p, deltaY); }

void TestApp::tap(const std::string& text) { in(platform::stage()).tap(text); }

// The vector is an offset from the object's centre, not a target: from (100, 50) with by (0, -30)
// the drag ends at (100, 20). When the text is not shown, the failure is recorded and no touch is
// sent.
void TestApp::drag(const std::string& text, Vec2 by, int steps) {
  const DisplayObject* target = requireText(text);
  if (!target) return;
  const Vec2 from = centreOf(*target);
  dragAt(from, {from.x + by.x, from.y + by.y}, steps);
}

void TestApp::pinch(const std::string& text, float startDistance, float endDistance, int steps) {
  if (const DisplayObject* target = requireText(text)) pinchAt(centreOf(*target), startDistance, endDistance, steps);
}

void TestApp::tapImage(const std::string& file) { in(platform::stage()).tapImage(file); }

void TestApp::advance(double ms) { platform::advanceClock(ms); }
// Advances the clock in one call by the sum of the frames, so frames(3) asks for 50 ms at once,
// not three separate steps.
void TestApp::frames(int count) { platform::advanceClock(kFrameMs * count); }

DisplayObject* TestApp::requireText(const std::string& text) const { return requireTextIn(platform::stage(), text); }
// Unlike requireText, the find methods return null without failing the test, so they also serve to
// check that something is not shown.
DisplayObject* TestApp::findText(const std::string& text) const { return findShown(platform::stage(), textIs(text)); }
DisplayObject* TestApp::findTextContaining(const std::string& part) const {
  return findShown(platform::stage(), textContains(part));
}
DisplayObject* TestApp::findImage(const std::string& file) const { return findShown(platform::stage(), imageIs(file)); }
std::vector<std::string> TestApp::visibleTexts() const { return textsShownIn(platform::stage()); }
std::vector<std::string> TestApp::visibleImages() const { return imagesShownIn(platform::stage()); }

platform::Popup* TestApp::frontPopup() const { return driver::frontPopup(); }

Vec2 TestApp::centreOf(const DisplayObject& object) const { return driver::centreOf(object); }

void TestApp::screenshot(const std::string& path) {
  // Draws first, so the picture shows the state the test has reached, not an earlier frame.
  platform::appRenderFrame();
  EXPECT_TRUE(platform::appScreenshot(path)) << "the screenshot " << path << " was not written";
}

// ---- Scope

void Scope::tap(const std::string& text) {
  // Only the search is limited to root_, which keeps the same text elsewhere from being picked.
  // The tap itself is sent to a point on the stage, not to the object found.
  if (const DisplayObject* target = requireTextIn(root_, text)) app_.tapAt(app_.centreOf(*target));
}

void Scope::tapImage(const std::string& file) {
  if (const DisplayObject* target = requireImageIn(root_, file)) app_.tapAt(app_.centreOf(*target));
}

DisplayObject* Scope::findText(const std::string& text) const { return findShown(root_, textIs(text)); }
DisplayObject* Scope::findTextContaining(const std::string& part) const { return findShown(root_, textContains(part)); }
DisplayObject* Scope::findImage(const std::string& file) const { return findShown(root_, imageIs(file)); }
std::vector<std::string> Scope::visibleTexts() const { return textsShownIn(root_); }
std::vector<std::string> Scope::visibleImages() const { return imagesShownIn(root_); }

// ---- Tree walking

std::vector<platform::Text*> textsIn(const platform::Group& group, const std::string& text) {
  // Collects each label whose whole text matches; a label that merely contains the text is left
  // out.
  std::vector<platform::Text*> texts;
  for (platform::Text* label : objectsIn<platform::Text>(group, true))
    if (label->text() == text) texts.push_back(label);
  return texts;
}

// Returns the first match in the order objectsIn gives, or null. An empty part is found in any
// string, so it would match the first label.
platform::Text* textContainingIn(const platform::Group& group, const std::string& part) {
  for (platform::Text* label : objectsIn<platform::Text>(group))
    if (label->text().find(part) != std::string::npos) return label;
  return nullptr;
}

}  // namespace quorvane::testing
