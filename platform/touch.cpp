// Touch dispatch: hit-testing front to back with touch zones, focus, multitouch, and removal safety.
//
// Which object gets a phase:
// - Began goes to the objects under the point, front to back, until a handler returns true. The
//   control whose touch zone holds the point and whose drawn area is nearest is offered it after
//   the controls drawn there and just before the touch surface it lies on (touch.h); one walk of
//   the tree finds both. While an object captures touches, Began goes to it alone and it holds
//   the touch's focus.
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

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/app.h"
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

const Rect kEverywhere{-1e9f, -1e9f, 2e9f, 2e9f};
const Rect kVirtualScreen{0, 0, kScreenWidth, kScreenHeight};

bool contains(const DisplayObject& object, const Transform& toScreen, Vec2 p) {
  if (const auto* circle = dynamic_cast<const Circle*>(&object)) {
    const Vec2 local = toScreen.invert(p);
    const float dx = local.x - circle->radius(), dy = local.y - circle->radius();
    return dx * dx + dy * dy <= circle->radius() * circle->radius();
  }
  return toScreen.apply(localExtent(object)).contains(p);
}

// An object under the point, or one whose touch zone holds it, as the walk met it.
struct Hit {
  ObjectPtr object;
  bool exact = false;  // the point is on what it draws
  float distance = 0;  // from the point to what it draws
};

struct Search {
  Vec2 p;
  Wants wants;
  bool zones = false;  // touches look at the zones too; the wheel only at what is drawn
  float pointsPerUnit = 1;
  std::vector<Hit> hits;  // front-most first
};

ObjectPtr strongRef(const DisplayObject& object) { return const_cast<DisplayObject&>(object).shared_from_this(); }

// How far p lies from what the object draws within the area it is seen in: from its disc, for a
// circle, whose zone is a disc too, of at least kTouchZonePoints across.
float distanceTo(bool circle, const Rect& shown, const Rect& drawn, Vec2 p) {
  if (circle) {
    const float radius = drawn.w / 2;
    return std::max(0.0f, std::hypot(p.x - (drawn.x + radius), p.y - (drawn.y + radius)) - radius);
  }
  const float dx = std::max({shown.x - p.x, 0.0f, p.x - (shown.x + shown.w)});
  const float dy = std::max({shown.y - p.y, 0.0f, p.y - (shown.y + shown.h)});
  return std::hypot(dx, dy);
}

// The zone of an object that the point missed: seen only within its clipping groups and the
// virtual screen, and only when something of it is seen there.
void considerZone(const DisplayObject& object, const Transform& toScreen, const Rect& area, Search& search) {
  const Rect drawn = toScreen.apply(localExtent(object));
  const Rect zone = touchZone(drawn, search.pointsPerUnit);
  const Rect seen = intersect(area, kVirtualScreen);
  if (!zone.contains(search.p) || !seen.contains(search.p)) return;  // most objects end here
  const Rect shown = intersect(drawn, seen);
  if (shown.w <= 0 || shown.h <= 0) return;
  const bool circle = dynamic_cast<const Circle*>(&object) != nullptr;
  const float distance = distanceTo(circle, shown, drawn, search.p);
  if (circle && distance > (zone.w - drawn.w) / 2) return;
  search.hits.push_back({strongRef(object), false, distance});
}

void consider(const DisplayObject& object, const Transform& toScreen, const Rect& area, Search& search) {
  if (!area.contains(search.p)) return;
  if (contains(object, toScreen, search.p)) {
    search.hits.push_back({strongRef(object), true, 0});
  } else if (search.zones && !object.touchSurface()) {
    considerZone(object, toScreen, area, search);
  }
}

// Walks the tree front to back, collecting the objects that want the event under or near p.
void collect(const DisplayObject& object, const Transform& parent, Rect area, Search& search) {
  if (!object.visible()) return;
  const Transform toScreen = parent.then(localTransform(object));
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    if (const Rect* clip = group->clip()) {
      area = intersect(area, toScreen.apply(*clip));
      if (!area.contains(search.p)) return;
    }
    const std::vector<ObjectPtr>& children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(**it, toScreen, area, search);
  }
  if (search.wants(object)) consider(object, toScreen, area, search);
}

// The order in which the hits are offered the event: the exact hits front to back, and before
// each touch surface among them the nearest zone of those lying in front of it (and behind the
// surface before), after the exact hits there.
std::vector<ObjectPtr> offerOrder(const std::vector<Hit>& hits) {
  std::vector<ObjectPtr> order;
  const Hit* nearest = nullptr;
  for (const Hit& hit : hits) {
    if (!hit.exact) {
      if (!nearest || hit.distance < nearest->distance) nearest = &hit;
      continue;
    }
    if (hit.object->touchSurface() && nearest) {
      order.push_back(nearest->object);
      nearest = nullptr;
    }
    order.push_back(hit.object);
  }
  if (nearest) order.push_back(nearest->object);
  return order;
}

std::vector<ObjectPtr> objectsAt(Vec2 p, Wants wants, bool zones) {
  Search search{p, wants, zones, zones ? appPointsPerUnit() : 1.0f, {}};
  collect(stage(), Transform{}, kEverywhere, search);
  return offerOrder(search.hits);
}

bool wantsTouch(const DisplayObject& o) { return o.hasTouchHandler(); }
bool wantsWheel(const DisplayObject& o) { return o.hasWheelHandler(); }

void offerFrontToBack(const TouchEvent& event) {
  for (const ObjectPtr& target : objectsAt(event.pos, wantsTouch, true)) {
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

Rect touchZone(const Rect& drawn, float pointsPerUnit) {
  const float side = kTouchZonePoints / std::max(pointsPerUnit, 1e-3f);
  const float padX = std::max(0.0f, (side - drawn.w) / 2), padY = std::max(0.0f, (side - drawn.h) / 2);
  return {drawn.x - padX, drawn.y - padY, drawn.w + 2 * padX, drawn.h + 2 * padY};
}

bool touchIsOn(const DisplayObject& object, Vec2 p) {
  const Rect drawn = object.screenBounds();
  if (drawn.contains(p)) return true;
  if (object.touchSurface() || !touchZone(drawn, appPointsPerUnit()).contains(p)) return false;
  return controlAt(p) == &object;
}

DisplayObject* controlAt(Vec2 p) {
  for (const ObjectPtr& target : objectsAt(p, wantsTouch, true)) {
    if (!target->touchSurface()) return target.get();  // the tree keeps it alive
  }
  return nullptr;
}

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
  for (const ObjectPtr& target : objectsAt(pos, wantsWheel, false)) {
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
