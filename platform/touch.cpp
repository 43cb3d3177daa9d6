// Touch dispatch: hit-testing front to back, focus, multitouch, and removal safety.
//
// Which object gets a phase:
// - Began goes to the objects under the point, front to back, until a handler returns true;
//   while an object captures touches, Began goes to it alone and it holds the touch's focus.
// - Later phases of a touch whose focus is held go to the holder alone, wherever the finger is.
//   When the holder has been taken off the stage meanwhile (a handler unloaded its screen), the
//   rest of the touch goes nowhere: the next screen must not see the end of a touch it never saw
//   begin.
// - Later phases of a touch without focus (none was taken, or it was released) are hit-tested
//   again at the current point, like Began. Controls that need their own Ended wherever the
//   finger is released take the focus at Began.
// Targets are collected as strong references before any handler runs, and each is skipped when
// an earlier handler took it off the stage or hid it.
#include "platform/touch.h"

#include <map>
#include <set>

#include "platform/display_internal.h"
#include "platform/touch_internal.h"

namespace quorvane::platform {

namespace {

struct Touch {
  Vec2 start;
};

struct Dispatch {
  std::map<int, Touch> touches;  // delivered touches that have not ended
  std::set<int> ignored;         // touches refused while multitouch was off
  std::map<int, std::weak_ptr<DisplayObject>> focus;
  std::weak_ptr<DisplayObject> capture;  // takes every touch that begins while it is set
  bool multitouch = false;
};

Dispatch& dispatch() {
  static Dispatch d;
  return d;
}

using Wants = bool (*)(const DisplayObject&);

bool contains(const DisplayObject& object, const Transform& toScreen, Vec2 p) {
  if (const auto* circle = dynamic_cast<const Circle*>(&object)) {
    const Vec2 local = toScreen.invert(p);
    const float dx = local.x - circle->radius(), dy = local.y - circle->radius();
    return dx * dx + dy * dy <= circle->radius() * circle->radius();
  }
  return toScreen.apply(localExtent(object)).contains(p);
}

// Appends the objects under p that want the event, front-most first.
void collect(const DisplayObject& object, const Transform& parent, Vec2 p, Rect area, Wants wants,
             std::vector<ObjectPtr>& out) {
  if (!object.visible()) return;
  const Transform toScreen = parent.then(localTransform(object));
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    if (const Rect* clip = group->clip()) {
      area = intersect(area, toScreen.apply(*clip));
      if (!area.contains(p)) return;
    }
    const std::vector<ObjectPtr>& children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(**it, toScreen, p, area, wants, out);
  }
  if (wants(object) && area.contains(p) && contains(object, toScreen, p)) {
    out.push_back(const_cast<DisplayObject&>(object).shared_from_this());
  }
}

std::vector<ObjectPtr> objectsAt(Vec2 p, Wants wants) {
  std::vector<ObjectPtr> found;
  const Rect everywhere{-1e9f, -1e9f, 2e9f, 2e9f};
  collect(stage(), Transform{}, p, everywhere, wants, found);
  return found;
}

bool wantsTouch(const DisplayObject& o) { return o.hasTouchHandler(); }
bool wantsWheel(const DisplayObject& o) { return o.hasWheelHandler(); }

void offerFrontToBack(const TouchEvent& event) {
  for (const ObjectPtr& target : objectsAt(event.pos, wantsTouch)) {
    if (!shownOnStage(*target)) continue;
    if (target->handleTouch(event)) return;
  }
}

void deliverToFocus(const TouchEvent& event, const std::weak_ptr<DisplayObject>& holder) {
  const ObjectPtr target = holder.lock();
  if (target && target->onStage()) target->handleTouch(event);
}

void begin(int id, Vec2 pos) {
  Dispatch& d = dispatch();
  if (!d.multitouch && !d.touches.empty() && d.touches.count(id) == 0) {
    d.ignored.insert(id);
    return;
  }
  d.ignored.erase(id);
  d.touches[id] = Touch{pos};
  d.focus.erase(id);
  const TouchEvent event{id, TouchPhase::Began, pos, pos};
  const ObjectPtr holder = d.capture.lock();
  if (!holder || !holder->onStage()) {
    d.capture.reset();
    offerFrontToBack(event);
    return;
  }
  d.focus[id] = holder;
  holder->handleTouch(event);
}

void follow(int id, TouchPhase phase, Vec2 pos) {
  Dispatch& d = dispatch();
  auto touch = d.touches.find(id);
  if (touch == d.touches.end()) return;
  const TouchEvent event{id, phase, touch->second.start, pos};
  auto focused = d.focus.find(id);
  if (focused != d.focus.end()) {
    const std::weak_ptr<DisplayObject> holder = focused->second;
    deliverToFocus(event, holder);
  } else {
    offerFrontToBack(event);
  }
}

}  // namespace

void setFocus(DisplayObject& object, int touchId) { dispatch().focus[touchId] = object.weak_from_this(); }

void releaseFocus(int touchId) { dispatch().focus.erase(touchId); }

void takeFocus(DisplayObject& object, const TouchEvent& event) {
  const ObjectPtr previous = dispatch().focus.count(event.id) ? dispatch().focus[event.id].lock() : nullptr;
  if (previous && previous.get() != &object) {
    TouchEvent cancelled = event;
    cancelled.phase = TouchPhase::Cancelled;
    previous->handleTouch(cancelled);
  }
  dispatch().focus[event.id] = object.weak_from_this();
}

DisplayObject* focusOf(int touchId) {
  auto found = dispatch().focus.find(touchId);
  if (found == dispatch().focus.end()) return nullptr;
  return found->second.lock().get();  // the tree or a handle keeps it alive
}

void captureTouches(DisplayObject& object) { dispatch().capture = object.weak_from_this(); }

void releaseTouchCapture() { dispatch().capture.reset(); }

void setMultitouch(bool enabled) { dispatch().multitouch = enabled; }
bool multitouch() { return dispatch().multitouch; }

void dispatchTouch(int id, TouchPhase phase, Vec2 pos) {
  Dispatch& d = dispatch();
  if (phase == TouchPhase::Began) return begin(id, pos);
  if (d.ignored.count(id) != 0) {
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) d.ignored.erase(id);
    return;
  }
  follow(id, phase, pos);
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    d.touches.erase(id);
    d.focus.erase(id);
  }
}

void dispatchWheel(Vec2 pos, float deltaY) {
  for (const ObjectPtr& target : objectsAt(pos, wantsWheel)) {
    if (!shownOnStage(*target)) continue;
    if (target->handleWheel(deltaY)) return;
  }
}

void resetTouch() {
  Dispatch& d = dispatch();
  d.touches.clear();
  d.ignored.clear();
  d.focus.clear();
  d.capture.reset();
  d.multitouch = false;
}

}  // namespace quorvane::platform
