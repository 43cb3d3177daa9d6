// Vertical scroll area: a clipped view onto a content group that follows drags, keeps moving
// with momentum after a flick, stretches softly past either end and settles back.
#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/controls_internal.h"
#include "platform/timer.h"

namespace quorvane::platform {

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr float kFriction = 0.95f;         // momentum kept per frame
constexpr float kEdgeFriction = 0.6f;      // momentum kept per frame while past an end
constexpr float kStopSpeed = 0.08f;        // units per frame below which momentum ends
constexpr float kMaxSpeed = 90.0f;         // units per frame
constexpr float kRubber = 0.5f;            // how far the content follows a drag past an end
constexpr float kSettle = 0.22f;           // share of the way back to the end per frame
constexpr float kWheelStep = 60.0f;        // units per wheel notch
constexpr double kVelocityWindowMs = 100;  // moves this recent decide the flick speed
constexpr float kIndicatorWidth = 4;
constexpr float kIndicatorMinLength = 30;
constexpr double kIndicatorShowMs = 700;  // the indicator stays this long after the area stops
constexpr Color kIndicatorColor{149, 252, 246, 150};

struct Sample {
  double ms;
  float y;
};

}  // namespace

struct ScrollArea::State {
  float width = 0, height = 0;
  std::string mask;
  GroupPtr content;
  BoxPtr backdrop;
  float scrollY = 0;
  float contentHeight = -1;  // negative: measured from the content
  std::function<void()> onScroll;

  bool dragging = false;
  int dragTouch = -1;
  float dragStartY = 0;        // screen y where the drag began
  float dragStartRaw = 0;      // unstretched scroll position at that moment
  std::deque<Sample> samples;  // recent finger positions
  float velocity = 0;          // units per frame, positive moves the content up
  TimerId motion = 0;          // frame listener while momentum or settling runs

  // A slim bar at the right edge that shows where the view is while the area moves.
  std::weak_ptr<DisplayObject> self;
  BoxPtr indicator;
  TimerId hideIndicator = 0;
};

