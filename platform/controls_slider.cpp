// Horizontal slider from 0 to 100: a track filled up to a round handle. A touch anywhere on the
// track moves the handle there and keeps it following the finger until released.
#include <algorithm>
#include <cmath>

#include "platform/controls_internal.h"

namespace quorvane::platform {

namespace {

// Builds a slider from a track, a fill, a glow and a handle inside one group, and turns touches
// into an integer value. newSlider fills State, builds the visuals, lays a hit box over them and
// places the handle. Touches then run through handleSliderTouch to moveTo, which converts the
// finger's position with valueAt and reports a change. setValue shares placeHandle with that path
// but does not call onChange.
constexpr float kHeight = 44;  // the touch area's height; the track runs through its middle
constexpr float kTrackThickness = 10;
constexpr float kHandleRadius = 16;
constexpr float kHandleStroke = 3;
constexpr float kGlowRadius = 24;
constexpr float kTouchMargin = 24;  // the handle can be caught a little beyond either end
constexpr Color kTrackBackground{0, 20, 38, 220};

}  // namespace

struct Slider::State {
  SliderOptions options;
  int value = 0;
  BoxPtr track;
  BoxPtr fill;
  CirclePtr glow;
  CirclePtr handle;
  // Id of the touch being followed, or -1. A new Began takes over from an earlier touch, whose
  // later events are then swallowed.
  int touch = -1;
};

namespace {

using State = Slider::State;

void placeHandle(State& s) {
  // With width 300 and value 25, x is 75: the fill ends there and the handle is centred on it.
  const float x = s.options.width * static_cast<float>(s.value) / 100.0f;
  s.fill->setSize(x, kTrackThickness);
  s.fill->setVisible(s.value > 0);
  s.handle->setPosition(x, kHeight / 2);
  s.glow->setPosition(x, kHeight / 2);
}

int valueAt(const State& s, Vec2 p) {
  const Rect track = s.track->screenBounds();
  // Avoids a division by zero when the track has no width on screen.
  if (track.w <= 0) return s.value;
  // Both positions are in screen coordinates, so the slider's own place and scale cancel out. A
  // track from 100 to 300 touched at 151 gives 25.5, rounded to 26; the clamp catches touches in
  // the margins.
  return std::clamp(static_cast<int>(std::lround((p.x - track.x) / track.w * 100.0f)), 0, 100);
}

void moveTo(State& s, Vec2 p) {
  const int value = valueAt(s, p);
  // Small finger movements within one step stay silent, so onChange sees real changes only.
  if (value == s.value) return;
  s.value = value;
  placeHandle(s);
  const auto onChange = s.options.onChange;  // a copy: the callback may remove the slider
  if (onChange) onChange(value);
}

bool handleSliderTouch(State& s, DisplayObject& hitBox, const TouchEvent& event) {
  if (event.phase == TouchPhase::Began) {
    setFocus(hitBox, event.id);
    s.touch = event.id;
  } else if (event.id != s.touch) {
    return true;
  }
  if (event.phase == TouchPhase::Cancelled) {
    s.touch = -1;
    return true;
  }
  // The release still goes through moveTo, so the final position counts; a cancel above keeps the
  // value reached so far.
  if (event.phase == TouchPhase::Ended) s.touch = -1;
  moveTo(s, event.pos);
  return true;
}

void buildSlider(Slider& slider, State& s) {
  const SliderOptions& o = s.options;
  const float trackY = (kHeight - kTrackThickness) / 2;
  s.track = newBox(0, trackY, o.width, kTrackThickness, &slider);
  s.track->setFill(kTrackBackground);
  s.track->setStroke(o.trackStroke, 2);
  s.fill = newBox(0, trackY, 0, kTrackThickness, &slider);
  s.fill->setFill(o.trackFill);
  s.glow = newCircle(0, kHeight / 2, kGlowRadius, &slider);
  s.glow->setFill({o.handleStroke.r, o.handleStroke.g, o.handleStroke.b, 40});
  s.handle = newCircle(0, kHeight / 2, kHandleRadius, &slider);
  s.handle->setFill(o.handleFill);
  s.handle->setStroke(o.handleStroke, kHandleStroke);
}

}  // namespace

Slider::Slider() : state_(std::make_unique<State>()) {}
Slider::~Slider() = default;

SliderPtr newSlider(const SliderOptions& options, Group* parent) {
  SliderPtr slider(new Slider());
  State& s = *slider->state_;
  s.options = options;
  s.value = std::clamp(options.value, 0, 100);
  slider->debugName_ = "slider";
  slider->setPosition(options.x, options.y);
  buildSlider(*slider, s);
  BoxPtr hitBox = controls::newHitBox(-kTouchMargin, 0, options.width + 2 * kTouchMargin, kHeight, slider.get());
  // A weak pointer, because the slider owns the hit box and a shared one would keep both alive for
  // good.
  std::weak_ptr<DisplayObject> weak = slider->weak_from_this();
  hitBox->setTouchHandler([weak, state = &s, box = hitBox.get()](const TouchEvent& event) {
    auto self = controls::lockControl<Slider>(weak);
    return self ? handleSliderTouch(*state, *box, event) : false;
  });
  placeHandle(s);
  (parent ? *parent : stage()).insert(slider);
  return slider;
}

int Slider::value() const { return state_->value; }

void Slider::setValue(int value) {
  state_->value = std::clamp(value, 0, 100);
  placeHandle(*state_);
}

}  // namespace quorvane::platform
