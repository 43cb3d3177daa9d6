#pragma once
// Shared pieces of the controls: their common look and the hand-over of touches between a
// control and the scroll area around it. Only the controls' own sources include this.
#include <functional>
#include <memory>

#include "platform/controls.h"

namespace quorvane::platform::controls {

// The look: deep-space blues with the accent cyan.
inline constexpr Color kPanelFill{6, 18, 40, 235};
inline constexpr Color kKeyFill{14, 38, 74, 255};
inline constexpr Color kKeyPressedFill = kAccentCyan;
inline constexpr Color kGlow{149, 252, 246, 36};
inline constexpr Color kDimStroke{149, 252, 246, 110};
inline constexpr Color kTransparent{0, 0, 0, 0};
inline constexpr Color kMutedText{150, 178, 206, 255};

// A control that is touched inside a scroll area gives a vertical drag of more than this many
// units to the area.
inline constexpr float kDragHandOver = 10.0f;

// A transparent box that receives touches for a control (drawn as nothing).
BoxPtr newHitBox(float x, float y, float w, float h, Group* parent);

// A soft glow: translucent frames spreading out from a rectangle.
void addGlow(Group& parent, const Rect& around, Color glow, int layers = 3, float spread = 3);
// A glowing line: a bright strip whose light fades upwards from its top edge.
void addGlowLine(Group& parent, const Rect& line, Color color);

// Holds a strong reference to a control while one of its handlers runs, so a callback may remove
// it; null once the control is gone.
template <typename T>
std::shared_ptr<T> lockControl(const std::weak_ptr<DisplayObject>& weak) {
  return std::static_pointer_cast<T>(weak.lock());
}

// The innermost scroll area that holds object, or nullptr.
ScrollArea* enclosingScrollArea(const DisplayObject& object);

}  // namespace quorvane::platform::controls

namespace quorvane::platform {

// The parts of a scroll area that the controls inside it and the table view use.
struct ScrollAreaAccess {
  // A touch began on a control inside the area. While the area moves, the touch only stops it:
  // the area takes the touch and the result is true, and the control must ignore the touch.
  static bool touchBegan(ScrollArea& area, const TouchEvent& event);
  // Whether a moved touch that a control inside holds should now drag the area instead.
  static bool wantsDrag(const ScrollArea& area, const TouchEvent& event);
  // The area takes the touch over (the control gets Cancelled) and drags from where it began.
  static void takeDrag(ScrollArea& area, const TouchEvent& event);
  // A content height other than the content's measured size (the table view knows its rows).
  static void setContentHeight(ScrollArea& area, float height);
  // Called after every change of the scroll position.
  static void setOnScroll(ScrollArea& area, std::function<void()> onScroll);
  // Scrolls by one wheel movement (positive deltaY moves the content down, towards the top).
  static void wheel(ScrollArea& area, float deltaY);
};

}  // namespace quorvane::platform
