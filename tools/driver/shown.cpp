/*
 * Answers what a player could see on the display tree and plays a finger's input back into it. The
 * searches and lists share one front-to-back walk, which hands each visible leaf to a callback;
 * the callback's result decides whether the walk stops there or goes on. Whether a leaf counts as
 * shown comes from its visible area, and the same area gives the point to tap. Popups are
 * collected by a separate walk, because the first never hands over a group. Input goes out through
 * the platform's dispatch functions, so a caller finds an object, takes its centre and taps there.
 */
#include "tools/driver/shown.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/display_internal.h"
#include "platform/touch.h"

namespace quorvane::driver {

using namespace platform;

namespace {

// Visits every shown object, front-most first; stops when visit returns true.
const DisplayObject* frontToBack(const DisplayObject& object, const Match& visit) {
  if (!object.visible()) return nullptr;
  // Groups are only descended into, never passed to visit, so a Match written for a group finds
  // nothing.
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    const auto& children = group->children();
    // Later children are drawn over earlier ones, hence the reverse order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (const DisplayObject* found = frontToBack(**it, visit)) return found;
    }
    return nullptr;
  }
  return shown(object) && visit(object) ? &object : nullptr;
}

// Goes in drawing order, a popup before the popups inside it, so the last one found is the
// front-most. Only the visible flag counts here, not alpha or clipping.
template <typename T>
void collectPopups(const Group& group, std::vector<T*>& found) {
  for (const ObjectPtr& child : group.children()) {
    if (!child->visible()) continue;
    if (auto* popup = dynamic_cast<T*>(child.get())) found.push_back(popup);
    if (auto* inner = dynamic_cast<const Group*>(child.get())) collectPopups(*inner, found);
  }
}

}  // namespace

Rect shownArea(const DisplayObject& object) {
  if (!shownOnStage(object)) return {};
  float alpha = 1;
  // Alphas multiply up the parents: one ancestor at 0 hides the object, while two at 0.5 leave it
  // shown at 0.25.
  for (const DisplayObject* o = &object; o != nullptr; o = o->parent()) alpha *= o->alpha();
  if (alpha <= 0) return {};
  return intersect(object.screenBounds(), visibleScreenArea(object));
}

bool shown(const DisplayObject& object) {
  const Rect area = shownArea(object);
  return area.w > 0 && area.h > 0;
}

Vec2 centreOf(const DisplayObject& object) {
  Rect area = shownArea(object);
  // A button from x 600 to 700 clipped at 640 gives x 620, which a finger can hit, not its true
  // middle 650.
  if (area.w <= 0 || area.h <= 0) area = object.screenBounds();
  return {area.x + area.w / 2, area.y + area.h / 2};
}

DisplayObject* findShown(const DisplayObject& root, const Match& match) {
  return const_cast<DisplayObject*>(frontToBack(root, match));
}

std::vector<DisplayObject*> allShown(const DisplayObject& root, const Match& match) {
  std::vector<DisplayObject*> found;
  frontToBack(root, [&](const DisplayObject& o) {
    if (match(o)) found.push_back(const_cast<DisplayObject*>(&o));
    // Never stopping makes the walk reach every leaf.
    return false;
  });
  return found;
}

Match textIs(const std::string& text) {
  // The text is captured by copy, so the Match may outlive the argument.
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

std::vector<ShownText> shownTexts(const DisplayObject& root) {
  std::vector<ShownText> texts;
  frontToBack(root, [&texts](const DisplayObject& o) {
    if (const auto* label = dynamic_cast<const Text*>(&o); label && !label->text().empty())
      texts.push_back({label->text(), shownArea(o), label});
    return false;
  });
  return texts;
}

std::vector<std::string> shownTextStrings(const DisplayObject& root) {
  std::vector<std::string> strings;
  for (const ShownText& shownText : shownTexts(root)) strings.push_back(shownText.text);
  return strings;
}

std::vector<std::string> shownImageFiles(const DisplayObject& root) {
  std::vector<std::string> files;
  frontToBack(root, [&files](const DisplayObject& o) {
    if (const auto* image = dynamic_cast<const Image*>(&o)) files.push_back(image->fileName());
    return false;
  });
  return files;
}

Popup* frontPopup() {
  std::vector<Popup*> popups;
  collectPopups(stage(), popups);
  return popups.empty() ? nullptr : popups.back();
}

void tapAt(Vec2 p) {
  dispatchTouch(0, TouchPhase::Began, p);
  dispatchTouch(0, TouchPhase::Ended, p);
}

void dragAt(Vec2 from, Vec2 to, int steps, int id) {
  // At least one step, or the division below would be by zero.
  steps = std::max(1, steps);
  dispatchTouch(id, TouchPhase::Began, from);
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps t runs 0.25, 0.5, 0.75, 1, so the last move already reaches the end point
    // before the release.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    dispatchTouch(id, TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  dispatchTouch(id, TouchPhase::Ended, to);
}

void pinchAt(Vec2 centre, float startDistance, float endDistance, int steps) {
  steps = std::max(1, steps);
  // Each finger stands half the distance from the centre, on a horizontal line: distance 100 puts
  // them 50 to the left and right.
  auto finger = [centre](float distance, float side) { return Vec2{centre.x + side * distance / 2, centre.y}; };
  // Both fingers are down before either moves, under ids apart from the 0 that taps use.
  dispatchTouch(1, TouchPhase::Began, finger(startDistance, -1));
  dispatchTouch(2, TouchPhase::Began, finger(startDistance, 1));
  for (int i = 1; i <= steps; ++i) {
    const float d = startDistance + (endDistance - startDistance) * static_cast<float>(i) / static_cast<float>(steps);
    dispatchTouch(1, TouchPhase::Moved, finger(d, -1));
    dispatchTouch(2, TouchPhase::Moved, finger(d, 1));
  }
  dispatchTouch(1, TouchPhase::Ended, finger(endDistance, -1));
  dispatchTouch(2, TouchPhase::Ended, finger(endDistance, 1));
}

void wheelAt(Vec2 p, float deltaY) { dispatchWheel(p, deltaY); }

void pressKey(int keyCode) { dispatchKey(keyCode); }

}  // namespace quorvane::driver
