// The headless test driver: the real toolkit with a fresh state for every test.
#include "tests/support/driver.h"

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

DisplayObject* findShown(const std::function<bool(const DisplayObject&)>& match) {
  return const_cast<DisplayObject*>(frontToBack(stage(), match));
}

std::string quotedList(const std::vector<std::string>& items) {
  std::ostringstream out;
  for (std::size_t i = 0; i < items.size(); ++i) out << (i ? ", " : "") << '"' << items[i] << '"';
  return out.str();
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

DisplayObject* TestApp::requireText(const std::string& text) const {
  DisplayObject* target = findText(text);
  if (!target) {
    ADD_FAILURE() << "no shown object with the text \"" << text << "\"; shown texts: " << quotedList(visibleTexts());
  }
  return target;
}

void TestApp::tap(const std::string& text) {
  if (const DisplayObject* target = requireText(text)) tapAt(centreOf(*target));
}

void TestApp::drag(const std::string& text, Vec2 by, int steps) {
  const DisplayObject* target = requireText(text);
  if (!target) return;
  const Vec2 from = centreOf(*target);
  dragAt(from, {from.x + by.x, from.y + by.y}, steps);
}

void TestApp::pinch(const std::string& text, float startDistance, float endDistance, int steps) {
  if (const DisplayObject* target = requireText(text)) pinchAt(centreOf(*target), startDistance, endDistance, steps);
}

void TestApp::tapImage(const std::string& file) {
  DisplayObject* target = findImage(file);
  if (!target) {
    ADD_FAILURE() << "no shown image of the file \"" << file << "\"; shown images: " << quotedList(visibleImages());
    return;
  }
  tapAt(centreOf(*target));
}

void TestApp::advance(double ms) { advanceClock(ms); }
void TestApp::frames(int count) { advanceClock(kFrameMs * count); }

DisplayObject* TestApp::findText(const std::string& text) const {
  return findShown([&text](const DisplayObject& o) {
    const auto* label = dynamic_cast<const Text*>(&o);
    return label && label->text() == text;
  });
}

DisplayObject* TestApp::findTextContaining(const std::string& part) const {
  return findShown([&part](const DisplayObject& o) {
    const auto* label = dynamic_cast<const Text*>(&o);
    return label && label->text().find(part) != std::string::npos;
  });
}

DisplayObject* TestApp::findImage(const std::string& file) const {
  return findShown([&file](const DisplayObject& o) {
    const auto* image = dynamic_cast<const Image*>(&o);
    return image && image->fileName() == file;
  });
}

std::vector<std::string> TestApp::visibleTexts() const {
  std::vector<std::string> texts;
  findShown([&texts](const DisplayObject& o) {
    if (const auto* label = dynamic_cast<const Text*>(&o); label && !label->text().empty()) texts.push_back(label->text());
    return false;
  });
  return texts;
}

std::vector<std::string> TestApp::visibleImages() const {
  std::vector<std::string> files;
  findShown([&files](const DisplayObject& o) {
    if (const auto* image = dynamic_cast<const Image*>(&o)) files.push_back(image->fileName());
    return false;
  });
  return files;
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

}  // namespace quorvane::testing
