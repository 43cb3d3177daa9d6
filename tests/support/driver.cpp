// The headless test driver: the real toolkit with a fresh state for every test.
#include "tests/support/driver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/display_internal.h"
#include "platform/storage.h"
#include "platform/timer.h"

namespace quorvane::testing {

using namespace platform;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// What of an object the player can see: its screen bounds cut by its clipping ancestors and the
// screen, empty when it is hidden, transparent, or not on the stage.
Rect shownArea(const DisplayObject& object) {
  if (!shownOnStage(object)) return {};
  float alpha = 1;
  for (const DisplayObject* o = &object; o != nullptr; o = o->parent()) alpha *= o->alpha();
  if (alpha <= 0) return {};
  return intersect(object.screenBounds(), visibleScreenArea(object));
}

bool shown(const DisplayObject& object) {
  const Rect area = shownArea(object);
  return area.w > 0 && area.h > 0;
}

// Visits every shown object, front-most first; stops when visit returns true.
const DisplayObject* frontToBack(const DisplayObject& object, const std::function<bool(const DisplayObject&)>& visit) {
  if (!object.visible()) return nullptr;
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    const auto& children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (const DisplayObject* found = frontToBack(**it, visit)) return found;
    }
    return nullptr;
  }
  return shown(object) && visit(object) ? &object : nullptr;
}

using Match = std::function<bool(const DisplayObject&)>;

DisplayObject* findShown(const DisplayObject& root, const Match& match) {
  return const_cast<DisplayObject*>(frontToBack(root, match));
}

Match textIs(const std::string& text) {
  return [text](const DisplayObject& o) {
    const auto* label = dynamic_cast<const Text*>(&o);
    return label && label->text() == text;
  };
}

Match textContains(const std::string& part) {
  return [part](const DisplayObject& o) {
    const auto* label = dynamic_cast<const Text*>(&o);
    return label && label->text().find(part) != std::string::npos;
  };
}

Match imageIs(const std::string& file) {
  return [file](const DisplayObject& o) {
    const auto* image = dynamic_cast<const Image*>(&o);
    return image && image->fileName() == file;
  };
}

std::vector<std::string> textsShownIn(const DisplayObject& root) {
  std::vector<std::string> texts;
  findShown(root, [&texts](const DisplayObject& o) {
    if (const auto* label = dynamic_cast<const Text*>(&o); label && !label->text().empty()) texts.push_back(label->text());
    return false;
  });
  return texts;
}

std::vector<std::string> imagesShownIn(const DisplayObject& root) {
  std::vector<std::string> files;
  findShown(root, [&files](const DisplayObject& o) {
    if (const auto* image = dynamic_cast<const Image*>(&o)) files.push_back(image->fileName());
    return false;
  });
  return files;
}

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
    ADD_FAILURE() << "no shown object with the text \"" << text << "\"; shown texts: " << quotedList(textsShownIn(root));
  return target;
}

DisplayObject* requireImageIn(const DisplayObject& root, const std::string& file) {
  DisplayObject* target = findShown(root, imageIs(file));
  if (!target)
    ADD_FAILURE() << "no shown image of the file \"" << file << "\"; shown images: " << quotedList(imagesShownIn(root));
  return target;
}

}  // namespace

TestApp::TestApp() {
  resetToolkit();
  AppOptions options;
  options.headless = true;
  if (!appInit(options)) ADD_FAILURE() << "the headless app did not start";
  setDataDirectory(dataDir_.path());
}

TestApp::~TestApp() {
  resetToolkit();
  appShutdown();
}  // then dataDir_ removes the temporary directory

void TestApp::pressKey(int sdlKeycode, int modifiers) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sdlKeycode;
  e.key.keysym.mod = static_cast<Uint16>(modifiers);
  SDL_PushEvent(&e);
  appProcessPendingEvents();
}

void TestApp::tapAt(Vec2 p) {
  pressAt(p);
  releaseAt(p);
}