namespace {

float measuredContentHeight(const Group& content) {
  float bottom = 0;
  for (const ObjectPtr& child : content.children()) {
    if (!child->visible()) continue;
    const Rect b = child->bounds();
    bottom = std::max(bottom, b.y + b.h);
  }
  return bottom;
}

float contentHeightOf(const ScrollArea::State& s) {
  return s.contentHeight >= 0 ? s.contentHeight : measuredContentHeight(*s.content);
}

float maxScrollOf(const ScrollArea::State& s) { return std::max(0.0f, contentHeightOf(s) - s.height); }

void scheduleIndicatorHide(ScrollArea::State& s) {
  cancelTimer(s.hideIndicator);
  s.hideIndicator = addTimer(kIndicatorShowMs, [weak = s.self, state = &s] {
    if (auto alive = weak.lock()) {
      state->hideIndicator = 0;
      state->indicator->setVisible(false);
    }
  });
}

// Sizes the indicator to the share of the content in view and places it by the scroll position.
void showIndicator(ScrollArea::State& s) {
  const float content = contentHeightOf(s);
  if (content <= s.height) {
    s.indicator->setVisible(false);
    return;
  }
  const float max = content - s.height;
  const float over = s.scrollY < 0 ? -s.scrollY : std::max(0.0f, s.scrollY - max);
  const float length = std::max(kIndicatorMinLength, s.height * s.height / content - over);
  const float y = (s.height - length) * std::clamp(s.scrollY / max, 0.0f, 1.0f);
  s.indicator->setSize(kIndicatorWidth, length);
  s.indicator->setPosition(s.width - kIndicatorWidth - 2, y);
  s.indicator->setVisible(true);
  if (s.dragging || s.motion != 0) {
    cancelTimer(s.hideIndicator);
    s.hideIndicator = 0;
  } else {
    scheduleIndicatorHide(s);
  }
}

// Moves the content; by the player (not by code) it also shows the indicator.
void applyScroll(ScrollArea::State& s, float y, bool byPlayer = true) {
  s.scrollY = y;
  s.content->setPosition(0, -std::round(y * 4) / 4);
  if (byPlayer || s.indicator->visible()) showIndicator(s);
  if (s.onScroll) s.onScroll();
}

// The shown position for an unstretched one: past an end the content follows at half speed.
float stretched(float raw, float max) {
  if (raw < 0) return raw * kRubber;
  if (raw > max) return max + (raw - max) * kRubber;
  return raw;
}

float unstretched(float shown, float max) {
  if (shown < 0) return shown / kRubber;
  if (shown > max) return max + (shown - max) / kRubber;
  return shown;
}

void stopMotion(ScrollArea::State& s) {
  s.velocity = 0;
  if (s.motion != 0) removeFrameListener(s.motion);
  s.motion = 0;
}

// One frame of momentum and settling; false when the area has come to rest.
bool stepMotion(ScrollArea::State& s) {
  const float max = maxScrollOf(s);
  float y = s.scrollY;
  const bool past = y < 0 || y > max;
  if (s.velocity != 0) {
    y += s.velocity;
    s.velocity *= past ? kEdgeFriction : kFriction;
    if (std::fabs(s.velocity) < kStopSpeed) s.velocity = 0;
  }
  if (s.velocity == 0 || past) {
    const float target = std::clamp(y, 0.0f, max);
    y += (target - y) * kSettle;
    if (std::fabs(target - y) < 0.5f) y = target;
  }
  applyScroll(s, y);
  return s.velocity != 0 || y < 0 || y > max;
}

void startMotion(ScrollArea& area, ScrollArea::State& s) {
  if (s.motion != 0) return;
  std::weak_ptr<DisplayObject> weak = area.weak_from_this();
  s.motion = addFrameListener([weak, &s] {
    auto self = controls::lockControl<ScrollArea>(weak);
    if (!self) return;
    if (stepMotion(s)) return;
    stopMotion(s);
    showIndicator(s);
  });
}

// The flick speed in units per frame from the recent moves; 0 when the finger rested.
float flickVelocity(const ScrollArea::State& s, double nowMs) {
  if (s.samples.size() < 2 || nowMs - s.samples.back().ms > kVelocityWindowMs) return 0;
  const Sample& first = s.samples.front();
  const Sample& last = s.samples.back();
  const double dt = last.ms - first.ms;
  if (dt < 1) return 0;  // moves without time passing tell no speed
  const float perFrame = static_cast<float>((first.y - last.y) / dt * kFrameMs);
  return std::clamp(perFrame, -kMaxSpeed, kMaxSpeed);
}

void addSample(ScrollArea::State& s, float y) {
  const double now = clockMs();
  s.samples.push_back({now, y});
  while (s.samples.size() > 2 && now - s.samples.front().ms > kVelocityWindowMs) s.samples.pop_front();
}

void beginDrag(ScrollArea::State& s, const TouchEvent& event) {
  stopMotion(s);
  s.dragging = true;
  s.dragTouch = event.id;
  s.dragStartY = event.start.y;
  s.dragStartRaw = unstretched(s.scrollY, maxScrollOf(s));
  s.samples.clear();
  addSample(s, event.pos.y);
}

void moveDrag(ScrollArea::State& s, const TouchEvent& event) {
  addSample(s, event.pos.y);
  const float max = maxScrollOf(s);
  if (max <= 0) return;  // content that fits never moves
  applyScroll(s, stretched(s.dragStartRaw - (event.pos.y - s.dragStartY), max));
}

void endDrag(ScrollArea& area, ScrollArea::State& s, bool flick) {
  s.dragging = false;
  s.dragTouch = -1;
  s.velocity = flick && maxScrollOf(s) > 0 ? flickVelocity(s, clockMs()) : 0;
  s.samples.clear();
  const float max = maxScrollOf(s);
  if (s.velocity != 0 || s.scrollY < 0 || s.scrollY > max) {
    startMotion(area, s);
  } else if (s.indicator->visible()) {
    showIndicator(s);
  }
}

bool handleAreaTouch(ScrollArea& area, ScrollArea::State& s, const TouchEvent& event) {
  switch (event.phase) {
    case TouchPhase::Began:
      setFocus(*s.backdrop, event.id);
      beginDrag(s, event);
      break;
    case TouchPhase::Moved:
      if (s.dragging && event.id == s.dragTouch) moveDrag(s, event);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (s.dragging && event.id == s.dragTouch) endDrag(area, s, event.phase == TouchPhase::Ended);
      break;
  }
  return true;
}

}  // namespace

ScrollArea::ScrollArea() : state_(std::make_unique<State>()) {}

ScrollArea::~ScrollArea() {
  stopMotion(*state_);
  cancelTimer(state_->hideIndicator);
}

ScrollAreaPtr newScrollArea(const ScrollAreaOptions& options, Group* parent) {
  ScrollAreaPtr area(new ScrollArea());
  ScrollArea::State& s = *area->state_;
  s.width = options.width;
  s.height = options.height;
  s.mask = options.mask;
  area->debugName_ = options.mask.empty() ? std::string("scroll area") : options.mask;
  area->setPosition(options.x, options.y);
  area->setClip({0, 0, options.width, options.height});
  s.backdrop = controls::newHitBox(0, 0, options.width, options.height, area.get());
  s.content = newGroup(area.get());
  s.indicator = newBox(0, 0, kIndicatorWidth, 0, area.get());
  s.indicator->setFill(kIndicatorColor);
  s.indicator->setVisible(false);
  std::weak_ptr<DisplayObject> weak = area->weak_from_this();
  s.self = weak;
  s.backdrop->setTouchHandler([weak](const TouchEvent& event) {
    auto self = controls::lockControl<ScrollArea>(weak);
    return self ? handleAreaTouch(*self, *self->state_, event) : false;
  });
  area->setWheelHandler([weak](float deltaY) {
    auto self = controls::lockControl<ScrollArea>(weak);
    if (!self) return false;
    ScrollAreaAccess::wheel(*self, deltaY);
    return true;
  });
  (parent ? *parent : stage()).insert(area);
  return area;
}

void ScrollArea::insertContent(ObjectPtr object) { state_->content->insert(std::move(object)); }
Group& ScrollArea::content() { return *state_->content; }
float ScrollArea::scrollY() const { return state_->scrollY; }
float ScrollArea::maxScrollY() const { return maxScrollOf(*state_); }
Vec2 ScrollArea::viewSize() const { return {state_->width, state_->height}; }
Vec2 ScrollArea::size() const { return viewSize(); }
bool ScrollArea::scrolling() const { return state_->dragging || state_->motion != 0; }

void ScrollArea::setScrollY(float y) {
  stopMotion(*state_);
  applyScroll(*state_, std::clamp(y, 0.0f, maxScrollY()), false);
}

bool ScrollAreaAccess::touchBegan(ScrollArea& area, const TouchEvent& event) {
  ScrollArea::State& s = *area.state_;
  if (s.motion == 0) return false;
  takeFocus(*s.backdrop, event);
  beginDrag(s, event);
  return true;
}

bool ScrollAreaAccess::wantsDrag(const ScrollArea& area, const TouchEvent& event) {
  return event.phase == TouchPhase::Moved && area.maxScrollY() > 0 &&
         std::fabs(event.pos.y - event.start.y) > controls::kDragHandOver;
}

void ScrollAreaAccess::takeDrag(ScrollArea& area, const TouchEvent& event) {
  ScrollArea::State& s = *area.state_;
  takeFocus(*s.backdrop, event);
  beginDrag(s, event);
  moveDrag(s, event);
}

void ScrollAreaAccess::setContentHeight(ScrollArea& area, float height) { area.state_->contentHeight = height; }

void ScrollAreaAccess::setOnScroll(ScrollArea& area, std::function<void()> onScroll) {
  area.state_->onScroll = std::move(onScroll);
}

void ScrollAreaAccess::wheel(ScrollArea& area, float deltaY) {
  ScrollArea::State& s = *area.state_;
  if (s.dragging) return;
  stopMotion(s);
  applyScroll(s, std::clamp(s.scrollY - deltaY * kWheelStep, 0.0f, maxScrollOf(s)));
}

}  // namespace quorvane::platform