void TestApp::pressAt(Vec2 p, int id) { dispatchTouch(id, TouchPhase::Began, p); }
void TestApp::moveTo(Vec2 p, int id) { dispatchTouch(id, TouchPhase::Moved, p); }
void TestApp::releaseAt(Vec2 p, int id) { dispatchTouch(id, TouchPhase::Ended, p); }

void TestApp::dragAt(Vec2 from, Vec2 to, int steps, int id) {
  steps = std::max(1, steps);
  pressAt(from, id);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, id);
  }
  releaseAt(to, id);
}

void TestApp::pinchAt(Vec2 centre, float startDistance, float endDistance, int steps) {
  steps = std::max(1, steps);
  auto finger = [centre](float distance, float side) { return Vec2{centre.x + side * distance / 2, centre.y}; };
  pressAt(finger(startDistance, -1), 1);
  pressAt(finger(startDistance, 1), 2);
  for (int i = 1; i <= steps; ++i) {
    const float d = startDistance + (endDistance - startDistance) * static_cast<float>(i) / static_cast<float>(steps);
    moveTo(finger(d, -1), 1);
    moveTo(finger(d, 1), 2);
  }
  releaseAt(finger(endDistance, -1), 1);
  releaseAt(finger(endDistance, 1), 2);
}

void TestApp::wheelAt(Vec2 p, float deltaY) { dispatchWheel(p, deltaY); }

void TestApp::tap(const std::string& text) { in(stage()).tap(text); }

void TestApp::drag(const std::string& text, Vec2 by, int steps) {
  const DisplayObject* target = requireText(text);
  if (!target) return;
  const Vec2 from = centreOf(*target);
  dragAt(from, {from.x + by.x, from.y + by.y}, steps);
}

void TestApp::pinch(const std::string& text, float startDistance, float endDistance, int steps) {
  if (const DisplayObject* target = requireText(text)) pinchAt(centreOf(*target), startDistance, endDistance, steps);
}

void TestApp::tapImage(const std::string& file) { in(stage()).tapImage(file); }


void TestApp::advance(double ms) { advanceClock(ms); }
void TestApp::frames(int count) { advanceClock(kFrameMs * count); }

DisplayObject* TestApp::requireText(const std::string& text) const { return requireTextIn(stage(), text); }
DisplayObject* TestApp::findText(const std::string& text) const { return findShown(stage(), textIs(text)); }
DisplayObject* TestApp::findTextContaining(const std::string& part) const {
  return findShown(stage(), textContains(part));
}
DisplayObject* TestApp::findImage(const std::string& file) const { return findShown(stage(), imageIs(file)); }
std::vector<std::string> TestApp::visibleTexts() const { return textsShownIn(stage()); }
std::vector<std::string> TestApp::visibleImages() const { return imagesShownIn(stage()); }

Popup* TestApp::frontPopup() const {
  const std::vector<Popup*> popups = objectsIn<Popup>(stage(), true);
  return popups.empty() ? nullptr : popups.back();
}

Vec2 TestApp::centreOf(const DisplayObject& object) const {
  Rect area = shownArea(object);
  if (area.w <= 0 || area.h <= 0) area = object.screenBounds();
  return {area.x + area.w / 2, area.y + area.h / 2};
}

void TestApp::screenshot(const std::string& path) {
  appRenderFrame();
  EXPECT_TRUE(appScreenshot(path)) << "the screenshot " << path << " was not written";
}

// ---- Scope

void Scope::tap(const std::string& text) {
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

std::vector<Text*> textsIn(const Group& group, const std::string& text) {
  std::vector<Text*> texts;
  for (Text* label : objectsIn<Text>(group, true))
    if (label->text() == text) texts.push_back(label);
  return texts;
}

Text* textContainingIn(const Group& group, const std::string& part) {
  for (Text* label : objectsIn<Text>(group))
    if (label->text().find(part) != std::string::npos) return label;
  return nullptr;
}

}  // namespace quorvane::testing
